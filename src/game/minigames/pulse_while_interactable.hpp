#pragma once
// PulseWhileInteractable: a button that has become usable grows and shrinks gently until it is used or
// put out of use again: the picture-only way of saying "tap me now" (the log button once the broken
// logs are gone, the screw button once the nails are in). It waits while `waitWhile` shows (the plank
// the log button brought is still out: the button is not the next step then). It watches the UiButton
// on its object, and writes its pulses into the hints' record, since it is a hint like them.
//
// Talks to: the UiButton beside it, its node's scale, Hint's record.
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
        : rt::Behaviour(other), grow(other.grow), period(other.period), waitWhile(other.waitWhile) {}

    /// How much bigger the button gets at the top of a pulse (0.12: 12 %).
    float grow = 0.12f;
    /// Seconds of one grow-and-shrink.
    float period = 0.9f;
    /// No pulse while this object shows (optional).
    rt::Handle<rt::Node> waitWhile;

    bool Pulsing() const { return pulsing_; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    static void Describe(rt::KindBuilder<PulseWhileInteractable>& k);

  private:
    void Stop();

    rt::Vec3 rest_{1, 1, 1};
    rt::Tween pulse_;
    bool pulsing_ = false;
};

}  // namespace game
