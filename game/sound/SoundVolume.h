// The player's sound volumes as one record (0..1 each). Mute is kept for the
// record's shape; nothing reads it.
#pragma once

namespace game {

struct SoundVolume {
    float BGM = 0.5f;    ///< music, 0..1
    float Voice = 0.5f;  ///< voice, 0..1
    float SE = 0.5f;     ///< effects, 0..1
    bool Mute = false;

    /// Back to the defaults.
    void Init() { *this = SoundVolume{}; }
};

}  // namespace game
