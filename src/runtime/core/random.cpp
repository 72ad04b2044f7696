#include "runtime/core/random.hpp"

#include "runtime/core/statics.hpp"

namespace rt {

void Random::Seed(uint64_t seed) { state_ = seed; }

uint32_t Random::NextU32() {
    // splitmix64: tiny, fast, good enough for game choices and reproducible everywhere.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

int Random::Range(int lo, int hiExclusive) {
    if (hiExclusive <= lo) return lo;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hiExclusive) - lo);
    // Multiply-shift keeps the bias far below anything a game can notice.
    uint64_t r = (static_cast<uint64_t>(NextU32()) * span) >> 32;
    return lo + static_cast<int>(r);
}

float Random::Value01() { return static_cast<float>(NextU32()) / 4294967295.0f; }

float Random::Range(float lo, float hi) { return lo + (hi - lo) * Value01(); }

Random& Random::Game() {
    // A class-wide static like any other: a reset gives the first draw again.
    static ClassStatic<Random> game{Random(12345)};
    return *game;
}

}  // namespace rt
