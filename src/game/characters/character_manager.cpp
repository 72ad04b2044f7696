#include "game/characters/character_manager.hpp"

#include "game/characters/character_bar_controller.hpp"
#include "game/core/item_mover.hpp"
#include "game/interaction/placing_object_data.hpp"
#include "runtime/anim/animation_clip.hpp"
#include "runtime/anim/animator.hpp"
#include "runtime/core/log.hpp"
#include "runtime/physics/collider.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/layers.hpp"
#include "runtime/scene/node.hpp"

// The character itself: its snapshot, its wardrobe, its pose when switched back on, and its reset.

namespace game {

namespace {
// A drag that began at this height or lower began in the character bar, below the background.
constexpr float kBarStartHeight = -5.14f;
}  // namespace

CharacterManager::CharacterManager(const CharacterManager& other)
    : Interactable(other),
      CharacterVoices(other.CharacterVoices),
      isInCharacterBar(other.isInCharacterBar),
      willChangeDress(other.willChangeDress),
      arrayOfDress(other.arrayOfDress),
      arrayOfShoes(other.arrayOfShoes),
      Smile(other.Smile),
      Sad(other.Sad),
      Surprize(other.Surprize),
      Normal(other.Normal),
      AutoGetParts(other.AutoGetParts),
      arrayOfHands(other.arrayOfHands),
      stopRecursion(other.stopRecursion),
      stopAnimationEvent(other.stopAnimationEvent),
      currentDressNumber(other.currentDressNumber),
      currentShoesNumber(other.currentShoesNumber),
      MyClipOnDisable(other.MyClipOnDisable) {}

CharacterBarController* CharacterManager::Bar() {
    return CharacterBarController::instance->Get();
}

void CharacterManager::Awake() {
    // Only the scale: a character's start spot is wherever its first drop puts it, so its local
    // position is not part of its snapshot.
    rt::Node& node = GetNode();
    originalScale = node.LocalScale();
    node.SetLayer(rt::Layers::Index("InteractableObject"));
}

void CharacterManager::OnEnable() {
    if (isInCharacterBar) return;
    // Before any pose was recorded there is nothing to take up again.
    if (MyClipOnDisable.empty()) return;
    if (rt::Animator* animator = OwnAnimator()) animator->Play(MyClipOnDisable);
    rt::Log::Debug("Character " + MyClipOnDisable);
}

void CharacterManager::Start() {
    Interactable::Start();
    if (AutoGetParts) {
        // The node and its active descendants in subtree order; a later node of a name wins.
        std::vector<rt::Node*> stack{&GetNode()};
        while (!stack.empty()) {
            rt::Node* n = stack.back();
            stack.pop_back();
            if (n->Name() == "PlacingObjectForLeftHand")
                arrayOfHands[0] = n;
            else if (n->Name() == "PlacingObjectForRightHand")
                arrayOfHands[1] = n;
            for (size_t i = n->ChildCount(); i-- > 0;)
                if (n->Child(i)->ActiveSelf()) stack.push_back(n->Child(i));
        }
    }
    GetActiveDressNumber();
    GetActiveShoesNumber();
    if (ChildOfPAO && !isInCharacterBar) SettleInStartingPlace();
    if (isAlreadyOnGround) InteractedWith();
}

void CharacterManager::SettleInStartingPlace() {
    // Seated or laid down by the scene itself: drawn in the place's order and taking nothing in its
    // hands, as a drop onto that place would have left it. The hand areas have not started yet, so
    // their colliders are switched off directly.
    rt::Node& node = GetNode();
    rt::Node* point = node.Parent();
    auto* area = point && point->Parent() ? point->Parent()->GetComponent<PlacingObjectData>() : nullptr;
    if (!area) return;
    ChangeMySortingOrderAccordingToPlace(area->getSortingOrderToPlace(), "Default");
    for (PlacingObjectData* inner : node.GetComponentsInChildren<PlacingObjectData>(false))
        if (auto* c = inner->GetNode().GetComponent<rt::Collider>()) c->SetEnabled(false);
    lastInteractedWithObject = &area->GetNode();
}

void CharacterManager::SetMyAnimationName(std::shared_ptr<rt::AnimationClip> anim) {
    if (anim) MyClipOnDisable = anim->name;
}

void CharacterManager::SetMyAnimationNameTo(std::string name) {
    MyClipOnDisable = std::move(name);
}

void CharacterManager::GetActiveDressNumber() {
    for (size_t i = 0; i < arrayOfDress.size(); ++i)
        if (rt::Node* d = arrayOfDress[i].Get(); d && d->ActiveSelf())
            currentDressNumber = static_cast<int>(i);
}

void CharacterManager::GetActiveShoesNumber() {
    for (size_t i = 0; i < arrayOfShoes.size(); ++i)
        if (rt::Node* s = arrayOfShoes[i].Get(); s && s->ActiveSelf())
            currentShoesNumber = static_cast<int>(i);
}

void CharacterManager::ShowOnly(std::vector<rt::Handle<rt::Node>>& items, int index, const char* what,
                                const rt::Component& who) {
    // A number that names no garment would leave the character wearing nothing: keep what it wears.
    if (index < 0 || index >= static_cast<int>(items.size()) || !items[static_cast<size_t>(index)].Get()) {
        rt::Log::Warning(who.Describe() + ": no " + what + " number " + std::to_string(index) + " (it has " +
                         std::to_string(items.size()) + "); it keeps what it wears");
        return;
    }
    for (auto& h : items)
        if (rt::Node* n = h.Get()) n->SetActive(false);
    items[static_cast<size_t>(index)]->SetActive(true);
}

void CharacterManager::ChangeMyDressTo(int index) {
    ShowOnly(arrayOfDress, index, "dress", *this);
}

void CharacterManager::ChangeMyShoesTo(int index) {
    ShowOnly(arrayOfShoes, index, "pair of shoes", *this);
}

Interactable* CharacterManager::HeldItem(int hand) const {
    if (hand < 0 || hand >= static_cast<int>(arrayOfHands.size())) return nullptr;
    rt::Node* h = arrayOfHands[static_cast<size_t>(hand)].Get();
    rt::Node* point = h ? h->Child(0) : nullptr;
    rt::Node* item = point ? point->Child(0) : nullptr;
    return item ? item->GetComponent<Interactable>() : nullptr;
}

void CharacterManager::ResetMyCharacter() {
    rt::Log::Debug("Resetting the Character Position.");
    rt::Node& node = GetNode();
    node.SetRotation(originalRotation);
    CharacterBarController* bar = Bar();
    const rt::Vec3 start = *ItemMover::previousPosition;
    bool redropped = false;

    // Back into the bar when the drag began there and a standing point is free; with the bar full, or
    // no bar in the scene, the character goes back where the drag began like any other.
    int k = -1;
    if (start.y <= kBarStartHeight && bar) k = bar->FindTheNearestChild_WithoutParent(&node);
    if (k >= 0) {
        node.SetParent(bar->arrayOfStandingPoints[static_cast<size_t>(k)].Get());
        node.SetLocalPosition(rt::Vec3{});
        isInCharacterBar = true;
        ChangeMySortingOrderAccordingToPlace(initSortingOrder, "Character_Layer");
    } else {
        node.SetParent(nullptr);
        node.SetPosition(start);
        if (!stopRecursion) {
            stopRecursion = true;
            InteractedWith();
            redropped = true;
        }
        stopRecursion = false;
    }
    if (bar) {
        const float f = bar->CharacterScalingUpFactor;
        node.SetLocalScale(rt::Vec3{f, f, 1});
    } else {
        node.SetLocalScale(originalScale);
    }
    // The drop run again above holds the lock until it settles; otherwise the reset ends here.
    if (!redropped) ReleaseDragLock();
}

void CharacterManager::ChangeHandSorting(int hand, int orderNumber) {
    if (stopAnimationEvent) return;
    stopAnimationEvent = true;
    // What the hand holds goes in front of the whole character (1) or just behind it (anything else):
    // for clips that bring a hand forward or put it behind the back.
    Interactable* item = HeldItem(hand);
    if (!item) return;
    rt::SpriteRenderer* first = GetNode().GetComponentInChildren<rt::SpriteRenderer>(true);
    const std::string layer = first ? first->sortingLayerName : std::string("Default");
    const int span = item->GetHighestSortingOrder() - item->GetLowesetSortingOrder();
    // The character's own orders, leaving the item out (it is one of the character's descendants).
    int lowest = 0, highest = 0;
    bool any = false;
    for (rt::SpriteRenderer* s : GetNode().GetComponentsInChildren<rt::SpriteRenderer>(true)) {
        if (s->GetNode().IsDescendantOf(&item->GetNode()) || &s->GetNode() == &item->GetNode()) continue;
        if (!any || s->sortingOrder < lowest) lowest = s->sortingOrder;
        if (!any || s->sortingOrder > highest) highest = s->sortingOrder;
        any = true;
    }
    item->ChangeMySortingOrderAccordingToGround(orderNumber == 1 ? highest + 1 : lowest - span - 1, layer);
}

void CharacterManager::ChangeLeftHandSorting(int orderNumber) {
    ChangeHandSorting(0, orderNumber);
}

void CharacterManager::ChangeRightHandSorting(int orderNumber) {
    ChangeHandSorting(1, orderNumber);
}

void CharacterManager::ResetMyAnimatorEventValues() {
    stopAnimationEvent = false;
}

void CharacterManager::Describe(rt::KindBuilder<CharacterManager>& k) {
    k.Base<Interactable>()
        .Field("CharacterVoices", &CharacterManager::CharacterVoices)
        .Field("isInCharacterBar", &CharacterManager::isInCharacterBar)
        .Field("willChangeDress", &CharacterManager::willChangeDress)
        .Field("arrayOfDress", &CharacterManager::arrayOfDress)
        .Field("arrayOfShoes", &CharacterManager::arrayOfShoes)
        .Field("Smile", &CharacterManager::Smile)
        .Field("Sad", &CharacterManager::Sad)
        .Field("Surprize", &CharacterManager::Surprize)
        .Field("Normal", &CharacterManager::Normal)
        .Field("AutoGetParts", &CharacterManager::AutoGetParts)
        .Field("arrayOfHands", &CharacterManager::arrayOfHands)
        .Field("stopRecursion", &CharacterManager::stopRecursion)
        .Field("stopAnimationEvent", &CharacterManager::stopAnimationEvent)
        .Field("currentDressNumber", &CharacterManager::currentDressNumber)
        .Field("currentShoesNumber", &CharacterManager::currentShoesNumber)
        .Field("MyClipOnDisable", &CharacterManager::MyClipOnDisable)
        .Method("SetMyAnimationName", &CharacterManager::SetMyAnimationNameTo)
        .Method("GetActiveDressNumber", &CharacterManager::GetActiveDressNumber)
        .Method("GetActiveShoesNumber", &CharacterManager::GetActiveShoesNumber)
        .Method("ChangeMyDressTo", &CharacterManager::ChangeMyDressTo)
        .Method("ChangeMyShoesTo", &CharacterManager::ChangeMyShoesTo)
        .Method("ResetMyCharacter", &CharacterManager::ResetMyCharacter)
        .Method("ChangeLeftHandSorting", &CharacterManager::ChangeLeftHandSorting)
        .Method("ChangeRightHandSorting", &CharacterManager::ChangeRightHandSorting)
        .Method("ResetMyAnimatorEventValues", &CharacterManager::ResetMyAnimatorEventValues)
        .Method("InteractedWith", &CharacterManager::InteractedWith);
}

}  // namespace game
