// A seeded random source with the engine's range conventions. Every run with the
// same seed draws the same numbers on every platform: the generator and the
// mapping to ranges are ours, not the standard library's unspecified distributions.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 0) { SetSeed(seed); }

    /// Restarts the sequence from the given seed.
    void SetSeed(uint64_t seed);
    /// Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    /// Float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    /// Float in [0, 1].
    float Value();
    /// Raw 64 random bits.
    uint64_t Next();

private:
    uint64_t s_[4];
};

}  // namespace engine
