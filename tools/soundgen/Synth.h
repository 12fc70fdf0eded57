// Small synthesis kit for the game's generated sound: oscillators, envelopes,
// filters and noise, and a loop buffer that mixes notes with wrap-around so a
// music loop's end flows into its start. Everything is mono float at 44.1 kHz and
// deterministic (the noise is seeded), so the build writes the same files each time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace soundgen {

inline constexpr int kRate = 44100;  ///< samples per second
inline constexpr float kTwoPi = 6.28318530718f;

/// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float NoteHz(float midi);

/// A repeatable white-noise source in -1..1.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
    float Next();
    /// A uniform number in 0..1.
    float Uniform() { return 0.5f * (Next() + 1.0f); }

private:
    uint32_t state_;
};

/// A state-variable filter (Chamberlin): low-pass, band-pass and high-pass outputs.
class Svf {
public:
    /// Cutoff in Hz, resonance q (0.5 soft to 20 sharp).
    void Set(float hz, float q);
    /// Filters one sample; returns the low-pass output (band() and high() after it).
    float Process(float in);
    float band() const { return band_; }
    float high() const { return high_; }

private:
    float f_ = 0.1f, damp_ = 1.0f, low_ = 0, band_ = 0, high_ = 0;
};

/// Attack, decay to a sustain level, hold, release: the level at time t (seconds) of a note
/// lasting `length` seconds before its release. Starts and ends at exactly 0.
float Adsr(float t, float attack, float decay, float sustain, float length, float release);

enum class Wave { Sine, Triangle, Saw, Square };
/// A waveform at phase (cycles, any value); saw and square are band-limited (polyBLEP)
/// for a phase step of `dt` cycles per sample.
float Osc(Wave w, double phase, double dt = 0.01);

/// Mixes samples into a buffer; in loop mode an index past the end wraps to the start.
class MixBuffer {
public:
    MixBuffer(int samples, bool loop) : data_(static_cast<size_t>(samples), 0.0f), loop_(loop) {}
    void Add(int64_t index, float value);
    int size() const { return static_cast<int>(data_.size()); }
    std::vector<float>& data() { return data_; }
    /// Adds copies delayed by `delaySeconds`, each `feedback` times the last, `taps` of them
    /// (echo; in loop mode the echoes wrap).
    void Echo(float delaySeconds, float feedback, int taps);
    /// Scales so the largest magnitude is `peak`.
    void Normalize(float peak);

private:
    std::vector<float> data_;
    bool loop_;
};

}  // namespace soundgen
