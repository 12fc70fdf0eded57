// Sound without a sound card: clips load from files or code, Ogg Vorbis files
// open for streaming, sources and the music channel keep time on the null
// backend, and the mixer on SDL's dummy driver (or no driver at all) never fails
// the game and streams what it is given.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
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
#include "tools/soundgen/OggFile.h"

namespace {

// Writes a 16-bit PCM file with a 44-byte header, then the samples. Sizes are counted in bytes: 2
// channels and 11025 frames give data = 11025 * 2 * 2 = 44100, and the RIFF size is 36 more,
// 44136, since it leaves out its own first 8 bytes. The numbers go out in the machine's byte
// order, so the result is a valid WAV only on a little-endian host.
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
    // Bytes per second, then bytes per frame of all channels: 88200 and 4 for stereo at 22050.
    // Both must agree with the channel count and rate written above.
    u32(static_cast<uint32_t>(rate * channels * 2));
    u16(static_cast<uint16_t>(channels * 2));
    u16(16);
    out << "data";
    u32(data);
    for (int i = 0; i < frames * channels; ++i) u16(static_cast<uint16_t>(i * 37));
}

// A 330 Hz sine at half scale, `seconds` long, as mono Ogg Vorbis.
std::vector<float> WriteOggTone(const std::filesystem::path& p, int rate, double seconds) {
    std::vector<float> v(static_cast<size_t>(std::lround(seconds * rate)));
    for (size_t i = 0; i < v.size(); ++i) v[i] = 0.5f * std::sin(6.2831853f * 330.0f * float(i) / float(rate));
    EXPECT_TRUE(soundgen::WriteOgg(p, v, rate, 0.5f, 7));
    return v;
}

std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Polls `done` for up to five seconds of wall time (the dummy device plays in real time).
template <class F>
bool Eventually(F done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// The directory carries the process id, so test processes running side by side don't delete each
// other's files.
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
    // A data chunk of no samples at all is no sound either (and nothing is copied from nowhere).
    WriteWav(dir / "empty.wav", 1, 8000, 0);
    EXPECT_FALSE(engine::AudioClip::Load(dir / "empty.wav"));
}

// A streamed clip knows its exact length from the file alone and holds no samples; the same
// file decoded whole gives that many samples, close to what was encoded.
TEST_F(Files, OggOpensForStreamingWithItsLengthAndDecodesToTheSameSound) {
    const std::vector<float> tone = WriteOggTone(dir / "tone.ogg", 22050, 0.75);
    auto streamed = engine::AudioClip::OpenStream(dir / "tone.ogg");
    ASSERT_TRUE(streamed);
    EXPECT_TRUE(streamed->isStreamed());
    EXPECT_EQ(streamed->streamPath(), dir / "tone.ogg");
    EXPECT_TRUE(streamed->samples().empty());
    EXPECT_EQ(streamed->channels(), 1);
    EXPECT_EQ(streamed->sampleRate(), 22050);
    EXPECT_DOUBLE_EQ(streamed->length(), double(tone.size()) / 22050);

    auto decoded = engine::AudioClip::Load(dir / "tone.ogg");
    ASSERT_TRUE(decoded);
    EXPECT_FALSE(decoded->isStreamed());
    ASSERT_EQ(decoded->samples().size(), tone.size());
    double worst = 0;
    for (size_t i = 0; i < tone.size(); ++i)
        worst = std::max(worst, std::abs(decoded->samples()[i] / 32767.0 - tone[i]));
    EXPECT_LT(worst, 0.05) << "the decoded sound is not the encoded one";

    // On the silent backend a streamed clip sounds for its length, as a decoded one does.
    engine::NullAudioBackend null;
    const engine::VoiceHandle v = null.Play(streamed, 1.0f, false, true);
    null.Advance(0.7);
    EXPECT_TRUE(null.IsPlaying(v));
    null.Advance(0.1);
    EXPECT_FALSE(null.IsPlaying(v));
}

TEST_F(Files, BrokenOggFilesAreNotOpenedForStreaming) {
    WriteOggTone(dir / "good.ogg", 22050, 0.5);
    const std::string good = ReadBytes(dir / "good.ogg");
    WriteWav(dir / "wave.wav", 1, 22050, 1000);
    const std::string wave = ReadBytes(dir / "wave.wav");
    // "headers-cut" ends inside the three header packets, before any audio.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty.ogg", ""},
        {"text.ogg", "OggS but not really"},
        {"headers-cut.ogg", good.substr(0, 120)},
        {"wav-inside.ogg", wave},
    };
    for (const auto& c : cases) {
        std::ofstream(dir / c.name, std::ios::binary) << c.bytes;
        EXPECT_FALSE(engine::AudioClip::OpenStream(dir / c.name)) << c.name;
    }
    EXPECT_FALSE(engine::AudioClip::OpenStream(dir / "missing.ogg"));
    EXPECT_TRUE(engine::AudioClip::OpenStream(dir / "good.ogg"));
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
    // Samples outside -1 to 1 are held at the limits, and the lower one is -32767, not -32768, so
    // both sides are equally loud. A NaN becomes silence.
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
    // A paused source still counts as playing, unlike the music channel, where isMusicPlaying is
    // false during a pause.
    EXPECT_TRUE(src.isPlaying());
    src.UnPause();
    // With the 0.5 s before the pause this passes the clip's 1 s, so it ends by itself. Had the
    // pause lost the position, 0.9 s would not be enough.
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
    // Music loops unless told otherwise: 3 s is six times the length of this clip. The next call
    // passes false for looping, so b is over after 1 s.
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
    // Kept before the move empties the unique_ptr, to check below that the system took over this
    // very backend and not a copy or a replacement.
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
    // No tick runs in this world, so PlayMusic itself has to wait the 50 ms or so until the opener
    // thread delivers the device. On return nothing is pending and the music plays.
    waiting.PlayMusic(engine::AudioClip::Tone(220, 0.5f, 0.5f, 8000));
    EXPECT_FALSE(waiting.backendPending());
    EXPECT_TRUE(waiting.isMusicPlaying());
    opener.join();

    // A device that fails to open leaves the silent backend in place.
    engine::World failing;
    std::promise<std::unique_ptr<engine::AudioBackend>> none;
    auto& silent = failing.AddSystem<engine::AudioSystem>(none.get_future());
    // The null arrives through the future like a real device. The system must then keep a usable
    // backend, since backend() returns a reference.
    none.set_value(nullptr);
    EXPECT_TRUE(silent.backend().isNull());
}

TEST(PendingDevice, LogLinesDuringAQuietProbeAreKeptNotLost) {
    engine::Log::SetEnabled(true);
    testing::internal::CaptureStderr();
    engine::Log::HoldOutput();
    engine::Log::Line("probe", "held ", 1);
    // Holds nest: the second one means the first release still prints nothing, and only the second
    // release lets the line out. It must come before lines logged later, hence the order in the
    // expected text.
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
    // SDL reads the variable when its audio is opened, so it is set before Create. Where even the
    // dummy driver can't be opened, Create gives null and the block is skipped.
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
        // 4410 samples over two channels at 22050 per second last 0.1 s, long enough for the voice
        // to be still playing when asked right away.
        const engine::VoiceHandle s = mixer->Play(stereo, 1.0f, false, false);
        EXPECT_TRUE(s.IsValid());
        EXPECT_TRUE(mixer->IsPlaying(s));
    }
    // Create reports a driver it can't open with null, while OpenDefaultBackend turns the same
    // failure into a silent backend, so its callers always have something to play on here.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(engine::MixerAudioBackend::Create());
    auto fallback = engine::AudioSystem::OpenDefaultBackend();
    ASSERT_TRUE(fallback);
    EXPECT_TRUE(fallback->isNull());
    unsetenv("SDL_AUDIODRIVER");
}

// The mixer this build links must stream Ogg Vorbis: a streamed clip plays from its file (its
// position moves on while the dummy device reads it), pauses, resumes and stops as a voice does,
// leaves the effect channels free, and gives way to the next streamed clip.
TEST_F(Files, MixerStreamsOggMusicFromItsFile) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto mixer = engine::MixerAudioBackend::Create();
    unsetenv("SDL_AUDIODRIVER");
    if (!mixer) GTEST_SKIP() << "SDL has no dummy audio driver here";
    EXPECT_TRUE(mixer->streams()) << "the mixer cannot stream Ogg Vorbis: music would be decoded whole";
    WriteOggTone(dir / "long.ogg", 44100, 4.0);
    WriteOggTone(dir / "short.ogg", 44100, 0.2);
    auto longClip = engine::AudioClip::OpenStream(dir / "long.ogg");
    auto shortClip = engine::AudioClip::OpenStream(dir / "short.ogg");
    ASSERT_TRUE(longClip && shortClip);

    const engine::VoiceHandle music = mixer->Play(longClip, 0.5f, true, true);
    ASSERT_TRUE(music.IsValid());
    EXPECT_TRUE(mixer->IsPlaying(music));
    EXPECT_TRUE(Eventually([&] { return mixer->streamPosition() > 0.05; })) << "the stream never advanced";
    mixer->Pause(music);
    EXPECT_TRUE(mixer->IsPaused(music));
    EXPECT_TRUE(mixer->IsPlaying(music));
    mixer->Resume(music);
    EXPECT_FALSE(mixer->IsPaused(music));
    mixer->SetVolume(music, 0.25f);

    // An effect sounds beside the stream on a channel of its own.
    const engine::VoiceHandle effect = mixer->Play(engine::AudioClip::Tone(880, 0.5f), 1.0f, false, false);
    EXPECT_TRUE(effect.IsValid());
    EXPECT_TRUE(mixer->IsPlaying(effect));
    EXPECT_TRUE(mixer->IsPlaying(music));

    const engine::VoiceHandle next = mixer->Play(shortClip, 1.0f, false, true);
    EXPECT_TRUE(mixer->IsPlaying(next));
    EXPECT_FALSE(mixer->IsPlaying(music)) << "two streams at once";
    mixer->Stop(music);  // a stale handle leaves the new stream alone
    EXPECT_TRUE(mixer->IsPlaying(next));
    EXPECT_TRUE(Eventually([&] { return !mixer->IsPlaying(next); })) << "a stream played once never ended";

    const engine::VoiceHandle again = mixer->Play(longClip, 1.0f, true, true);
    mixer->Stop(again);
    EXPECT_FALSE(mixer->IsPlaying(again));
    EXPECT_DOUBLE_EQ(mixer->streamPosition(), 0.0);
}

}  // namespace
