// Easing curves: exact ends, the textbook shapes, and names that scene data can use.
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/tween/easing.hpp"

namespace rt {
namespace {

// These tests pin down the curves behind Easing::Evaluate and the name lookup of Easing::Name and
// Easing::FromName. The table below feeds the two tests that must hold for the whole enum: the end
// values and the name round trip. Two further tests check single curves against known values and
// then check how the in, out and in-out members of a family relate. Easing::Name also labels
// failures, so a broken curve is reported by name.
constexpr Ease kAll[] = {
    Ease::Linear,    Ease::InSine,     Ease::OutSine,     Ease::InOutSine, Ease::InQuad,     Ease::OutQuad,
    Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,    Ease::InOutCubic, Ease::InBack,    Ease::OutBack,
    Ease::InOutBack, Ease::InElastic,  Ease::OutElastic,  Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce,
};
// Adding an enumerator before Count without listing it here stops the build, so a new curve can't
// slip past the loops below. Only the length is compared, not the entries.
static_assert(std::size(kAll) == static_cast<size_t>(Ease::Count));

TEST(EasingTest, EveryCurveStartsAtExactlyZeroAndEndsAtExactlyOne) {
    for (Ease e : kAll) {
        SCOPED_TRACE(Easing::Name(e));
        EXPECT_EQ(Easing::Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(e, 1.0f), 1.0f);
        EXPECT_EQ(Easing::Evaluate(e, -0.5f), 0.0f) << "clamped below";
        EXPECT_EQ(Easing::Evaluate(e, 7.0f), 1.0f) << "clamped above";
        // NaN compares false with everything, so a plain pair of range checks would let it
        // through; the rule here is that it counts as the start.
        EXPECT_EQ(Easing::Evaluate(e, NAN), 0.0f);
        // Just inside the ends the curve is close to them: no jump at either end.
        EXPECT_NEAR(Easing::Evaluate(e, 1e-4f), 0.0f, 0.01f);
        EXPECT_NEAR(Easing::Evaluate(e, 1 - 1e-4f), 1.0f, 0.01f);
    }
}

TEST(EasingTest, MidpointsMatchTheTextbookCurves) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // For example, in-out quad at 0.25 is 2 * 0.0625 = 0.125, and out-bounce at 0.2 is still in
    // its first arc, 7.5625 * 0.04 = 0.3025.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)},   {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InOutSine, 0.25f, (1 - std::sqrt(0.5f)) / 2},
        {Ease::InQuad, 0.5f, 0.25f},                  {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},             {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},                {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InBack, 0.5f, -0.0876975f},            {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.25f, -0.0996818f},
        {Ease::InElastic, 0.5f, -0.015625f},          {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InOutElastic, 0.5f, 0.5f},
        {Ease::OutBounce, 0.5f, 0.765625f},           {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutBounce, 0.2f, 0.3025f},             {Ease::OutBounce, 0.9f, 0.988125f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << Easing::Name(c.ease) << " at " << c.t);
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(EasingTest, OutMirrorsInAndInOutIsPointSymmetric) {
    // Each row is ordered in, out, in-out, and the checks below index it that way.
    const Ease families[][3] = {
        {Ease::InSine, Ease::OutSine, Ease::InOutSine},       {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},    {Ease::InBack, Ease::OutBack, Ease::InOutBack},
        {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic}, {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
    };
    for (auto& f : families) {
        SCOPED_TRACE(Easing::Name(f[0]));
        for (float t : {0.1f, 0.3f, 0.45f, 0.7f, 0.95f}) {
            // For quad at 0.3 the out-curve gives 0.51, which is 1 - 0.7 * 0.7.
            EXPECT_NEAR(Easing::Evaluate(f[1], t), 1 - Easing::Evaluate(f[0], 1 - t), 1e-5f) << "t " << t;
            EXPECT_NEAR(Easing::Evaluate(f[2], t), 1 - Easing::Evaluate(f[2], 1 - t), 1e-5f) << "t " << t;
            // The first half of in-out is the in-curve at double speed and half height (back and elastic
            // in-outs use their own overshoot and period instead).
            const bool ownShape = f[0] == Ease::InBack || f[0] == Ease::InElastic;
            if (t < 0.5f && !ownShape) {
                EXPECT_NEAR(Easing::Evaluate(f[2], t), Easing::Evaluate(f[0], 2 * t) / 2, 1e-5f) << "t " << t;
            }
        }
    }
}

TEST(EasingTest, NamesRoundTrip) {
    for (Ease e : kAll) {
        Ease back = Ease::Linear;
        ASSERT_TRUE(Easing::FromName(Easing::Name(e), back)) << Easing::Name(e);
        EXPECT_EQ(back, e);
    }
    // The start value is neither the default nor the near match, so a failed lookup that wrote
    // anything would show.
    Ease untouched = Ease::OutBounce;
    EXPECT_FALSE(Easing::FromName("outquad", untouched));
    EXPECT_EQ(untouched, Ease::OutBounce);
}

}  // namespace
}  // namespace rt
