// Checks the sound files the build synthesised into its content folder: format,
// length, loudness, headroom and, for the music, that each loop's end flows into
// its start.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/audio/AudioClip.h"
#include "game/sound/SEID.h"
#include "tools/soundgen/Music.h"

namespace {

const std::filesystem::path kSound = std::filesystem::path(KELVARIN_CONTENT_BUILD_DIR) / "sound";

struct Stats {
    double rms = 0;
    int peak = 0;
    double meanStep = 0;  // mean |s[i+1] - s[i]|
};

Stats Measure(const std::vector<int16_t>& s) {
    Stats st;
    double sq = 0, steps = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        sq += double(s[i]) * s[i];
        st.peak = std::max(st.peak, std::abs(int(s[i])));
        if (i) steps += std::abs(int(s[i]) - int(s[i - 1]));
    }
    st.rms = std::sqrt(sq / double(s.size())) / 32768.0;
    st.meanStep = steps / double(s.size() - 1);
    return st;
}

std::shared_ptr<const engine::AudioClip> LoadOrFail(std::string_view file) {
    auto clip = engine::AudioClip::Load(kSound / file);
    EXPECT_NE(clip, nullptr) << file;
    if (clip) {
        EXPECT_EQ(clip->sampleRate(), 44100) << file;
        EXPECT_EQ(clip->channels(), 1) << file;
    }
    return clip;
}

TEST(GeneratedSound, MusicLoopsHaveTheirLengthLevelAndASeamlessJoin) {
    // Whole bars: 16 at 88, 100, 112, 120 and 96 BPM; 12 at 76 BPM.
    const double seconds[game::kBGMCount] = {16 * 4 * 60 / 88.0,  16 * 4 * 60 / 100.0, 16 * 4 * 60 / 112.0,
                                             16 * 4 * 60 / 120.0, 12 * 4 * 60 / 76.0,  16 * 4 * 60 / 96.0};
    for (int t = 0; t < game::kBGMCount; ++t) {
        const std::string_view file = game::kBGMFiles[static_cast<size_t>(t)];
        auto clip = LoadOrFail(file);
        if (!clip) continue;
        const auto& s = clip->samples();
        EXPECT_NEAR(clip->length(), seconds[t], 1.0 / 44100) << file;
        EXPECT_GE(clip->length(), 30.0);
        EXPECT_LE(clip->length(), 60.0);
        const Stats st = Measure(s);
        EXPECT_GT(st.rms, 0.05) << file << " is nearly silent";
        EXPECT_LT(st.peak, 32000) << file << " reaches full scale";
        // The step from the last sample back to the first is no bigger than the
        // music's own typical steps; a cut loop jumps by far more.
        const int seam = std::abs(int(s.back()) - int(s.front()));
        EXPECT_LE(seam, 4 * st.meanStep + 8) << file << ": seam " << seam << ", mean step " << st.meanStep;
        // And the slope carries on: the first sample is where the last two point to.
        const int predicted = 2 * int(s[s.size() - 1]) - int(s[s.size() - 2]);
        EXPECT_LE(std::abs(predicted - int(s[0])), 4 * st.meanStep + 8) << file;
    }
}

TEST(GeneratedSound, EffectsHaveTheirLengthAndStartAndEndInSilence) {
    const double seconds[game::kSECount] = {0.12, 0.15, 0.25, 0.9, 0.7, 1.0, 1.4, 2.2,
                                            1.9,  0.75, 1.3,  1.0, 1.2, 1.5, 0.9};
    for (int e = 0; e < game::kSECount; ++e) {
        const std::string_view file = game::kSEFiles[static_cast<size_t>(e)];
        auto clip = LoadOrFail(file);
        if (!clip) continue;
        const auto& s = clip->samples();
        EXPECT_NEAR(clip->length(), seconds[e], 1.0 / 44100) << file;
        const Stats st = Measure(s);
        EXPECT_GT(st.peak, 28000) << file << " is too quiet";
        EXPECT_LT(st.peak, 32000) << file << " reaches full scale";
        EXPECT_GT(st.rms, 0.02) << file;
        EXPECT_LT(std::abs(int(s.front())), 330) << file << " starts with a click";
        EXPECT_LT(std::abs(int(s.back())), 330) << file << " ends with a click";
    }
}

// The loop as written against the same music played three times in a row on a plain
// buffer: the middle play (which has the first play's tails ringing into it) must
// equal the loop, so playing the loop over and over is exactly continuous music.
TEST(GeneratedSound, EachLoopEqualsTheMiddleOfThreePlaysInARow) {
    for (int t = 0; t < game::kBGMCount; ++t) {
        const std::vector<float> loop = soundgen::RenderMusic(t);
        const std::vector<float> three = soundgen::RenderMusic(t, nullptr, 3);
        ASSERT_EQ(three.size(), 3 * loop.size());
        // Both are normalised to their own peak: compare after the best common scale.
        double lm = 0, mm = 0;
        for (size_t i = 0; i < loop.size(); ++i) {
            lm += double(loop[i]) * three[loop.size() + i];
            mm += double(three[loop.size() + i]) * three[loop.size() + i];
        }
        const double k = lm / mm;
        double worst = 0;
        for (size_t i = 0; i < loop.size(); ++i) {
            worst = std::max(worst, std::abs(loop[i] - k * three[loop.size() + i]));
        }
        EXPECT_LT(worst, 1e-3) << "track " << t;
    }
}

}  // namespace
