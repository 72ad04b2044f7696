#pragma once
// The game's seeded random source. Same seed, same sequence, on every machine: the distributions are
// written here rather than taken from the standard library, whose results vary between vendors.
#include <cstdint>

namespace rt {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t NextU32();
    /// Uniform integer in [lo, hiExclusive); lo when the range is empty.
    int Range(int lo, int hiExclusive);
    /// Uniform real in [lo, hi], both ends included.
    float Range(float lo, float hi);
    /// Uniform real in [0, 1].
    float Value01();

    /// The process-wide source used by game code (seeded by --seed); StaticsRegistry::ResetAll puts
    /// it back to its first draw.
    static Random& Game();

private:
    uint64_t state_ = 0;
};

}  // namespace rt
