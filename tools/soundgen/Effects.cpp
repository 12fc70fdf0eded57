/*
 * Synthesises the game's sound effects from small building blocks: gliding tones, noise clicks,
 * damped knocks and runs of instrument notes. A table of recipes, indexed by effect number, gives
 * each effect its description, its length and a function that mixes into a buffer. RenderEffect
 * picks the recipe, runs it with a noise source seeded from the number, then fades and normalises
 * the result. The blocks add to the buffer, so the layers of a recipe may overlap freely.
 */
#include "Effects.h"

#include <cmath>
#include <functional>

#include "Instruments.h"

namespace soundgen {

namespace {

// Converts seconds to a sample index, rounded to the nearest: at 44100 samples a second, 0.45 s is
// sample 19845.
int64_t At(double seconds) { return static_cast<int64_t>(std::lround(seconds * kRate)); }

// A rising or falling blip: a sine gliding between two pitches under a short envelope.
void Blip(MixBuffer& b, double start, float fromHz, float toHz, float seconds, float gain) {
    double p = 0;
    const int64_t s = At(start), n = At(seconds);
    for (int64_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate, u = t / seconds;
        // The phase, counted in cycles, is summed sample by sample because the pitch keeps moving;
        // multiplying the current pitch by t would bend the glide. The second sine below runs at
        // twice this phase and so stays an exact octave above.
        p += (fromHz + (toHz - fromHz) * u) / kRate;
        // A 3 ms rise avoids a click at the start, and the squared fall reaches zero at the end of
        // the blip.
        const float env = std::min(1.0f, t / 0.003f) * (1 - u) * (1 - u);
        b.Add(s + i, gain * env * (Osc(Wave::Sine, p) + 0.2f * Osc(Wave::Sine, 2 * p)));
    }
}

// A click of band-passed noise: the contact sound of a putter or a ball on plastic.
void Click(MixBuffer& b, double start, float hz, float q, float seconds, float gain, Noise& noise) {
    Svf bp;
    bp.Set(hz, q);
    const int64_t s = At(start), n = At(seconds);
    for (int64_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        bp.Process(noise.Next());
        // The exponential alone would still stand at e^-5, about 0.7 percent, when the loop stops;
        // the linear factor takes it down to zero. Knock uses the same shape.
        b.Add(s + i,
              gain * std::min(1.0f, t / 0.0005f) * std::exp(-t * 5.0f / seconds) * (1 - t / seconds) * bp.band());
    }
}

// A damped resonance: a tone that dies quickly (hollow knock).
void Knock(MixBuffer& b, double start, float hz, float seconds, float gain) {
    const int64_t s = At(start), n = At(seconds);
    for (int64_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        b.Add(s + i, gain * std::min(1.0f, t / 0.001f) * std::exp(-t * 5.0f / seconds) * (1 - t / seconds) *
                         std::sin(kTwoPi * hz * t));
    }
}

// Notes start step seconds apart whatever their hold, so long notes ring into the next ones. With
// step 0.1, three notes start at 0, 0.1 and 0.2 s.
void Arpeggio(MixBuffer& b, const std::vector<float>& midi, double step, float hold, float gain, bool bell) {
    for (size_t i = 0; i < midi.size(); ++i) {
        const Note n{At(step * static_cast<double>(i)), midi[i], hold, gain};
        if (bell) {
            Bell(b, n);
        } else {
            EPiano(b, n);
        }
    }
}

void Sparkle(MixBuffer& b, int count, float seconds, Noise& noise) {
    for (int i = 0; i < count; ++i) {
        // Starts fall within the first 60 percent of the span, which leaves room for the bells to
        // ring.
        const double at = noise.Uniform() * seconds * 0.6;
        // Rounding down puts the pitch on a grid of minor thirds above note 88: a draw of 0.5
        // gives floor(2.5) = 2 steps, so note 94.
        const float midi = 88 + std::floor(noise.Uniform() * 5) * 3;
        Bell(b, {At(at), midi, 0.15f, 0.12f + 0.08f * noise.Uniform()});
    }
}

// The description is handed out through EffectInfo, and seconds fixes the buffer length, so
// whatever a recipe plays beyond it is cut.
struct Recipe {
    const char* description;
    float seconds;
    std::function<void(MixBuffer&, Noise&)> make;
};

// The position in this list is the effect number. Inserting or reordering entries renumbers the
// effects and also changes their noise seeds.
const std::vector<Recipe>& Recipes() {
    static const std::vector<Recipe> r = {
        {"button on: sine blip gliding 880 to 1320 Hz with its octave", 0.12f,
         [](MixBuffer& b, Noise&) { Blip(b, 0, 880, 1320, 0.11f, 0.6f); }},
        {"button back: sine blip falling 660 to 440 Hz", 0.15f,
         [](MixBuffer& b, Noise&) { Blip(b, 0, 660, 440, 0.14f, 0.6f); }},
        {"putt: 3 kHz band-passed noise click over a 190 Hz knock", 0.25f,
         [](MixBuffer& b, Noise& n) {
             Click(b, 0, 3000, 1.5f, 0.03f, 0.9f, n);
             Knock(b, 0, 190, 0.12f, 0.6f);
             Knock(b, 0, 760, 0.05f, 0.25f);
         }},
        {"cup in: a drop thunk, then nine rattling noise clicks at shrinking gaps on a 700 Hz "
         "hollow resonance",
         0.9f,
         [](MixBuffer& b, Noise& n) {
             Knock(b, 0, 140, 0.15f, 0.7f);
             double t = 0.08, gap = 0.11;
             // The gap is added before it shrinks, so the clicks fall at 0.08, 0.19, about 0.276 s
             // and so on, the ninth near 0.51 s.
             for (int i = 0; i < 9; ++i, t += gap, gap *= 0.78) {
                 const float g = 0.7f * std::pow(0.82f, static_cast<float>(i));
                 Click(b, t, 2200 + 800 * n.Uniform(), 3.0f, 0.025f, g, n);
                 Knock(b, t, 700 + 60 * n.Uniform(), 0.06f, g * 0.5f);
             }
         }},
        {"out of bounds: two falling square-ish slides (400 to 120 Hz), a sad 'womp womp'", 0.7f,
         [](MixBuffer& b, Noise&) {
             for (int k = 0; k < 2; ++k) {
                 double p = 0;
                 Svf lp;
                 lp.Set(900, 1.0f);
                 // Each slide lasts 0.32 s but the second starts at 0.3 s, so they overlap by 20
                 // ms. Phase and filter are declared inside the loop, so both slides start afresh.
                 const int64_t s = At(k * 0.3), n = At(0.32);
                 for (int64_t i = 0; i < n; ++i) {
                     const float t = static_cast<float>(i) / kRate, u = t / 0.32f;
                     p += (400 - 280 * u) / kRate;
                     const float env = std::min(1.0f, t / 0.01f) * (1 - u);
                     b.Add(s + i, 0.6f * env * lp.Process(Osc(Wave::Square, p, (400 - 280 * u) / kRate)));
                 }
             }
         }},
        {"one star: electric-piano arpeggio C-E-G", 1.0f,
         [](MixBuffer& b, Noise&) {
             Arpeggio(b, {72, 76, 79}, 0.1, 0.3f, 0.4f, false);
         }},
        {"two stars: electric-piano arpeggio C-E-G-C-E", 1.4f,
         [](MixBuffer& b, Noise&) {
             Arpeggio(b, {72, 76, 79, 84, 88}, 0.09, 0.35f, 0.4f, false);
         }},
        {"three stars: fanfare G-C-E-G then a held C major chord with a bell on top", 2.2f,
         [](MixBuffer& b, Noise&) {
             Arpeggio(b, {67, 72, 76, 79}, 0.1, 0.2f, 0.35f, false);
             // The chord enters at 0.45 s, after the last run note has started at 0.3 s but while
             // it still rings.
             for (float m : {72.0f, 76.0f, 79.0f, 84.0f}) EPiano(b, {At(0.45), m, 0.9f, 0.25f});
             Bell(b, {At(0.45), 96, 0.5f, 0.2f});
         }},
        {"game over: slow falling minor line G-Eb-D-C on electric piano over a low C", 1.9f,
         [](MixBuffer& b, Noise&) {
             Arpeggio(b, {67, 63, 62, 60}, 0.28, 0.3f, 0.4f, false);
             // 0.84 s is three steps of 0.28, so the bass lands together with the last note of the
             // line.
             Bass(b, {At(0.84), 36, 0.6f, 0.35f});
         }},
        {"chest open: a creak (noise through a resonant filter sweeping 300 to 1200 Hz) and a "
         "wooden thump",
         0.75f,
         [](MixBuffer& b, Noise& n) {
             Svf f;
             const int64_t len = At(0.45);
             for (int64_t i = 0; i < len; ++i) {
                 const float u = static_cast<float>(i) / static_cast<float>(len);
                 // Retuned on each sample so the sweep has no steps; the filter itself lives
                 // outside the loop.
                 f.Set(300 + 900 * u, 12.0f);
                 // u spans the whole creak, so the noise swells 28 times in 0.45 s, about 62 times
                 // a second, which gives the rasp.
                 f.Process(n.Next() * (0.5f + 0.5f * std::sin(kTwoPi * 28 * u)));
                 b.Add(i, 0.5f * std::sin(3.14159265f * u) * f.band());
             }
             Knock(b, 0.45, 110, 0.25f, 0.8f);
             Click(b, 0.45, 1500, 1.0f, 0.04f, 0.4f, n);
         }},
        {"chest sparkle: fourteen high bells at random in 0.6 s, rising glide underneath", 1.3f,
         [](MixBuffer& b, Noise& n) {
             Sparkle(b, 14, 1.0f, n);
             Blip(b, 0, 1200, 2400, 0.5f, 0.15f);
         }},
        {"clear sparkle 1: six high bells", 1.0f, [](MixBuffer& b, Noise& n) { Sparkle(b, 6, 0.6f, n); }},
        {"clear sparkle 2: twelve high bells", 1.2f, [](MixBuffer& b, Noise& n) { Sparkle(b, 12, 0.8f, n); }},
        {"clear sparkle 3: twenty high bells over a shimmering glide", 1.5f,
         [](MixBuffer& b, Noise& n) {
             Sparkle(b, 20, 1.0f, n);
             Blip(b, 0, 1500, 3000, 0.8f, 0.1f);
         }},
        {"button up (tickets granted): bell arpeggio C-E-G-C rising", 0.9f,
         [](MixBuffer& b, Noise&) {
             Arpeggio(b, {84, 88, 91, 96}, 0.07, 0.12f, 0.3f, true);
         }},
    };
    return r;
}

}  // namespace

// An id outside the table, negative ones included, makes at() throw std::out_of_range. Passing
// null for info skips the description.
std::vector<float> RenderEffect(int id, EffectInfo* info) {
    const Recipe& r = Recipes().at(static_cast<size_t>(id));
    MixBuffer mix(static_cast<int>(std::lround(r.seconds * kRate)), false);
    // A seed per effect keeps the random draws of one recipe from shifting those of another.
    Noise noise(1000u + static_cast<uint32_t>(id));
    r.make(mix, noise);
    // A short fade at the end: tails cut by the effect's length stop without a click.
    const int fade = std::min(mix.size(), kRate / 100);
    // Runs backwards from the end: the last sample is multiplied by 0 and earlier ones by steadily
    // more, over 441 samples or 10 ms at 44.1 kHz.
    for (int i = 0; i < fade; ++i) mix.data()[static_cast<size_t>(mix.size() - 1 - i)] *= static_cast<float>(i) / fade;
    // Comes after the fade so that the peak is measured on the final samples; 0.89 is about -1 dB.
    mix.Normalize(0.89f);
    // Must read the size before the samples are moved out below.
    if (info) *info = {r.description, static_cast<double>(mix.size()) / kRate};
    return std::move(mix.data());
}

}  // namespace soundgen
