/*
 * Turns a track number into finished samples by looking up a row of fixed musical settings and
 * playing it bar by bar into one mix buffer. RenderMusic first draws a two-bar motif, then adds
 * the layers the row asks for, with pitches as semitone offsets from the row's key and times as
 * beats converted to samples. Echo and level scaling run last, over the whole mix. Random choices
 * come from generators seeded by the row, so the result changes when a seed or the order of the
 * draws changes.
 */
#include "Music.h"

#include <array>
#include <cmath>

#include "Instruments.h"

namespace soundgen {

namespace {

enum class Arp { EPiano, Marimba, Bell };
enum class Melody { None, Marimba, Bell, Lead, Whistle };
enum class Drums { None, Shaker, Light, Full };

// The root shifts the whole triad: {9, true} gives tones 9, 12, 16 and 21 semitones above the key.
struct Chord {
    int root;  // semitones above the key
    bool minor;
};

// Rows are filled by position, so a field that is added or moved here must be matched in kStyles.
// Keep bars a multiple of four: the chord cycle and the phrase ending both span four bars and
// would be cut short at the loop point otherwise.
struct Style {
    const char* description;
    float bpm;
    int bars;
    int key;                      // MIDI note of the key's tonic in the bass octave
    std::array<Chord, 4> chords;  // one per bar, repeated
    Arp arp;
    // Must be at least 1, because note times and lengths are divided by it.
    int arpPerBeat;  // arpeggio notes per beat
    Melody melody;
    Drums drums;
    bool pad;
    // Read only when pad is set, so a row without a pad leaves it 0.
    float padCutoff;
    float echo;  // feedback of a dotted-eighth echo; 0 for none
    // Seeds the motif directly; seed + 1 feeds the drums and any whistle melody.
    uint32_t seed;
};

// Chord tones (root, third, fifth, octave) above the key.
std::array<int, 4> Tones(const Chord& c) { return {c.root, c.root + (c.minor ? 3 : 4), c.root + 7, c.root + 12}; }

constexpr std::array<int, 7> kMajorScale = {0, 2, 4, 5, 7, 9, 11};

// Nearest note of the key's major scale at or below `semis`.
int SnapToScale(int semis) {
    // Division rounds toward zero, so negative input is shifted by 11 to round down instead: -1
    // gives octave -1 and within 11, where plain division would give octave 0 and within -1.
    const int octave = (semis >= 0 ? semis / 12 : (semis - 11) / 12);
    const int within = semis - octave * 12;
    int best = 0;
    for (int s : kMajorScale) {
        // The scale ascends, so the last degree that does not exceed the pitch wins: 6 semitones
        // becomes 5.
        if (s <= within) best = s;
    }
    return octave * 12 + best;
}

// The position in this array is the track number passed to RenderMusic, so reordering rows
// reassigns the music.
const std::array<Style, 6> kStyles = {{
    {"courses 1-20: calm C major, 88 BPM, I-vi-IV-V; FM electric-piano arpeggio in eighths, "
     "marimba melody, sine bass, soft shaker",
     88,
     16,
     48,
     {{{0, false}, {9, true}, {5, false}, {7, false}}},
     Arp::EPiano,
     2,
     Melody::Marimba,
     Drums::Shaker,
     false,
     0,
     0,
     11},
    {"courses 21-40: G major, 100 BPM, I-V-vi-IV; marimba arpeggio in eighths, bell melody, "
     "bass, kick and hats",
     100,
     16,
     43,
     {{{0, false}, {7, false}, {9, true}, {5, false}}},
     Arp::Marimba,
     2,
     Melody::Bell,
     Drums::Light,
     true,
     1200,
     0,
     22},
    {"courses 41-60: bright D major, 112 BPM, IV-V-iii-vi; sixteenth bell arpeggio, whistle melody, "
     "bass, full kit",
     112,
     16,
     50,
     {{{5, false}, {7, false}, {4, true}, {9, true}}},
     Arp::Bell,
     4,
     Melody::Whistle,
     Drums::Full,
     true,
     1800,
     0,
     33},
    {"courses 61-80: driving A minor, 120 BPM, vi-IV-I-V (Am-F-C-G); EP arpeggio in sixteenths, "
     "filtered square lead, eighth-note bass, full kit",
     120,
     16,
     48,
     {{{9, true}, {5, false}, {0, false}, {7, false}}},
     Arp::EPiano,
     4,
     Melody::Lead,
     Drums::Full,
     true,
     900,
     0,
     44},
    {"courses 81-100: space, E major-minor colour, 76 BPM, I-bVI-IV-V drift; slow detuned pads, "
     "sparse bell arpeggio and bell melody with long echoes, sub bass, no drums",
     76,
     12,
     40,
     {{{0, true}, {8, false}, {5, false}, {3, false}}},
     Arp::Bell,
     1,
     Melody::Bell,
     Drums::None,
     true,
     700,
     0.45f,
     55},
    {"title: cheerful F major, 96 BPM, I-IV-ii-V; marimba arpeggio, whistle melody, bouncy bass, "
     "light kit",
     96,
     16,
     41,
     {{{0, false}, {5, false}, {2, true}, {7, false}}},
     Arp::Marimba,
     2,
     Melody::Whistle,
     Drums::Light,
     true,
     1400,
     0,
     66},
}};

void ArpNote(Arp a, MixBuffer& b, const Note& n) {
    switch (a) {
        case Arp::EPiano:
            EPiano(b, n);
            break;
        case Arp::Marimba:
            Marimba(b, n);
            break;
        case Arp::Bell:
            Bell(b, n);
            break;
    }
}

void MelodyNote(Melody m, MixBuffer& b, const Note& n, Noise& noise) {
    switch (m) {
        case Melody::None:
            break;
        case Melody::Marimba:
            Marimba(b, n);
            break;
        case Melody::Bell:
            Bell(b, n);
            break;
        case Melody::Lead:
            Lead(b, n);
            break;
        case Melody::Whistle:
            Whistle(b, n, noise);
            break;
    }
}

}  // namespace

// Keeps no state between calls, which lets main render the tracks on parallel threads, each with
// its own info. A track outside the table throws std::out_of_range from at().
std::vector<float> RenderMusic(int track, MusicInfo* info, int repeats) {
    const Style& s = kStyles.at(static_cast<size_t>(track));
    const double beat = 60.0 / s.bpm;
    const double loopSeconds = beat * 4 * s.bars;
    // At 120 BPM, 16 bars last 0.5 * 4 * 16 = 32 s, or 1411200 samples.
    const int loopSamples = static_cast<int>(std::lround(loopSeconds * kRate));
    MixBuffer mix(loopSamples * std::max(repeats, 1), repeats == 0);
    // Each time is rounded from its beat position within the loop rather than by adding up rounded
    // steps, so rounding errors do not build up across bars.
    auto at = [&](double beats) { return static_cast<int64_t>(std::lround(beats * beat * kRate)); };
    Noise motif(s.seed);
    const float beatS = static_cast<float>(beat);

    // A two-bar rhythm (in eighths) and pitch steps chosen once, so the melody repeats
    // as a motif over changing chords.
    std::array<bool, 16> rhythm{};
    std::array<int, 16> steps{};
    for (int i = 0; i < 16; ++i) {
        // The first and fifth eighths of a bar always sound. They skip the random draw, so
        // changing this condition also shifts the values drawn for later steps.
        rhythm[static_cast<size_t>(i)] = (i % 4 == 0) || motif.Uniform() < (s.bpm > 100 ? 0.45f : 0.3f);
        steps[static_cast<size_t>(i)] = static_cast<int>(motif.Uniform() * 4);
    }

    for (int r = 0; r < std::max(repeats, 1); ++r) {
        // Whole repeats are offset by the rounded loop length, so each one places its notes on the
        // same samples relative to its start.
        const int64_t offset = static_cast<int64_t>(r) * loopSamples;
        auto atRep = [&](double beats) { return offset + at(beats); };
        // Every repeat hears the same drums: the noise restarts with the loop.
        Noise noise(s.seed + 1);
        for (int bar = 0; bar < s.bars; ++bar) {
            const Chord& c = s.chords[static_cast<size_t>(bar % 4)];
            const auto tones = Tones(c);
            const double barBeat = bar * 4.0;
            // Harmony: the arpeggio climbs and falls over the chord, two octaves above the bass.
            const int perBar = 4 * s.arpPerBeat;
            // Indexes the chord tones as root, third, fifth, octave, fifth, third. The count
            // restarts each bar, so eight notes play 0 1 2 3 2 1 0 1 and every bar opens on the
            // root.
            static constexpr std::array<int, 6> kOrder = {0, 1, 2, 3, 2, 1};
            for (int i = 0; i < perBar; ++i) {
                const int tone = tones[static_cast<size_t>(kOrder[static_cast<size_t>(i % 6)])];
                // Bell notes last twice their spacing and ring over the next one; the others stop
                // a little short of it.
                const float len = beatS / static_cast<float>(s.arpPerBeat) * (s.arp == Arp::Bell ? 2.0f : 0.9f);
                ArpNote(s.arp, mix,
                        {atRep(barBeat + static_cast<double>(i) / s.arpPerBeat), static_cast<float>(s.key + 24 + tone),
                         len, 0.16f});
            }
            if (s.pad) {
                // Only root, third and fifth are held; the octave is left out.
                for (int t = 0; t < 3; ++t) {
                    Pad(mix,
                        {atRep(barBeat), static_cast<float>(s.key + 12 + tones[static_cast<size_t>(t)]), beatS * 3.6f,
                         0.10f},
                        s.padCutoff);
                }
            }
            // Bass: roots on the beat, with the fifth on the off-beats of the faster tracks.
            const bool eighths = s.bpm >= 110;
            // From 110 BPM up there are eight short notes half a beat apart; slower tracks get two
            // long ones, on the first and third beats.
            for (int i = 0; i < (eighths ? 8 : 2); ++i) {
                const int tone = (eighths && i % 2) ? c.root + 7 : c.root;
                const double b = barBeat + (eighths ? i * 0.5 : i * 2.0);
                Bass(mix, {atRep(b), static_cast<float>(s.key + tone), beatS * (eighths ? 0.4f : 1.8f), 0.32f});
            }
            // Melody on the motif's rhythm, chord tones a register above the arpeggio; the last
            // bar of every four rests on the root so phrases breathe.
            if (s.melody != Melody::None && bar % 4 != 3) {
                for (int i = 0; i < 8; ++i) {
                    // Even bars use motif entries 0 to 7 and odd bars 8 to 15. Since the fourth
                    // bar holds a single root note, a phrase plays first half, second half, first
                    // half.
                    const size_t k = static_cast<size_t>((bar % 2) * 8 + i);
                    if (!rhythm[k]) continue;
                    int pitch = tones[static_cast<size_t>(steps[k])];
                    // Two semitones up, then down to the scale if needed: tone 4 becomes 6 and
                    // snaps to 5, while tone 7 becomes 9 and stays.
                    if (i % 2) pitch = SnapToScale(pitch + 2);  // passing tones off the beat
                    MelodyNote(s.melody, mix,
                               {atRep(barBeat + i * 0.5), static_cast<float>(s.key + 36 + pitch), beatS * 0.45f, 0.22f},
                               noise);
                }
            } else if (s.melody != Melody::None) {
                MelodyNote(s.melody, mix, {atRep(barBeat), static_cast<float>(s.key + 36 + c.root), beatS * 2.5f, 0.2f},
                           noise);
            }
            for (int i = 0; i < 8; ++i) {
                const double b = barBeat + i * 0.5;
                // A whistle melody draws from the same noise generator before this point, so
                // moving the drums ahead of the melody would change the sound of both.
                switch (s.drums) {
                    case Drums::None:
                        break;
                    case Drums::Shaker:
                        Shaker(mix, atRep(b), i % 2 ? 0.05f : 0.08f, noise);
                        break;
                    case Drums::Full:
                        // Full is Light plus a snare on the second and fourth beats, hence the
                        // fall-through to the kick and hat.
                        if (i == 2 || i == 6) Snare(mix, atRep(b), 0.22f, noise);
                        [[fallthrough]];
                    case Drums::Light:
                        if (i == 0 || i == 4) Kick(mix, atRep(b), 0.5f);
                        Hat(mix, atRep(b), i % 2 ? 0.06f : 0.1f, noise);
                        break;
                }
            }
        }
    }
    // Must come before Normalize, as the echoes can raise the peak. At 76 BPM the delay is about
    // 0.59 s, and feedback 0.45 gives taps at 0.45, 0.20, 0.09 and 0.04.
    if (s.echo > 0) mix.Echo(static_cast<float>(beat * 0.75), s.echo, 4);
    mix.Normalize(0.89f);
    // The length covers all repeats, and it is read before the samples are moved out of the mix
    // below.
    if (info) *info = {s.description, static_cast<double>(mix.size()) / kRate};
    return std::move(mix.data());
}

}  // namespace soundgen
