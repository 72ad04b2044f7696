#pragma once
// ColorGradient: a colour that changes along a line (or over any 0..1 span), given as colour keys and
// alpha keys kept apart, as artists set them: the colour keys give red, green and blue (their alpha is
// not used), the alpha keys the opacity. Between two keys the value is blended linearly; before the
// first key and after the last it holds the nearest key's value. No colour keys reads as white, no
// alpha keys as opaque.
#include <vector>

#include "runtime/core/math.hpp"

namespace rt {

struct ColorGradient {
    struct ColorKey {
        Color color;
        float time = 0;
    };
    struct AlphaKey {
        float alpha = 1;
        float time = 0;
    };
    /// In any order; Evaluate sorts nothing and looks at every key, so keep them few.
    std::vector<ColorKey> colorKeys;
    std::vector<AlphaKey> alphaKeys;

    bool Empty() const { return colorKeys.empty() && alphaKeys.empty(); }
    /// The colour and alpha at `t` (0 at the start of the span, 1 at its end).
    Color Evaluate(float t) const;
    /// One colour all along, opaque: two colour keys of `color` and two alpha keys of 1, at 0 and 1.
    static ColorGradient Solid(Color color);
};

}  // namespace rt
