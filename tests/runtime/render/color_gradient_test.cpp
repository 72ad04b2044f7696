#include <gtest/gtest.h>

#include "runtime/render/color_gradient.hpp"

namespace rt::test {
namespace {

TEST(ColorGradient, BlendsBetweenKeysAndHoldsTheEndsBeyondThem) {
    ColorGradient g;
    g.colorKeys = {{Color{0, 0, 1, 0.2f}, 1.0f}, {Color{1, 0, 0, 0.2f}, 0.0f}};  // out of order on purpose
    g.alphaKeys = {{1.0f, 0.5f}, {0.0f, 1.0f}};
    struct Case {
        float t;
        Color want;
    };
    for (const Case& c :
         {Case{-1, {1, 0, 0, 1}}, Case{0, {1, 0, 0, 1}}, Case{0.25f, {0.75f, 0, 0.25f, 1}},
          Case{0.75f, {0.25f, 0, 0.75f, 0.5f}}, Case{1, {0, 0, 1, 0}}, Case{3, {0, 0, 1, 0}}}) {
        SCOPED_TRACE(c.t);
        const Color got = g.Evaluate(c.t);
        EXPECT_NEAR(got.r, c.want.r, 1e-5f);
        EXPECT_NEAR(got.g, c.want.g, 1e-5f);
        EXPECT_NEAR(got.b, c.want.b, 1e-5f);
        EXPECT_NEAR(got.a, c.want.a, 1e-5f) << "the colour keys' own alpha is never used";
    }
    EXPECT_EQ(ColorGradient{}.Evaluate(0.5f).a, 1.0f) << "no keys: opaque white";
    EXPECT_EQ(ColorGradient{}.Evaluate(0.5f).g, 1.0f);
}

}  // namespace
}  // namespace rt::test
