/*
 * Drives the sound manager through a world with a counting audio backend and checks which sources
 * play, at what volume, and how often the backend was asked to start, pause or resume. Most cases
 * use generated tones placed straight into the clip lists; the loading cases write small Ogg files
 * to a temporary directory and call LoadClips. Time moves only when a test ticks the world, which
 * matters because an effect sounds once per frame, fades advance by frames and duplicate managers
 * leave on a tick. An audio system has to be added before the manager loads clips, since its
 * backend decides whether effects are decoded.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/World.h"
#include "game/sound/SoundManager.h"
#include "tools/soundgen/OggFile.h"

namespace {

using game::SEID;
using game::SoundManager;

// The null backend, counting what the manager asks of it.
// Stands for a real device (so what the manager loads is decoded) and counts what it is asked.
struct CountingBackend : engine::NullAudioBackend {
    int plays = 0, pauses = 0, resumes = 0;
    bool isNull() const override { return false; }
    // Counts the request, then forwards it, so the null backend still hands out the voice and
    // keeps its state; without that, isPlaying could not be relied on in the tests.
    engine::VoiceHandle Play(const std::shared_ptr<const engine::AudioClip>& c, float v, bool loop,
                             bool music) override {
        ++plays;
        return NullAudioBackend::Play(c, v, loop, music);
    }
    void Pause(engine::VoiceHandle v) override {
        ++pauses;
        NullAudioBackend::Pause(v);
    }
    void Resume(engine::VoiceHandle v) override {
        ++resumes;
        NullAudioBackend::Resume(v);
    }
};

// A world with one manager whose clip lists are filled by hand, so these cases need no files. Both
// lists get their full count, which lets a test index them by track or effect number.
struct SoundManagerTest : ::testing::Test {
    engine::World world;
    // Owned by the audio system inside world; valid as long as that system lives.
    CountingBackend* backend = nullptr;
    SoundManager* sm = nullptr;

    SoundManagerTest() {
        auto b = std::make_unique<CountingBackend>();
        // The raw pointer is taken before the move, after which b is empty.
        backend = b.get();
        world.AddSystem<engine::AudioSystem>(std::move(b));
        world.RegisterScene("Next", [](engine::World&) {});
        sm = &SoundManager::Create(world);
        for (int i = 0; i < game::kBGMCount; ++i) sm->BGM.push_back(engine::AudioClip::Tone(200.0f + 50 * i, 2));
        for (int i = 0; i < game::kSECount; ++i) sm->SE.push_back(engine::AudioClip::Tone(500.0f + 40 * i, 1));
    }
    void Frame() { world.Tick(1.0 / 60.0); }
    // Counts voices, not different effects: the same effect on two sources adds 2.
    int SoundingEffects() const {
        int n = 0;
        for (auto* s : sm->SEsources) n += s->isPlaying();
        return n;
    }
    bool MusicPlays() const { return sm->BGMsource->isPlaying(); }
};

// The repeated BallHit in the first frame is dropped, so it and OB take sources 0 and 1. After a
// tick BallHit is allowed again and takes source 2, while the first one still sounds.
TEST_F(SoundManagerTest, AnEffectSoundsOncePerFrame) {
    sm->PlaySE(SEID::BallHit);
    sm->PlaySE(SEID::BallHit);
    sm->PlaySE(SEID::OB);
    EXPECT_EQ(SoundingEffects(), 2);
    Frame();
    sm->PlaySE(SEID::BallHit);
    EXPECT_EQ(SoundingEffects(), 3) << "the next frame plays it again on another voice";
    EXPECT_EQ(sm->SEsources[2]->clip, sm->SE[2]);
}

TEST_F(SoundManagerTest, TwentyVoicesAndThenRequestsAreDropped) {
    for (int i = 0; i < SoundManager::kSESources; ++i) {
        sm->PlaySE(SEID::ButtonOn);
        // A tick between requests is needed, or the once-per-frame rule would drop the repeats.
        // Twenty frames are a third of a second, short enough that the first voice still sounds at
        // the end.
        Frame();
    }
    EXPECT_EQ(SoundingEffects(), 20);
    const int before = backend->plays;
    // A different effect, so the repeat rule cannot explain the drop. No sounding voice is cut off
    // to make room.
    sm->PlaySE(SEID::ButtonBack);
    EXPECT_EQ(backend->plays, before);
    EXPECT_EQ(SoundingEffects(), 20);
}

// Covers both sides of the valid range, with the count itself as the first number too high, and
// valid numbers whose clip is null.
TEST_F(SoundManagerTest, BadNumbersAndMissingClipsPlayNothing) {
    sm->SE[4] = nullptr;
    sm->BGM[3] = nullptr;
    for (int i : {-1, game::kSECount, 4, 1000}) sm->PlaySE(i);
    for (int i : {-1, game::kBGMCount, 3}) sm->PlayBGM(i);
    sm->PlayVoice(0);
    sm->PlayBGMFadeIn(1.0f, 99);
    // Lets a wrongly started fade run, so that a late play would also show in the count.
    Frame();
    EXPECT_EQ(backend->plays, 0);
    EXPECT_FALSE(MusicPlays());
}

TEST_F(SoundManagerTest, TheSameTrackKeepsPlayingAndAnotherReplacesIt) {
    sm->PlayBGM(2);
    EXPECT_TRUE(MusicPlays());
    EXPECT_TRUE(sm->BGMsource->loop);
    Frame();
    sm->PlayBGM(2);
    // Asking for the current track must not reach the backend again, or the music would jump back
    // to its start.
    EXPECT_EQ(backend->plays, 1);
    sm->PlayBGM(game::kTitleBGM);
    EXPECT_EQ(backend->plays, 2);
    EXPECT_EQ(sm->BGMsource->clip, sm->BGM[game::kTitleBGM]);
}

TEST_F(SoundManagerTest, VolumesDriveTheOffSwitches) {
    sm->PlayBGM(0);
    sm->PlaySE(SEID::BallHit);
    // Volume 0 acts as the off switch: the music stops, its clip is dropped, and a later PlayBGM
    // is ignored until the volume is raised.
    sm->ChangeSettingBGMVolume(0);
    EXPECT_TRUE(sm->GetIsBGMOFF());
    EXPECT_FALSE(MusicPlays());
    EXPECT_EQ(sm->BGMsource->clip, nullptr);
    sm->PlayBGM(0);
    EXPECT_FALSE(MusicPlays());
    // Clamped to 1.0, which also lifts the off switch.
    sm->ChangeSettingBGMVolume(1.7f);
    EXPECT_FLOAT_EQ(sm->volume.BGM, 1.0f);
    sm->PlayBGM(0);
    EXPECT_TRUE(MusicPlays());
    EXPECT_FLOAT_EQ(sm->BGMsource->volume, 1.0f);

    sm->ChangeSettingSEVolume(-0.3f);
    EXPECT_TRUE(sm->GetIsSEOFF());
    EXPECT_FLOAT_EQ(sm->volume.SE, 0.0f);
    EXPECT_EQ(SoundingEffects(), 0) << "a zero effect volume silences what sounds";
    // BallHit was already asked for in this frame; the tick makes sure that the switch, not the
    // repeat rule, keeps it silent.
    Frame();
    sm->PlaySE(SEID::BallHit);
    EXPECT_EQ(SoundingEffects(), 0);
    sm->ChangeSettingSEVolume(0.25f);
    sm->PlaySE(SEID::BallHit);
    EXPECT_EQ(SoundingEffects(), 1);
    // The silenced voices are free again, so the effect lands on source 0 with the new volume.
    EXPECT_FLOAT_EQ(sm->SEsources[0]->volume, 0.25f);
}

TEST_F(SoundManagerTest, OnOffSwitchesStopWhatTheyCover) {
    sm->PlayBGM(1);
    sm->PlaySE(SEID::GameOver);
    // The effect switch leaves the music alone, whereas the sound switch below covers both.
    sm->ChangeSEOnOff(false);
    EXPECT_EQ(SoundingEffects(), 0);
    EXPECT_TRUE(MusicPlays());
    sm->ChangeSEOnOff(true);
    sm->ChangeSoundOnOff(false);
    EXPECT_FALSE(MusicPlays());
    sm->PlayBGM(1);
    sm->PlaySE(SEID::GameOver);
    EXPECT_FALSE(MusicPlays());
    EXPECT_EQ(SoundingEffects(), 0);
    sm->ChangeSoundOnOff(true);
    sm->PlayBGM(1);
    EXPECT_TRUE(MusicPlays());
    sm->ChangeBGMOnOff(true);  // no change: keeps playing
    EXPECT_TRUE(MusicPlays());
    sm->ChangeBGMOnOff(false);
    EXPECT_FALSE(MusicPlays());
    EXPECT_TRUE(sm->GetIsBGMOFF());
}

TEST_F(SoundManagerTest, SettingsFromThePlayerRecordApply) {
    // The values are music volume, effect volume, music on, effects on. Effects are off here
    // despite their true switch, because a volume of 0 is enough.
    sm->ApplySettings({0.3f, 0.0f, true, true});
    EXPECT_FLOAT_EQ(sm->volume.BGM, 0.3f);
    EXPECT_TRUE(sm->GetIsSEOFF());
    EXPECT_FALSE(sm->GetIsBGMOFF());
    // Now the music is off through its switch although its volume is 0.3, and a volume of 0.6
    // brings the effects back.
    sm->ApplySettings({0.3f, 0.6f, false, true});
    EXPECT_TRUE(sm->GetIsBGMOFF());
    EXPECT_FALSE(sm->GetIsSEOFF());
}

TEST_F(SoundManagerTest, PauseAndResumeContinueTheTrack) {
    sm->PlayBGM(3);
    Frame();
    sm->PauseBGM();
    EXPECT_EQ(backend->pauses, 1);
    Frame();
    sm->ResumeBGM();
    EXPECT_EQ(backend->resumes, 1);
    EXPECT_EQ(backend->plays, 1) << "resumed, not restarted";
    EXPECT_TRUE(MusicPlays());
    sm->StopBGM();
    sm->ResumeBGM();  // nothing paused: plays what the source holds (nothing)
    EXPECT_FALSE(MusicPlays());
}

TEST_F(SoundManagerTest, VolumeNudgesAreClamped) {
    sm->ChangeBGMVolume(0.4f);
    EXPECT_FLOAT_EQ(sm->ChangeBGMVolumePlus(0.3f), 0.7f);
    EXPECT_FLOAT_EQ(sm->ChangeBGMVolumePlus(0.9f), 1.0f);
    EXPECT_FLOAT_EQ(sm->ChangeBGMVolumePlus(-3.0f), 0.0f);
}

TEST_F(SoundManagerTest, FadesMoveTheVolumeOverFramesAndSwitchTracks) {
    sm->ChangeSettingBGMVolume(0.5f);
    sm->PlayBGM(0);
    sm->PlayBGMFadeOutIn(1.0f, 4);  // 0.5 s out, 0.5 s in
    for (int i = 0; i < 15; ++i) Frame();
    // 15 frames are 0.25 s, half of the fade out, so 0.5 has dropped to 0.25. A frame changes the
    // volume by about 0.017, so the tolerance allows for a step more or less.
    EXPECT_NEAR(sm->BGMsource->volume, 0.25f, 0.03f);
    EXPECT_EQ(sm->BGMsource->clip, sm->BGM[0]);
    // 45 frames in all are 0.75 s: the tracks changed at 0.5 s and the new one is about halfway
    // up.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(sm->BGMsource->clip, sm->BGM[4]);
    EXPECT_LT(sm->BGMsource->volume, 0.5f);
    // At 1.25 s the fade is over and must end on the set volume exactly, not near it.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_FLOAT_EQ(sm->BGMsource->volume, 0.5f);
    EXPECT_TRUE(MusicPlays());

    // The argument is not a length in seconds: the music is gone within 20 frames, a third of a
    // second.
    sm->StopBGMFadeOut(2.0f);
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_FALSE(MusicPlays());
    EXPECT_EQ(sm->BGMsource->clip, nullptr);
}

TEST_F(SoundManagerTest, OneManagerSurvivesSceneLoadsAndDuplicatesLeave) {
    sm->PlayBGM(5);
    EXPECT_EQ(SoundManager::Instance(world), sm);
    ASSERT_TRUE(world.LoadSceneImmediate("Next"));
    // The duplicate marks itself at once but leaves during the next tick, so the reference must
    // not be used after Frame. The play count of 1 shows that the track ran on through the scene
    // load.
    SoundManager& second = SoundManager::Create(world);
    EXPECT_TRUE(second.isDuplicate());
    Frame();
    EXPECT_EQ(world.FindGameObjectsWithTag("SoundManager").size(), 1u);
    EXPECT_EQ(SoundManager::Instance(world), sm);
    EXPECT_TRUE(MusicPlays());
    EXPECT_EQ(backend->plays, 1);
}

TEST(SoundManagerInstance, NoManagerGivesNoInstance) {
    engine::World world;
    EXPECT_EQ(SoundManager::Instance(world), nullptr);
}

}  // namespace

namespace {

// A short mono Ogg Vorbis tone, as the build writes the game's sound.
void WriteOgg(const std::filesystem::path& path) {
    // 4410 samples at 22050 Hz give 0.2 s, the length the loading tests expect.
    std::vector<float> tone(4410);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.3f * std::sin(0.05f * float(i));
    // A failed assertion here ends this helper, not the calling test.
    ASSERT_TRUE(soundgen::WriteOgg(path, tone, 22050, 0.3f, 1));
}

}  // namespace

// Music stays in its files: a track is opened (not decoded) when it first plays and only one
// is kept open; effects are decoded up front (by the end of the first frame), so they can start
// within the frame they are asked for.
TEST_F(SoundManagerTest, MusicStreamsFromItsFileOnFirstPlayAndEffectsAreDecoded) {
    // The process id keeps test runs at the same time out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("kelvarin-music-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (std::string_view f : game::kBGMFiles) WriteOgg(dir / f);
    for (std::string_view f : game::kSEFiles) WriteOgg(dir / f);
    sm->LoadClips(dir);
    Frame();  // the effects are decoded by the end of the first frame
    for (const auto& clip : sm->BGM) EXPECT_EQ(clip, nullptr) << "nothing opened before it plays";
    ASSERT_EQ(sm->SE.size(), size_t(game::kSECount));
    for (const auto& clip : sm->SE) {
        ASSERT_NE(clip, nullptr);
        EXPECT_FALSE(clip->isStreamed());
        EXPECT_EQ(clip->samples().size(), 4410u);
    }

    sm->PlayBGM(1);
    ASSERT_NE(sm->BGM[1], nullptr);
    EXPECT_TRUE(sm->BGM[1]->isStreamed());
    // A streamed clip holds a path and no samples, which is what keeps music out of memory.
    EXPECT_TRUE(sm->BGM[1]->samples().empty());
    EXPECT_EQ(sm->BGM[1]->streamPath(), dir / game::kBGMFiles[1]);
    EXPECT_EQ(sm->BGMsource->clip, sm->BGM[1]);
    sm->PlayBGM(game::kTitleBGM);
    EXPECT_EQ(sm->BGM[1], nullptr) << "the previous track is let go";
    EXPECT_EQ(sm->BGMsource->clip, sm->BGM[game::kTitleBGM]);
    EXPECT_TRUE(MusicPlays());
    // The looping track outlasts its 0.2 s file.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_TRUE(MusicPlays());

    // A track whose file is gone plays nothing and leaves the manager working.
    std::filesystem::remove(dir / game::kBGMFiles[2]);
    // The file vanished after LoadClips, and since opening waits for the first play, the failure
    // shows up only here.
    sm->PlayBGM(2);
    EXPECT_EQ(sm->BGM[2], nullptr);
    sm->PlaySE(SEID::BallHit);
    EXPECT_EQ(SoundingEffects(), 1);

    // An effect asked for before the decode was taken over waits for it rather than go missing.
    sm->StopSE();
    sm->LoadClips(dir);
    // No tick comes between loading and this request, so PlaySE itself has to finish taking over
    // the decoded effects.
    sm->PlaySE(SEID::ButtonOn);
    EXPECT_EQ(SoundingEffects(), 1);
    EXPECT_EQ(sm->SE.size(), size_t(game::kSECount));
    std::filesystem::remove_all(dir);
}

namespace {

// A backend that claims a real device, so the manager decodes what it loads.
struct DeviceBackend : engine::NullAudioBackend {
    bool isNull() const override { return false; }
};

}  // namespace

// With no device nothing is heard, so no effect is decoded; the stand-ins keep each file's
// length, because a voice still lasts as long as its clip. With a device the same effects are
// decoded. Music streams from its file either way.
TEST(SoundManagerLoading, OnlyADeviceGetsDecodedEffectsAndEveryClipKeepsItsFilesLength) {
    const auto dir = std::filesystem::temp_directory_path() / ("kelvarin-clips-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (std::string_view f : game::kBGMFiles) WriteOgg(dir / f);
    for (std::string_view f : game::kSEFiles) WriteOgg(dir / f);
    const double seconds = 4410.0 / 22050.0;
    // addAudio gives the world its audio setup, and decoded tells whether effects should then
    // carry samples.
    struct Case {
        const char* name;
        std::function<void(engine::World&)> addAudio;
        bool decoded;
    };
    const std::vector<Case> cases = {
        {"headless: no audio system", [](engine::World&) {}, false},
        {"null device", [](engine::World& w) { w.AddSystem<engine::AudioSystem>(); }, false},
        {"a device", [](engine::World& w) { w.AddSystem<engine::AudioSystem>(std::make_unique<DeviceBackend>()); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World world;
        // Must run before LoadClips, which chooses between decoding and silent clips by the device
        // it finds.
        c.addAudio(world);
        SoundManager& sm = SoundManager::Create(world);
        sm.LoadClips(dir);
        sm.PlaySE(SEID::ButtonOn);  // takes over effects still being decoded
        ASSERT_EQ(sm.SE.size(), game::kSEFiles.size());
        for (const auto& clip : sm.SE) {
            ASSERT_NE(clip, nullptr);
            EXPECT_EQ(clip->hasSamples(), c.decoded);
            // Holds with or without samples: 4410 / 22050 = 0.2 s, so a silent voice ends when a
            // heard one would.
            EXPECT_NEAR(clip->length(), seconds, 1e-9);
        }
        sm.PlayBGM(2);
        ASSERT_NE(sm.BGM[2], nullptr);
        EXPECT_TRUE(sm.BGM[2]->isStreamed());
        EXPECT_NEAR(sm.BGM[2]->length(), seconds, 1e-9);
    }
    std::filesystem::remove_all(dir);
}

TEST(SoundManagerLoading, ASilentStandInNeedsAReadableHeader) {
    const auto dir = std::filesystem::temp_directory_path() / ("kelvarin-badclip-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Nothing at all, plain text, a 12-byte RIFF header with no chunks after it, and an Ogg
    // signature followed by junk. The explicit 12 is needed because the header contains zero
    // bytes, which would otherwise end the string early.
    const std::vector<std::pair<const char*, std::string>> files = {
        {"empty.wav", ""},
        {"text.wav", "not a sound file at all"},
        {"nodata.wav", std::string("RIFF\x04\x00\x00\x00WAVE", 12)},
        {"bad.ogg", "OggS but not really"},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        // The temporary stream closes at the end of this statement, so the bytes are written
        // before LoadSilent reads them.
        std::ofstream(dir / name, std::ios::binary) << bytes;
        EXPECT_EQ(engine::AudioClip::LoadSilent(dir / name), nullptr);
    }
    EXPECT_EQ(engine::AudioClip::LoadSilent(dir / "absent.wav"), nullptr);
    std::filesystem::remove_all(dir);
}
