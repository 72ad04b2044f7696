#include "game/characters/handling_bed_issue.hpp"

#include "runtime/physics/box_collider.hpp"
#include "runtime/scene/node.hpp"

namespace game {

void HandlingBedIssue::Start() {
    hasChild = false;
}

void HandlingBedIssue::Update() {
    rt::Node* watched = myChild.Get();
    if (!watched) return;
    const bool holds = watched->ChildCount() > 0;
    if (holds == hasChild) return;
    hasChild = holds;
    if (auto* box = GetNode().GetComponent<rt::BoxCollider>()) box->SetEnabled(!holds);
}

void HandlingBedIssue::Describe(rt::KindBuilder<HandlingBedIssue>& k) {
    k.Field("myChild", &HandlingBedIssue::myChild).Field("hasChild", &HandlingBedIssue::hasChild);
}

}  // namespace game
