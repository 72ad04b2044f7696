#include "game/characters/character_manager.hpp"

#include <array>
#include <vector>

#include "game/interaction/placing_object_data.hpp"
#include "runtime/anim/animation_clip.hpp"
#include "runtime/anim/animator.hpp"
#include "runtime/audio/audio_source.hpp"
#include "runtime/core/log.hpp"
#include "runtime/physics/collider.hpp"
#include "runtime/physics/physics_world.hpp"
#include "runtime/scene/layers.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/tween/tween.hpp"

// The character drop: a released character sits or lies in a place it may enter, stands in an area
// without points or on the floor line under it, falls to the floor line below, or goes back where its
// drag began. Unlike the drop of other things it looks a little further around the drop point (a
// character is big and a child's aim is rough), enters a place even while that place's component is
// switched off, switches its hands off while it sits in a place, and may let go of what it holds.

namespace game {

namespace {

constexpr float kDropRadius = 0.15f;
constexpr float kGroundRadius = 0.1f;
const rt::Vec2 kDown{0, -3};

}  // namespace

namespace {

/// Every placing area on `n` and its active descendants, without building a list: each snap of a
/// character runs this.
template <class F>
void ForEachActiveArea(rt::Node& n, F&& f) {
    if (!n.ActiveSelf()) return;
    for (size_t i = 0; i < n.ComponentCount(); ++i)
        if (auto* area = dynamic_cast<PlacingObjectData*>(n.ComponentAt(i));
            area && !area->IsBeingDestroyed())
            f(*area);
    for (size_t i = 0; i < n.ChildCount(); ++i) ForEachActiveArea(*n.Child(i), f);
}

}  // namespace

void CharacterManager::DisableInnerAreas() {
    ForEachActiveArea(GetNode(), [](PlacingObjectData& area) {
        if (rt::Collider* c = area.myCollider2D.Get()) c->SetEnabled(false);
    });
}

void CharacterManager::LetGoOfHandItems() {
    // Collected first: each item leaves its hand and starts a drop of its own, which holds the drag
    // lock until that item has settled too. A character has two hands, left and right.
    std::array<rt::Handle<Interactable>, 2> items;
    for (int hand = 0; hand < static_cast<int>(items.size()); ++hand)
        if (Interactable* item = HeldItem(hand)) items[static_cast<size_t>(hand)] = item;
    for (auto& h : items) {
        Interactable* item = h.Get();
        if (!item) continue;
        rt::Node& n = item->GetNode();
        n.SetParent(nullptr);
        n.SetLocalScale(item->originalScale);
        n.SetRotation(item->originalRotation);
        item->ChildOfPAO = false;
        item->InteractedWith();
    }
}

void CharacterManager::SnapCharacter(PlacingObjectData& area, int pointIndex) {
    rt::Node& node = GetNode();
    rt::Node& point = *area.arrayOfPoints[static_cast<size_t>(pointIndex)].Get();
    PlayARandomPlaceOrItemSound(area.arrayOfObjectPlacedSounds, area.isLoopType, area.myAudioSource.Get());
    node.SetParent(&point);
    ChildOfPAO = true;
    node.SetLocalScale(originalScale);
    if (!area.SetMeAfterPlacing)
        ChangeMySortingOrderAccordingToPlace(area.getSortingOrderToPlace(), "Default");
    // Seated or lying, the character accepts nothing in its hands.
    DisableInnerAreas();
    if (area.ResetHandItemsOnPlace) LetGoOfHandItems();

    // The seat is kept on the character, so the move's completion captures only the character and
    // is stored without a heap allocation.
    seatArea_ = &area;
    seatPoint_ = &point;
    rt::Handle<CharacterManager> self(this);
    rt::Tween::Move(node, point.Position(), kSnapSeconds).OnComplete([self] {
        CharacterManager* me = self.Get();
        if (!me) return;
        PlacingObjectData* placed = me->seatArea_.Get();
        if (placed && placed->SetMeAfterPlacing)
            me->ChangeMySortingOrderAccordingToPlace(placed->getSortingOrderToPlace(), "Default");
        me->ReleaseDragLock();
        if (placed) placed->PlayObjectPlacedEvent(me->seatPoint_.Get());
    });
    if (area.clipToPlay) {
        if (rt::Animator* animator = OwnAnimator()) animator->Play(area.clipToPlay->name);
        MyClipOnDisable = area.clipToPlay->name;
    }
    lastInteractedWithObject = &area.GetNode();
}

void CharacterManager::StandInOpenArea(PlacingObjectData& area, const rt::Node* fallOnto) {
    rt::Node& node = GetNode();
    node.SetParent(&area.GetNode());
    node.SetLocalScale(originalScale);
    ChangeMySortingOrderAccordingToWorld();
    lastInteractedWithObject = &area.GetNode();
    if (!fallOnto) {
        ReleaseDragLock();
        return;
    }
    // Found below the drop point: it comes down onto the area's height.
    const rt::Vec3 here = node.Position();
    rt::Handle<CharacterManager> self(this);
    rt::Tween::Move(node, rt::Vec3{here.x, fallOnto->Position().y, 0}, kFallSeconds).OnComplete([self] {
        if (CharacterManager* me = self.Get()) me->ReleaseDragLock();
    });
}

void CharacterManager::InteractedWith() {
    HoldDragLock();
    rt::Node& node = GetNode();
    node.SetLayer(rt::Layers::Index("InteractableObject"));
    isInCharacterBar = false;
    if (auto* own = node.GetComponent<PlacingObjectData>()) own->SetEnabled(true);

    // An area that drives this character's animator holds something (an instrument in its hands):
    // it cannot be put anywhere else meanwhile, only onto the floor.
    if (!isAllowToChangeAnimation) {
        DetectNearestGroundForCharacter(true);
        return;
    }

    auto& physics = rt::PhysicsWorld::Of(GetWorld());
    const rt::Vec3 here = node.Position();

    // Phase 1: what lies at the drop point.
    std::vector<rt::Collider*>& hits = DropHits();
    physics.OverlapCircle(here.xy(), kDropRadius, hits);
    rt::Handle<rt::Node> ground;
    for (rt::Collider* c : hits) {
        auto* area = c->GetNode().GetComponent<PlacingObjectData>();
        if (!area) {
            if (c->GetNode().CompareTag("Ground")) ground = &c->GetNode();
            continue;
        }
        for (size_t i = 0; i < arrayOfAreasToCollideWith.size(); ++i) {
            if (arrayOfAreasToCollideWith[i].Get() != c) continue;
            if (area->arrayOfPoints.empty()) {
                StandInOpenArea(*area, nullptr);
                return;
            }
            HoldDragLock();
            int point = FindNearestAvailableChildPointInArea(static_cast<int>(i));
            if (point < 0) continue;
            SnapCharacter(*area, point);
            return;
        }
    }

    // Phase 2: standing on a floor line right where it was let go.
    if (rt::Node* g = ground.Get()) {
        rt::Log::Debug("OnGround");
        node.SetParent(g->Parent());
        ChangeMySortingOrderAccordingToWorld();
        EnableInnerAreas();
        ReleaseDragLock();
        Landed();
        return;
    }

    // Phase 3: what lies below the drop point.
    std::vector<rt::RayHit>& below = DropRays();
    physics.Raycast(here.xy(), kDown, below);  // unlimited, the layers queries see by default
    ground.Reset();
    for (const rt::RayHit& hit : below) {
        rt::Collider* c = hit.collider;
        auto* area = c->GetNode().GetComponent<PlacingObjectData>();
        if (!area) {
            if (c->GetNode().CompareTag("Ground")) {
                rt::Log::Debug("detectedGround " + c->GetNode().Name());
                ground = &c->GetNode();
            }
            continue;
        }
        for (size_t i = 0; i < arrayOfAreasToCollideWith.size(); ++i) {
            if (arrayOfAreasToCollideWith[i].Get() != c) continue;
            if (area->arrayOfPoints.empty()) {
                StandInOpenArea(*area, &c->GetNode());
                return;
            }
            HoldDragLock();
            int point = FindNearestAvailableChildPointInArea(static_cast<int>(i));
            if (point < 0) continue;
            SnapCharacter(*area, point);
            return;
        }
    }

    if (!ground.Get()) {
        ResetMyCharacter();
        return;
    }
    node.SetParent(ground->Parent());
    DetectNearestGroundForCharacter(false);
    EnableInnerAreas();
}

void CharacterManager::DetectNearestGroundForCharacter(bool onGround) {
    rt::Node& node = GetNode();
    auto& physics = rt::PhysicsWorld::Of(GetWorld());
    if (onGround) {
        std::vector<rt::Collider*>& hits = DropHits();
        physics.OverlapCircle(node.Position().xy(), kGroundRadius, hits);
        for (rt::Collider* c : hits) {
            if (!c->GetNode().CompareTag("Ground")) continue;
            node.SetParent(&c->GetNode());
            ChangeMySortingOrderAccordingToWorld();
            ReleaseDragLock();
            Landed();
            return;
        }
        DetectNearestGroundForCharacter(false);
        return;
    }
    rt::Node* nearest = NearestGroundBelow();
    if (!nearest) {
        ResetMyCharacter();
        return;
    }
    EnableInnerAreas();
    rt::Handle<CharacterManager> self(this);
    rt::Handle<rt::Node> floor(nearest);
    rt::Tween::MoveY(node, nearest->Position().y, kFallSeconds).OnComplete([self, floor] {
        CharacterManager* me = self.Get();
        if (!me) return;
        if (rt::Node* f = floor.Get()) me->GetNode().SetParent(f);
        me->ChangeMySortingOrderAccordingToWorld();
        me->ReleaseDragLock();
        me->Landed();
    });
}

}  // namespace game
