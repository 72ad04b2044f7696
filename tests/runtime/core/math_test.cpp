#include <gtest/gtest.h>

#include <cmath>

#include "runtime/core/math.hpp"

namespace rt::test {
namespace {

float ZOf(Quat q) {
    float z = q.ToEuler().z;
    return z > 180 ? z - 360 : z;
}

// A handle easing towards a heading at "ten times the frame time" a frame: a share of what is left each
// frame, the shortest way round, and never past the heading however long the frame.
TEST(EaseRotationTowards, ClosesTheGivenShareOfTheTurnAndNeverOvershoots) {
    struct Case {
        const char* what;
        float from, to, fraction, want;
    };
    for (const Case& c :
         {Case{"a sixth of the way at 60 frames a second", 0, 90, 10.0f / 60, 15},
          Case{"half way", 0, 90, 0.5f, 45}, Case{"the shortest way round", 170, -170, 0.5f, 180},
          Case{"a long frame lands on the target", 0, 90, 10.0f / 3, 90},
          Case{"exactly the whole way", 0, 90, 1, 90}, Case{"no time, no turn", 30, 90, 0, 30},
          Case{"a backwards clock does not turn", 30, 90, -0.5f, 30}}) {
        SCOPED_TRACE(c.what);
        const Quat q = EaseRotationTowards(RotationAboutZ(c.from), RotationAboutZ(c.to), c.fraction);
        const float got = ZOf(q);
        EXPECT_NEAR(std::fabs(got - c.want) > 180 ? 360 - std::fabs(got - c.want) : got - c.want, 0, 1e-3f);
    }
    // Slerp on its own would swing a long frame's turn far beyond the heading.
    EXPECT_GT(std::fabs(ZOf(Slerp(RotationAboutZ(0), RotationAboutZ(90), 10.0f / 3)) - 90), 100);
}

}  // namespace
}  // namespace rt::test
