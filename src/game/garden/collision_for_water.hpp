#pragma once
// CollisionForWater: the watering can's stream as a trigger that moves with the can. When it comes over
// a mud patch (a collider tagged "MudArea") the can tilts and pours (WaterCan::WaterPlant); while the
// can pours over a patch, the patch's flower grows once per physics step (MudDigging::FlowerGrowing);
// when it leaves, the can stops and tilts back.
//
// The stream may be over two patches at once when they lie close: it keeps pouring until it has left
// the last of them, and waters each one it is over. When the trigger goes out of the scene (disabled,
// its object deactivated or destroyed) it hears no exit any more, so it stops the can itself and
// forgets the patches; brought back, it waters again on the next patch it meets.
#include <vector>

#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace rt {
class Collider;
}

namespace game {

class WaterCan;

class CollisionForWater : public rt::Behaviour {
    RT_COMPONENT(CollisionForWater)

  public:
    CollisionForWater() = default;
    /// A copy keeps its fields; the patches under the stream are the original's to hear about.
    CollisionForWater(const CollisionForWater& other)
        : rt::Behaviour(other), isTriggered(other.isTriggered), WC(other.WC) {}

    /// The can is over a mud patch and has started watering it.
    bool isTriggered = false;
    /// The can this trigger belongs to.
    rt::Handle<WaterCan> WC;

    /// Patches under the stream now.
    size_t PatchesUnder() const { return under_.size(); }

    void OnTriggerEnter(rt::Collider& other) override;
    void OnTriggerStay(rt::Collider& other) override;
    void OnTriggerExit(rt::Collider& other) override;
    void OnDisable() override;

    static void Describe(rt::KindBuilder<CollisionForWater>& k);

  private:
    std::vector<rt::Handle<rt::Collider>> under_;
    bool warnedNoPatch_ = false;
};

}  // namespace game
