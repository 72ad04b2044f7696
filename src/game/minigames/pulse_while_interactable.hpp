#pragma once
// PulseWhileInteractable: a button that has become usable grows and shrinks gently until it is used or
// put out of use again: the picture-only way of saying "tap me now" (the log button once the broken
// logs are gone, the screw button once the nails are in). It watches the UiButton on its object.
//
// Talks to: the UiButton beside it, its node's scale.
#include "runtime/core/math.hpp"
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"
#include "runtime/tween/tween.hpp"

namespace game {

class PulseWhileInteractable : public rt::Behaviour {
    RT_COMPONENT(PulseWhileInteractable)

  public:
    PulseWhileInteractable() = default;
    PulseWhileInteractable(const PulseWhileInteractable& other)
        : rt::Behaviour(other), grow(other.grow), period(other.period) {}

    /// How much bigger the button gets at the top of a pulse (0.12: 12 %).
    float grow = 0.12f;
    /// Seconds of one grow-and-shrink.
    float period = 0.9f;

    bool Pulsing() const { return pulse_.IsActive(); }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    static void Describe(rt::KindBuilder<PulseWhileInteractable>& k);

  private:
    void Stop();

    rt::Vec3 rest_{1, 1, 1};
    rt::Tween pulse_;
};

}  // namespace game
