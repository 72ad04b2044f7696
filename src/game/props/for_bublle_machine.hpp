#pragma once
// ForBublleMachine: a bubble machine whose bubbles take the colour of what touches it. When a collider
// tagged "Blue", "Red", "Purple" or "Green" enters its trigger, the bubbles' start colour becomes the
// matching colour: bubbles blown from then on take it, those already out keep theirs. Any other tag
// changes nothing.
//
// Whom it talks to: the trigger notifications of its own collider, and its ParticleEmitter. Without
// bubbles a touch changes nothing and it says so once.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "runtime/core/math.hpp"
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace rt {
class ParticleEmitter;
}

namespace game {

class ForBublleMachine : public rt::Behaviour {
    RT_COMPONENT(ForBublleMachine)

  public:
    ForBublleMachine() = default;

    rt::Handle<rt::ParticleEmitter> myBubbles;
    rt::Color BlueColor;
    rt::Color RedColor;
    rt::Color PurpleColor;
    rt::Color GreenColor;

    void OnTriggerEnter(rt::Collider& other) override;

    /// The tag whose colour the bubbles have now ("" before any).
    const std::string& ColourTag() const { return colourTag_; }
    /// What --dump shows of it (see PropsDump).
    nlohmann::json DumpState() const;

    static void Describe(rt::KindBuilder<ForBublleMachine>& k);

  private:
    std::string colourTag_;
    bool warnedNoBubbles_ = false;
};

}  // namespace game
