// The sound settings the manager needs from the player's record, as plain values:
// the manager never reads the record itself, so it runs and is tested alone.
#pragma once

namespace game {

class Data;

struct SoundSettings {
    float bgmVolume = 0.5f;  ///< 0..1
    float seVolume = 0.5f;   ///< 0..1
    bool bgmOn = true;
    bool seOn = true;

    /// The stored volumes and switches of the player's record.
    static SoundSettings FromData(const Data& data);
};

}  // namespace game
