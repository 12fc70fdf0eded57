/*
 * Synthesises the instruments and drums as functions that add one note or hit to a mix buffer.
 * Each sets up its pitch, phases or filters, then passes Render a lambda that returns the sample
 * at a time counted from the note's own start. Those lambdas keep running phases and filter state
 * by reference, so they depend on being called once per sample, in order. Released instruments
 * extend the note by their release time, while struck ones have lengths of their own.
 */
#include "Instruments.h"

#include <cmath>

namespace soundgen {

namespace {

// Renders `seconds + release` of a note through a per-sample function of time.
template <class F>
void Render(MixBuffer& b, int64_t start, float total, F&& sample) {
    // The fraction of a sample is dropped, so t stays below total and fades of the form 1 - t /
    // total do not turn negative.
    const int64_t n = static_cast<int64_t>(total * kRate);
    for (int64_t i = 0; i < n; ++i) b.Add(start + i, sample(static_cast<float>(i) / kRate));
}

}  // namespace

void EPiano(MixBuffer& b, const Note& n) {
    const float f = NoteHz(n.midi), rel = 0.35f;
    Render(b, n.start, n.seconds + rel, [&](float t) {
        const float env = Adsr(t, 0.004f, 0.6f, 0.35f, n.seconds, rel);
        // The modulation depth decays faster than the note, giving a bright attack that mellows:
        // 1.6 at the start, about 0.88 after 0.1 s.
        const float index = 1.6f * std::exp(-t * 6.0f);
        const float mod = index * std::sin(kTwoPi * f * 2.0f * t);
        return n.gain * env * std::sin(kTwoPi * f * t + mod);
    });
}

void Marimba(MixBuffer& b, const Note& n) {
    // The length is fixed, so the note's own seconds have no effect here.
    const float f = NoteHz(n.midi), len = 0.5f;
    Render(b, n.start, len, [&](float t) {
        const float a = std::min(1.0f, t / 0.002f) * std::exp(-t * 9.0f) * (1 - t / len);
        return n.gain * a * (std::sin(kTwoPi * f * t) + 0.35f * std::exp(-t * 40.0f) * std::sin(kTwoPi * f * 4.0f * t));
    });
}

void Bell(MixBuffer& b, const Note& n) {
    // Rings for at least 1.2 s and for twice the written length beyond that: a 0.9 s note lasts
    // 1.8 s.
    const float f = NoteHz(n.midi), len = std::max(1.2f, n.seconds * 2);
    Render(b, n.start, len, [&](float t) {
        const float fade = std::min(1.0f, t / 0.002f) * (1 - t / len);
        // The upper partials are not whole multiples of the pitch, which makes the tone metallic,
        // and they die away sooner the higher they lie.
        const float s = std::exp(-t * 3.0f) * std::sin(kTwoPi * f * t) +
                        0.5f * std::exp(-t * 5.0f) * std::sin(kTwoPi * f * 2.76f * t) +
                        0.25f * std::exp(-t * 9.0f) * std::sin(kTwoPi * f * 5.4f * t);
        return n.gain * fade * s;
    });
}

void Pad(MixBuffer& b, const Note& n, float cutoffHz) {
    const float f = NoteHz(n.midi), rel = 1.2f;
    Svf lp;
    lp.Set(cutoffHz, 0.8f);
    const double dt = 1.0 / kRate;
    // Starting a third of a cycle apart keeps the three saws from peaking together on the first
    // samples.
    double p1 = 0, p2 = 0.33, p3 = 0.66;
    Render(b, n.start, n.seconds + rel, [&](float t) {
        // Slight detuning makes the saws drift against each other: for 440 Hz they run at 438.68,
        // 440 and 441.76 Hz.
        p1 += f * 0.997 * dt;
        p2 += f * dt;
        p3 += f * 1.004 * dt;
        const double step = f * dt;
        const float raw = (Osc(Wave::Saw, p1, step) + Osc(Wave::Saw, p2, step) + Osc(Wave::Saw, p3, step)) / 3;
        return n.gain * Adsr(t, 0.6f, 0.5f, 0.8f, n.seconds, rel) * lp.Process(raw);
    });
}

void Bass(MixBuffer& b, const Note& n) {
    const float f = NoteHz(n.midi), rel = 0.08f;
    double p = 0;
    Render(b, n.start, n.seconds + rel, [&](float t) {
        p += f / kRate;
        const float env = Adsr(t, 0.006f, 0.2f, 0.7f, n.seconds, rel);
        return n.gain * env * (0.8f * Osc(Wave::Sine, p) + 0.2f * Osc(Wave::Triangle, p));
    });
}

void Lead(MixBuffer& b, const Note& n) {
    const float f = NoteHz(n.midi), rel = 0.12f;
    Svf lp;
    lp.Set(f * 4.0f, 1.0f);
    double p = 0;
    Render(b, n.start, n.seconds + rel, [&](float t) {
        // The vibrato grows in over the first third of a second, so the attack stays on pitch.
        const float vib = 1.0f + 0.006f * std::min(1.0f, t * 3) * std::sin(kTwoPi * 5.5f * t);
        p += f * vib / kRate;
        return n.gain * Adsr(t, 0.01f, 0.15f, 0.6f, n.seconds, rel) * lp.Process(Osc(Wave::Square, p, f / kRate));
    });
}

void Whistle(MixBuffer& b, const Note& n, Noise& noise) {
    const float f = NoteHz(n.midi), rel = 0.1f;
    double p = 0;
    Svf bp;
    bp.Set(f, 6.0f);
    Render(b, n.start, n.seconds + rel, [&](float t) {
        const float vib = 1.0f + 0.008f * std::min(1.0f, t * 2) * std::sin(kTwoPi * 6.0f * t);
        p += f * vib / kRate;
        // Called to advance the filter; the breath noise is read from band() below, centred on the
        // note's pitch.
        bp.Process(noise.Next());
        const float env = Adsr(t, 0.03f, 0.1f, 0.8f, n.seconds, rel);
        return n.gain * env * (Osc(Wave::Sine, p) + 0.15f * bp.band());
    });
}

void Kick(MixBuffer& b, int64_t start, float gain) {
    double p = 0;
    Render(b, start, 0.3f, [&](float t) {
        // The pitch drops from 150 Hz towards 50 Hz, and is already near 55 Hz after 0.1 s.
        p += (50.0 + 100.0 * std::exp(-t * 30.0f)) / kRate;
        return gain * std::min(1.0f, t / 0.002f) * std::exp(-t * 12.0f) * (1 - t / 0.3f) * Osc(Wave::Sine, p);
    });
}

void Hat(MixBuffer& b, int64_t start, float gain, Noise& noise) {
    Svf hp;
    hp.Set(7000, 1.0f);
    Render(b, start, 0.04f, [&](float t) {
        hp.Process(noise.Next());
        return gain * std::min(1.0f, t / 0.001f) * (1 - t / 0.04f) * (1 - t / 0.04f) * hp.high();
    });
}

void Snare(MixBuffer& b, int64_t start, float gain, Noise& noise) {
    Svf bp;
    bp.Set(1800, 1.2f);
    Render(b, start, 0.18f, [&](float t) {
        bp.Process(noise.Next());
        const float env = std::min(1.0f, t / 0.001f) * std::exp(-t * 22.0f) * (1 - t / 0.18f);
        // The filtered noise gives the rattle and the 190 Hz sine the drum's body, both under one
        // envelope.
        return gain * env * (bp.band() + 0.4f * std::sin(kTwoPi * 190.0f * t));
    });
}

void Shaker(MixBuffer& b, int64_t start, float gain, Noise& noise) {
    Svf bp;
    bp.Set(5000, 2.0f);
    Render(b, start, 0.07f, [&](float t) {
        bp.Process(noise.Next());
        // Squared below, this half sine swells and fades smoothly with its peak at 35 ms, instead
        // of striking at the start like the other drums.
        const float env = std::sin(3.14159265f * t / 0.07f);
        return gain * env * env * bp.band();
    });
}

}  // namespace soundgen
