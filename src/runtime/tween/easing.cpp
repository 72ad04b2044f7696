/*
 * Computes easing curves as closed formulas and converts between eases and their names. Evaluate
 * settles the ends and hands the open range between them to Curve, which picks the formula; the
 * bounce family is built from one helper by mirroring and halving. Names are found by enum value,
 * so the name table has to follow the enum's order.
 */
#include "runtime/tween/easing.hpp"

#include <cmath>
#include <iterator>

#include "runtime/core/math.hpp"

namespace rt {
namespace {

// The common closed forms (as on most easing cheat sheets), written for t in (0, 1).
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas of the same steepness, each shifted to its own low point. The divisors make
// neighbours meet at 1: at t = 1/2.75 the first gives 7.5625 / 7.5625 = 1, and the second starts
// from 1, dips to 0.75 at t = 1.5/2.75 and is back at 1 at t = 2/2.75.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float Curve(Ease e, float t) {
    switch (e) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - (-2 * t + 2) * (-2 * t + 2) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: { float u = 1 - t; return 1 - u * u * u; }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            float u = -2 * t + 2;
            return 1 - u * u * u / 2;
        }
        // The negative square term wins early on, which gives the pull back below the start: t =
        // 0.5 yields about -0.088.
        case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack: { float u = t - 1; return 1 + (kBack + 1) * u * u * u + kBack * u * u; }
        case Ease::InOutBack: {
            if (t < 0.5f) return (2 * t) * (2 * t) * ((kBackInOut + 1) * 2 * t - kBackInOut) / 2;
            float u = 2 * t - 2;
            return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
        }
        case Ease::InElastic:
            return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
        case Ease::OutElastic:
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
        case Ease::InOutElastic: {
            constexpr float c = 2 * kPi / 4.5f;
            if (t < 0.5f) return -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2;
            return std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c) / 2 + 1;
        }
        // The out curve turned round in both time and value.
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        // Each half runs a full bounce at double speed and half height, meeting at 0.5. For t =
        // 0.25 this is (1 - OutBounce(0.5)) / 2 = (1 - 0.765625) / 2, about 0.117.
        case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
        case Ease::Count: break;
    }
    // Reached for Count or a value outside the enum, which then behave as Linear.
    return t;
}

constexpr std::string_view kNames[] = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};
// Catches a missing or extra name, but not two names in the wrong order.
static_assert(std::size(kNames) == static_cast<size_t>(Ease::Count));

}  // namespace

float Easing::Evaluate(Ease ease, float t) {
    // The closed forms are only nearly exact at their ends (pow and sin round), so the ends are pinned:
    // a finished tween must sit exactly on its target. NaN reads as the start.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    return Curve(ease, t);
}

std::string_view Easing::Name(Ease ease) {
    auto i = static_cast<size_t>(ease);
    // The range check also covers Count and stray values cast to Ease.
    return i < std::size(kNames) ? kNames[i] : std::string_view("?");
}

bool Easing::FromName(std::string_view name, Ease& out) {
    for (size_t i = 0; i < std::size(kNames); ++i)
        if (kNames[i] == name) {
            out = static_cast<Ease>(i);
            return true;
        }
    return false;
}

}  // namespace rt
