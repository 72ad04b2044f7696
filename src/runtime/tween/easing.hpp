#pragma once
// Easing curves for tweens: the usual families (sine, quad, cubic, back, elastic, bounce), each in, out
// and in-out, plus linear. Easing maps the elapsed fraction of a tween to the fraction of the way from
// its start value to its end value. The TweenService evaluates it once per tween per frame.
//
// Every curve is exact at its ends, f(0) = 0 and f(1) = 1, so a finished tween lands exactly on its
// target. Back and elastic curves overshoot in between (values below 0 or above 1).
#include <cstdint>
#include <string_view>

namespace rt {

enum class Ease : uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
    Count
};

class Easing {
public:
    /// The eased fraction for `t`; t is clamped to [0, 1] first.
    static float Evaluate(Ease ease, float t);
    /// "OutQuad" for Ease::OutQuad, for log lines and scene data.
    static std::string_view Name(Ease ease);
    /// The ease with this exact name; false (and `out` untouched) when no ease has it.
    static bool FromName(std::string_view name, Ease& out);
};

}  // namespace rt
