#include "game/characters/handling_two_items.hpp"

#include "game/interaction/interactable.hpp"
#include "runtime/physics/box_collider.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/tween/easing.hpp"
#include "runtime/tween/tween.hpp"

namespace game {

namespace {
constexpr float kHomeTime = 0.8f;
}

HandlingTwoItems::HandlingTwoItems(const HandlingTwoItems& other)
    : rt::Behaviour(other),
      isHanded(other.isHanded),
      myCollider(other.myCollider),
      initialPos(other.initialPos),
      initialParent(other.initialParent),
      MySecondBrother(other.MySecondBrother) {}

void HandlingTwoItems::Start() {
    myCollider = GetNode().GetComponent<rt::BoxCollider>();
    initialParent = GetNode().Parent();
    initialPos = GetNode().LocalPosition();
    if (rt::BoxCollider* c = myCollider.Get()) c->SetEnabled(false);
    isHanded = false;
}

void HandlingTwoItems::SetInHands() {
    if (rt::BoxCollider* c = myCollider.Get()) c->SetEnabled(true);
    isHanded = true;
}

void HandlingTwoItems::GoHome() {
    if (rt::BoxCollider* c = myCollider.Get()) c->SetEnabled(false);
    isHanded = false;
    rt::Node& node = GetNode();
    node.SetParent(initialParent.Get());
    rt::Tween::LocalMove(node, initialPos, kHomeTime).SetEase(rt::Ease::Linear);
}

void HandlingTwoItems::BackToInitial() {
    GoHome();
    // The holder may be carried again.
    if (rt::Node* holder = initialParent.Get()) {
        if (auto* item = holder->GetComponent<Interactable>()) {
            item->SetEnabled(true);
            item->isAllowToDrag = true;
        }
        if (auto* box = holder->GetComponent<rt::BoxCollider>()) box->SetEnabled(true);
    }
    if (HandlingTwoItems* brother = MySecondBrother.Get(); brother && brother != this)
        brother->CallFromBrother();
}

void HandlingTwoItems::CallFromBrother() {
    GoHome();
}

int HandlingTwoItems::GetHighestSortingOrder() const {
    auto* own = GetNode().GetComponent<rt::SpriteRenderer>();
    return own ? own->sortingOrder : 0;
}

void HandlingTwoItems::Describe(rt::KindBuilder<HandlingTwoItems>& k) {
    k.Field("isHanded", &HandlingTwoItems::isHanded)
        .Field("myCollider", &HandlingTwoItems::myCollider)
        .Field("initialPos", &HandlingTwoItems::initialPos)
        .Field("initialParent", &HandlingTwoItems::initialParent)
        .Field("MySecondBrother", &HandlingTwoItems::MySecondBrother)
        .Method("SetInHands", &HandlingTwoItems::SetInHands)
        .Method("BackToInitial", &HandlingTwoItems::BackToInitial)
        .Method("CallFromBrother", &HandlingTwoItems::CallFromBrother);
}

}  // namespace game
