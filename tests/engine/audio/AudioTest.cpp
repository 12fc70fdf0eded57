// Sound without a sound card: clips load from files or code, sources and the
// music channel keep time on the null backend, and the mixer on SDL's dummy
// driver (or no driver at all) never fails the game.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

void WriteWav(const std::filesystem::path& p, int channels, int rate, int frames) {
    std::ofstream out(p, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t data = static_cast<uint32_t>(frames * channels * 2);
    out << "RIFF";
    u32(36 + data);
    out << "WAVEfmt ";
    u32(16);
    u16(1);
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * channels * 2));
    u16(static_cast<uint16_t>(channels * 2));
    u16(16);
    out << "data";
    u32(data);
    for (int i = 0; i < frames * channels; ++i) u16(static_cast<uint16_t>(i * 37));
}

struct Files : ::testing::Test {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kelvarin_audio_" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(Files, WavLoadsAndBrokenFilesGiveNothing) {
    WriteWav(dir / "beep.wav", 2, 22050, 11025);
    auto clip = engine::AudioClip::Load(dir / "beep.wav");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->sampleRate(), 22050);
    EXPECT_NEAR(clip->length(), 0.5, 1e-6);
    std::ofstream(dir / "junk.wav") << "RIFF nonsense";
    std::ofstream(dir / "junk.ogg") << "OggS but not really";
    EXPECT_FALSE(engine::AudioClip::Load(dir / "junk.wav"));
    EXPECT_FALSE(engine::AudioClip::Load(dir / "junk.ogg"));
    EXPECT_FALSE(engine::AudioClip::Load(dir / "missing.ogg"));
}

// A short file whose data chunk claims 4 GB is refused before anything is allocated for
// it, and the same file with its true length still loads.
TEST_F(Files, WavChunksMustFitTheFile) {
    WriteWav(dir / "odd.wav", 1, 8000, 1001);
    std::string bytes;
    {
        std::ifstream in(dir / "odd.wav", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    EXPECT_TRUE(engine::AudioClip::Load(dir / "odd.wav"));
    const size_t data = bytes.find("data");
    ASSERT_NE(data, std::string::npos);
    bytes.replace(data + 4, 4, "\x20\x03\xff\xff");
    std::ofstream(dir / "liar.wav", std::ios::binary) << bytes;
    EXPECT_FALSE(engine::AudioClip::Load(dir / "liar.wav"));
}

TEST(AudioClip, GeneratedSoundsHaveTheirLengthAndStayInRange) {
    auto tone = engine::AudioClip::Tone(440, 0.25f, 2.0f, 8000);
    EXPECT_NEAR(tone->length(), 0.25, 1e-3);
    EXPECT_EQ(tone->samples().front(), 0);  // faded in: no click
    auto clipped = engine::AudioClip::FromFloats({0.5f, 3.0f, -7.0f, std::nanf("")}, 100);
    EXPECT_EQ(clipped->samples()[1], 32767);
    EXPECT_EQ(clipped->samples()[2], -32767);
    EXPECT_EQ(clipped->samples()[3], 0);
}

struct Sources : ::testing::Test {
    engine::World world;
    engine::AudioSystem& audio = world.AddSystem<engine::AudioSystem>();
    engine::AudioSource& src = world.CreateGameObject("speaker").AddComponent<engine::AudioSource>();
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += 0.1) world.Tick(0.1);
    }
};

TEST_F(Sources, PlayPauseResumeStopAndLoopKeepTime) {
    src.clip = engine::AudioClip::Tone(440, 1.0f, 0.5f, 8000);
    src.Play();
    EXPECT_TRUE(src.isPlaying());
    Run(0.5);
    src.Pause();
    Run(2.0);  // paused: the clip does not run out
    EXPECT_TRUE(src.isPlaying());
    src.UnPause();
    Run(0.8);
    EXPECT_FALSE(src.isPlaying());
    src.loop = true;
    src.Play();
    Run(5);
    EXPECT_TRUE(src.isPlaying());
    src.Stop();
    EXPECT_FALSE(src.isPlaying());
    src.Play();
    src.gameObject().SetActive(false);  // disabling stops it
    EXPECT_FALSE(src.isPlaying());
}

TEST_F(Sources, MusicChannelReplacesAndLoops) {
    auto a = engine::AudioClip::Tone(220, 0.5f, 0.5f, 8000);
    auto b = engine::AudioClip::Tone(330, 0.5f, 0.5f, 8000);
    audio.PlayMusic(a);
    Run(3);
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.PlayMusic(b, 0.5f, false);
    EXPECT_EQ(audio.musicClip(), b);
    Run(1);
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.PlayMusic(a);
    audio.PauseMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.ResumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.SetApplicationPaused(true);
    audio.StopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    // No clip: nothing plays, nothing fails.
    src.Play();
    EXPECT_FALSE(src.isPlaying());
}

// A device still opening: frames go on silent until it is ready, the first play waits for it,
// and a pause that came meanwhile reaches it.
TEST(PendingDevice, TakenOverWhenReadyOrWhenSomethingPlays) {
    engine::World world;
    std::promise<std::unique_ptr<engine::AudioBackend>> device;
    auto& audio = world.AddSystem<engine::AudioSystem>(device.get_future());
    world.Tick(0.1);
    EXPECT_TRUE(audio.backendPending());
    audio.SetApplicationPaused(true);
    auto ready = std::make_unique<engine::NullAudioBackend>();
    engine::NullAudioBackend* real = ready.get();
    device.set_value(std::move(ready));
    world.Tick(0.1);
    EXPECT_FALSE(audio.backendPending());
    EXPECT_EQ(&audio.backend(), real);
    audio.SetApplicationPaused(false);

    engine::World other;
    std::promise<std::unique_ptr<engine::AudioBackend>> slow;
    auto& waiting = other.AddSystem<engine::AudioSystem>(slow.get_future());
    std::thread opener([&slow] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        slow.set_value(std::make_unique<engine::NullAudioBackend>());
    });
    waiting.PlayMusic(engine::AudioClip::Tone(220, 0.5f, 0.5f, 8000));
    EXPECT_FALSE(waiting.backendPending());
    EXPECT_TRUE(waiting.isMusicPlaying());
    opener.join();

    // A device that fails to open leaves the silent backend in place.
    engine::World failing;
    std::promise<std::unique_ptr<engine::AudioBackend>> none;
    auto& silent = failing.AddSystem<engine::AudioSystem>(none.get_future());
    none.set_value(nullptr);
    EXPECT_TRUE(silent.backend().isNull());
}

TEST(PendingDevice, LogLinesDuringAQuietProbeAreKeptNotLost) {
    engine::Log::SetEnabled(true);
    testing::internal::CaptureStderr();
    engine::Log::HoldOutput();
    engine::Log::Line("probe", "held ", 1);
    engine::Log::HoldOutput();
    engine::Log::ReleaseOutput();
    const std::string whileHeld = testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    engine::Log::ReleaseOutput();
    engine::Log::Line("probe", "after");
    const std::string after = testing::internal::GetCapturedStderr();
    engine::Log::SetEnabled(false);
    EXPECT_EQ(whileHeld, "");
    EXPECT_EQ(after, "[probe] held 1\n[probe] after\n");
}

TEST(Mixer, DummyDriverOrNoDriverNeverStopsTheGame) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (auto mixer = engine::MixerAudioBackend::Create()) {
        auto clip = engine::AudioClip::Tone(440, 0.5f);
        const engine::VoiceHandle v = mixer->Play(clip, 1.0f, true, false);
        ASSERT_TRUE(v.IsValid());
        EXPECT_TRUE(mixer->IsPlaying(v));
        mixer->Pause(v);
        EXPECT_TRUE(mixer->IsPaused(v));
        mixer->Stop(v);
        EXPECT_FALSE(mixer->IsPlaying(v));
        const engine::VoiceHandle m = mixer->Play(clip, 1.0f, true, true);
        EXPECT_EQ(m.slot, 1u);  // the music's own channel
        // A clip unlike the device (stereo, 22 kHz) goes through a converted copy.
        auto stereo = std::make_shared<const engine::AudioClip>(std::vector<int16_t>(4410, 1000), 2, 22050);
        const engine::VoiceHandle s = mixer->Play(stereo, 1.0f, false, false);
        EXPECT_TRUE(s.IsValid());
        EXPECT_TRUE(mixer->IsPlaying(s));
    }
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(engine::MixerAudioBackend::Create());
    auto fallback = engine::AudioSystem::OpenDefaultBackend();
    ASSERT_TRUE(fallback);
    EXPECT_TRUE(fallback->isNull());
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
