#pragma once
// ForFireArea: a fireplace that lights when wood lies in it and a lighter touches it. Each frame it
// looks for wood (a child on any of its wood places); one frame after finding it the fire can be lit;
// a collider tagged "Lighter" entering its trigger then starts the fire. Lighting uses the wood up in
// the flags only: while the wood stays, it is found again and the fire can be lit again two frames on.
// Nothing here puts the fire out.
//
// Whom it talks to: its wood places (scene nodes), the trigger notifications of its own collider, and
// the fire's ParticleEmitter. The debug log says "right Here" when wood is found, "left Here" when the
// fire can be lit and "Here" when it is lit.
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace rt {
class ParticleEmitter;
}

namespace game {

class ForFireArea : public rt::Behaviour {
    RT_COMPONENT(ForFireArea)

  public:
    ForFireArea() = default;

    /// The places for wood: wood lies in the fireplace while any of them has a child.
    std::vector<rt::Handle<rt::Node>> checkForChild;
    /// Run-time state: wood has been found.
    bool HasWood = false;
    /// Run-time state: the fire can be lit.
    bool CanBurn = false;
    rt::Handle<rt::ParticleEmitter> Fire;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(rt::Collider& other) override;

    /// Wood lies on one of the places now.
    bool WoodInPlace() const;
    /// The fire burns.
    bool IsLit() const;
    /// What --dump shows of it (see PropsDump).
    nlohmann::json DumpState() const;

    static void Describe(rt::KindBuilder<ForFireArea>& k);
};

}  // namespace game
