/*
 * Provides the signal pieces that notes are built from: pitch, noise, filter, envelope and
 * waveforms computed one sample at a time, plus the buffer that sums them. Noise and Svf carry
 * state from sample to sample, so their calls must follow sample order, while NoteHz, Adsr and Osc
 * depend only on their arguments.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

float NoteHz(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }

// Xorshift never leaves zero once there, which is why the constructor replaces a zero seed with 1.
float Noise::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
}

// Cutoffs above a fifth of the sample rate (8820 Hz) are held there. The filter memory is kept, so
// the cutoff can change mid-note.
void Svf::Set(float hz, float q) {
    f_ = 2.0f * std::sin(3.14159265f * std::min(hz, kRate * 0.2f) / kRate);
    damp_ = 1.0f / std::max(q, 0.5f);
}

float Svf::Process(float in) {
    // The order matters: low uses the previous band, high the new low, and band the new high.
    low_ += f_ * band_;
    high_ = in - low_ - damp_ * band_;
    band_ += f_ * high_;
    return low_;
}

float Adsr(float t, float attack, float decay, float sustain, float length, float release) {
    if (t <= 0) return 0;
    auto held = [&](float x) {
        if (x < attack) return x / attack;
        if (x < attack + decay) return 1.0f - (1.0f - sustain) * (x - attack) / decay;
        return sustain;
    };
    if (t < length) return held(t);
    const float r = (t - length) / release;
    // Release starts from the level actually reached, so a note held 0.1 s with a 0.2 s attack
    // fades from 0.5 without a jump.
    return r >= 1 ? 0.0f : held(length) * (1.0f - r) * (1.0f - r);
}

namespace {

// Smooths the jump of a hard edge over one sample on each side, which removes most of
// the aliasing of naive saw and square waves at the cost of two multiplies.
float PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return static_cast<float>(t + t - t * t - 1.0);
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return static_cast<float>(t * t + t + t + 1.0);
    }
    return 0;
}

}  // namespace

float Osc(Wave w, double phase, double dt) {
    const double p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine:
            return std::sin(kTwoPi * static_cast<float>(p));
        case Wave::Triangle:
            return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
        case Wave::Saw:
            // At the wrap the correction brings both sides to 0 instead of jumping from 1 to -1.
            return 0.7f * (static_cast<float>(2 * p - 1) - PolyBlep(p, dt));
        case Wave::Square: {
            const double q = p + 0.5 - std::floor(p + 0.5);
            return 0.6f * ((p < 0.5 ? 1.0f : -1.0f) + PolyBlep(p, dt) - PolyBlep(q, dt));
        }
    }
    return 0;
}

void MixBuffer::Add(int64_t index, float value) {
    const int64_t n = static_cast<int64_t>(data_.size());
    if (loop_) {
        index %= n;
        // The remainder keeps the sign of the index: with 10 samples, -1 becomes 9.
        if (index < 0) index += n;
    } else if (index < 0 || index >= n) {
        return;
    }
    data_[static_cast<size_t>(index)] += value;
}

void MixBuffer::Echo(float delaySeconds, float feedback, int taps) {
    // Taps read this copy; reading the live buffer would echo the echoes.
    const std::vector<float> dry = data_;
    const int64_t d = static_cast<int64_t>(delaySeconds * kRate);
    float g = feedback;
    for (int t = 1; t <= taps; ++t, g *= feedback) {
        for (size_t i = 0; i < dry.size(); ++i) Add(static_cast<int64_t>(i) + d * t, dry[i] * g);
    }
}

void MixBuffer::Normalize(float peak) {
    float m = 0;
    for (float v : data_) m = std::max(m, std::abs(v));
    // Silence has no peak to divide by and stays as it is.
    if (m <= 0) return;
    for (float& v : data_) v *= peak / m;
}

}  // namespace soundgen
