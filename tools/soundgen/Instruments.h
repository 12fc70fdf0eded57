// The instruments of the generated music and effects. Each renders one note into a
// mix buffer from a start sample, with its own envelope that begins and ends at
// silence, so notes never click and wrapped notes keep a loop seamless.
#pragma once

#include <cstdint>

#include "Synth.h"

namespace soundgen {

/// A note: where it starts (sample), its pitch (MIDI), how long it is held (seconds), its gain.
struct Note {
    int64_t start = 0;
    float midi = 60;
    float seconds = 0.25f;
    float gain = 0.5f;
};

/// Two-operator FM electric piano: a soft bell-like attack that mellows.
void EPiano(MixBuffer& b, const Note& n);
/// Wooden mallet: a sine with a quickly fading fourth partial.
void Marimba(MixBuffer& b, const Note& n);
/// Inharmonic bell: long ringing partials.
void Bell(MixBuffer& b, const Note& n);
/// Warm pad: three detuned saws through a low-pass, slow attack and release.
void Pad(MixBuffer& b, const Note& n, float cutoffHz);
/// Round bass: sine with a little triangle.
void Bass(MixBuffer& b, const Note& n);
/// Square lead through a low-pass with a delayed vibrato.
void Lead(MixBuffer& b, const Note& n);
/// Whistle: sine with vibrato and a breath of noise.
void Whistle(MixBuffer& b, const Note& n, Noise& noise);
/// Kick drum: a sine swept down from 150 to 50 Hz.
void Kick(MixBuffer& b, int64_t start, float gain);
/// Closed hat: high-passed noise, 40 ms.
void Hat(MixBuffer& b, int64_t start, float gain, Noise& noise);
/// Snare: band-passed noise over a short tone.
void Snare(MixBuffer& b, int64_t start, float gain, Noise& noise);
/// Shaker: soft band-passed noise with a slow rise.
void Shaker(MixBuffer& b, int64_t start, float gain, Noise& noise);

}  // namespace soundgen
