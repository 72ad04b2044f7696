// The game's seeded random source.
#include "runtime/core/random.hpp"

#include <gtest/gtest.h>

#include "runtime/core/statics.hpp"

namespace rt {
namespace {

// The game's source is a class-wide static: a reset (every test, every fresh run of a scene flow)
// puts it back to its first draw, so what a test sees does not depend on the tests before it.
TEST(Random, TheGamesSourceStartsOverWithTheStatics) {
    StaticsRegistry::ResetAll();
    const uint32_t first = Random::Game().NextU32();
    Random::Game().Seed(99);
    Random::Game().NextU32();
    StaticsRegistry::ResetAll();
    EXPECT_EQ(Random::Game().NextU32(), first);
}

TEST(Random, RangesStayWithinTheirEnds) {
    Random r(7);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.Range(-2, 3);
        EXPECT_GE(v, -2);
        EXPECT_LT(v, 3);
        sawLow = sawLow || v == -2;
        sawHigh = sawHigh || v == 2;
        const float f = r.Range(0.5f, 1.5f);
        EXPECT_GE(f, 0.5f);
        EXPECT_LE(f, 1.5f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(r.Range(4, 4), 4) << "an empty range gives its low end";
}

}  // namespace
}  // namespace rt
