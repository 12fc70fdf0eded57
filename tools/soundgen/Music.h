// The six music loops: one per block of twenty courses and one for the title.
// Each is a whole number of bars long and mixed on a wrapping buffer, so its last
// sample leads smoothly into its first.
#pragma once

#include <string>
#include <vector>

namespace soundgen {

struct MusicInfo {
    std::string description;  ///< how it was made, for the build log and the notes
    double seconds = 0;       ///< loop length
};

/// Renders track 0..5 as mono 44.1 kHz floats peaking at -1 dB. With `repeats` > 0 the
/// loop is instead played that many times on a plain (not wrapping) buffer, as a
/// listener would hear it repeat; the loop is seamless when the middle of three
/// repeats equals the wrapped render.
std::vector<float> RenderMusic(int track, MusicInfo* info = nullptr, int repeats = 0);

}  // namespace soundgen
