#include "game/characters/carried_pose.hpp"

#include "game/core/item_mover.hpp"
#include "game/interaction/interactable.hpp"
#include "runtime/anim/animator.hpp"
#include "runtime/scene/node.hpp"

namespace game {

void CarriedPose::Update() {
    rt::Node& node = GetNode();
    auto* animator = node.GetComponent<rt::Animator>();
    auto* item = node.GetComponent<Interactable>();
    if (!animator || !item || !item->isAllowToChangeAnimation || carriedState.empty()) return;
    const bool carried = ItemMover::selectedItem->Get() == &node;
    const bool inPose = animator->CurrentState() == carriedState;
    if (carried && !inPose) {
        animator->Play(carriedState);
    } else if (!carried && inPose) {
        if (auto first = animator->FirstClip()) animator->Play(first->name);
    }
}

void CarriedPose::Describe(rt::KindBuilder<CarriedPose>& k) {
    k.Field("carriedState", &CarriedPose::carriedState);
}

}  // namespace game
