#include "runtime/render/color_gradient.hpp"

namespace rt {
namespace {

// The keys on either side of t (the same key twice outside the keys' span), and how far t is between.
template <class Key>
void Bracket(const std::vector<Key>& keys, float t, const Key*& before, const Key*& after) {
    before = after = nullptr;
    for (const Key& k : keys) {
        if (k.time <= t && (!before || k.time >= before->time)) before = &k;
        if (k.time >= t && (!after || k.time < after->time)) after = &k;
    }
    if (!before) before = after;
    if (!after) after = before;
}

template <class Key>
float Between(const Key* before, const Key* after, float t) {
    const float span = after->time - before->time;
    return span > 1e-6f ? (t - before->time) / span : 0.0f;
}

}  // namespace

Color ColorGradient::Evaluate(float t) const {
    Color out = Color::White();
    if (!colorKeys.empty()) {
        const ColorKey *a, *b;
        Bracket(colorKeys, t, a, b);
        const Color c = Lerp(a->color, b->color, Between(a, b, t));
        out.r = c.r;
        out.g = c.g;
        out.b = c.b;
    }
    if (!alphaKeys.empty()) {
        const AlphaKey *a, *b;
        Bracket(alphaKeys, t, a, b);
        out.a = Lerp(a->alpha, b->alpha, Between(a, b, t));
    }
    return out;
}

ColorGradient ColorGradient::Solid(Color color) {
    ColorGradient g;
    g.colorKeys = {{color, 0}, {color, 1}};
    g.alphaKeys = {{1, 0}, {1, 1}};
    return g;
}

}  // namespace rt
