#include "game/garden/collision_for_water.hpp"

#include <algorithm>

#include "game/garden/mud_digging.hpp"
#include "game/garden/water_can.hpp"
#include "runtime/core/log.hpp"
#include "runtime/physics/collider.hpp"
#include "runtime/scene/node.hpp"

namespace game {

namespace {
bool IsMud(const rt::Collider& c) {
    return c.GetNode().CompareTag("MudArea");
}
}  // namespace

void CollisionForWater::OnTriggerEnter(rt::Collider& other) {
    if (!IsMud(other) || !other.GetNode().ActiveInHierarchy()) return;
    if (std::find(under_.begin(), under_.end(), &other) == under_.end()) under_.emplace_back(&other);
    if (isTriggered) return;
    if (WaterCan* can = WC.Get()) can->WaterPlant();
    isTriggered = true;
}

void CollisionForWater::OnTriggerStay(rt::Collider& other) {
    if (!IsMud(other) || !isTriggered) return;
    WaterCan* can = WC.Get();
    // An empty can over the patch pours for a moment before it notices it is dry: no water, no growth.
    if (!can || !can->IsEmpty || can->LowerHeight() <= 0) return;
    if (auto* mud = other.GetNode().GetComponent<MudDigging>()) {
        mud->FlowerGrowing();
    } else if (!warnedNoPatch_) {
        warnedNoPatch_ = true;
        rt::Log::Warning(Component::Describe() + ": '" + other.GetNode().Path() +
                         "' is tagged MudArea but has no MudDigging; it cannot be watered");
    }
}

void CollisionForWater::OnTriggerExit(rt::Collider& other) {
    if (!IsMud(other)) return;
    std::erase_if(under_, [&](const rt::Handle<rt::Collider>& h) { return h.Get() == &other || !h.Get(); });
    if (!isTriggered || !under_.empty()) return;
    if (WaterCan* can = WC.Get()) can->StopWatering();
    isTriggered = false;
}

void CollisionForWater::OnDisable() {
    under_.clear();
    if (!isTriggered) return;
    isTriggered = false;
    if (WaterCan* can = WC.Get()) can->StopWatering();
}

void CollisionForWater::Describe(rt::KindBuilder<CollisionForWater>& k) {
    k.Field("isTriggered", &CollisionForWater::isTriggered).Field("WC", &CollisionForWater::WC);
}

}  // namespace game
