#include "game/interaction/interactable.hpp"

#include <cmath>

#include "game/core/item_mover.hpp"
#include "game/interaction/haptics.hpp"
#include "game/interaction/placing_object_data.hpp"
#include "runtime/anim/animator.hpp"
#include "runtime/audio/audio_source.hpp"
#include "runtime/core/log.hpp"
#include "runtime/physics/collider.hpp"
#include "runtime/physics/physics_world.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/tween/tween.hpp"

// The drop resolution: where a dropped object ends up (a free snap point, an area without points, a
// floor line, or back at its start) and how it gets there.

namespace game {

namespace {

constexpr float kDropRadius = 0.1f;
constexpr float kSnapTime = Interactable::kSnapSeconds;
constexpr float kFallTime = Interactable::kFallSeconds;
// An open-area drop let go within this height of the surface settles in a snap's time; from higher up
// it falls.
constexpr float kSettleReach = 0.7f;
const rt::Vec2 kDown{0, -1};

}  // namespace

void Interactable::EnableInnerAreas() {
    for (PlacingObjectData* area : GetNode().GetComponentsInChildren<PlacingObjectData>(false))
        if (rt::Collider* c = area->myCollider2D.Get()) c->SetEnabled(true);
}

rt::Animator* Interactable::OwnAnimator() const {
    return GetNode().GetComponent<rt::Animator>();
}

void Interactable::PlayState(rt::Animator* animator, const std::shared_ptr<rt::AnimationClip>& clip) {
    if (animator && clip) animator->Play(clip->name);
}

void Interactable::SnapSetup(PlacingObjectData& area, rt::Node& point) {
    PlayARandomPlaceOrItemSound(area.arrayOfObjectPlacedSounds, area.isLoopType, area.myAudioSource.Get());
    Haptics::Snap(GetWorld());
    rt::Node& node = GetNode();
    node.SetParent(&point);
    ChildOfPAO = true;
    node.SetLocalScale(originalScale);
    node.SetLocalRotation(originalRotation);
    if (!area.SetMeAfterPlacing)
        ChangeMySortingOrderAccordingToPlace(area.getSortingOrderToPlace(), "Default");
    EnableInnerAreas();
}

void Interactable::FinishSnap(PlacingObjectData* area, rt::Node* point, bool releaseFirst) {
    if (area && area->SetMeAfterPlacing)
        ChangeMySortingOrderAccordingToPlace(area->getSortingOrderToPlace(), "Default");
    if (releaseFirst) ReleaseDragLock();
    if (area) area->OnObjectPlaced.Raise(point);
    if (!releaseFirst) ReleaseDragLock();
}

void Interactable::PlayAreaClip(PlacingObjectData& area) {
    if (area.UseAnimattorOfParent) {
        rt::Animator* owner = area.MyParent.Get();
        PlayState(owner, area.clipToPlay);
        area.ForOnceTimeCalling = false;
        if (owner)
            if (auto* item = owner->GetNode().GetComponent<Interactable>())
                item->isAllowToChangeAnimation = false;
    } else {
        PlayState(OwnAnimator(), area.clipToPlay);
    }
}

int Interactable::FindNearestAvailableChildPointInArea(int Index) {
    if (Index < 0 || Index >= static_cast<int>(arrayOfAreasToCollideWith.size())) return -1;
    rt::Collider* c = arrayOfAreasToCollideWith[static_cast<size_t>(Index)].Get();
    PlacingObjectData* area = c ? c->GetNode().GetComponent<PlacingObjectData>() : nullptr;
    if (!area || area->arrayOfPoints.empty()) return -1;
    rt::Node& node = GetNode();
    const rt::Vec3 here = node.Position();
    const rt::Node* myParent = node.Parent();
    // Free points score their distance and the object's own point -1, preferred to any other. A point
    // held by another object (whether this one is a root or still parented elsewhere, as an item taken
    // over from a hand) and a point that is gone are never chosen, however far the free ones are.
    float lowest = 0;
    int result = -1;
    for (size_t i = 0; i < area->arrayOfPoints.size(); ++i) {
        const rt::Node* p = area->arrayOfPoints[i].Get();
        if (!p || p->IsBeingDestroyed()) continue;
        float s = 0;
        if (p->ChildCount() == 0)
            s = rt::Distance(here, p->Position());
        else if (p == myParent)
            s = -1.0f;
        else
            continue;
        if (result < 0 || s < lowest) {
            lowest = s;
            result = static_cast<int>(i);
        }
    }
    return result;
}

void Interactable::DropIntoOpenArea(PlacingObjectData& area) {
    rt::Node& node = GetNode();
    node.SetParent(&area.GetNode());
    node.SetLocalScale(originalScale);
    EnableInnerAreas();
    // Things stand on an open area (a tabletop, a bowl) at its own height, whether they were let go
    // above it, a little below it or off its side: the area's trigger reaches further than what is
    // drawn so sloppy drops count, and the object then settles where it is seen to stand. A drop from
    // high above falls; one let go close to the surface only settles. The lock holds until it lands.
    const rt::Vec3 here = node.Position();
    const rt::Vec3 rest = area.RestingSpotFor(here);
    const float time = std::fabs(here.y - rest.y) > kSettleReach ? kFallTime : kSnapTime;
    HoldDragLock();
    rt::Handle<Interactable> self(this);
    rt::Handle<PlacingObjectData> a(&area);
    rt::Tween::Move(node, rest, time).OnComplete([self, a] {
        Interactable* me = self.Get();
        if (!me) return;
        me->ReleaseDragLock();
        me->ChangeMySortingOrderAccordingToWorld();
        me->ChildOfPAO = true;
        if (PlacingObjectData* area = a.Get())
            me->PlayARandomPlaceOrItemSound(area->arrayOfObjectPlacedSounds, area->isLoopType,
                                            area->myAudioSource.Get());
    });
    PlayState(OwnAnimator(), animationToTrigger);
    lastInteractedWithObject = &area.GetNode();
}

rt::Node* Interactable::NearestGroundBelow() {
    const rt::Vec3 here = GetNode().Position();
    std::vector<rt::RayHit>& below = dropRays_;  // kept on the object: a drop allocates nothing
    rt::PhysicsWorld::Of(GetWorld()).Raycast(here.xy(), kDown, below);  // unlimited, default layers
    // The nearest by straight-line distance to the line's own node; the first of equal ones; nothing
    // 100 units away or more.
    float best = kGroundReach;
    rt::Node* nearest = nullptr;
    for (const rt::RayHit& hit : below) {
        rt::Node& g = hit.collider->GetNode();
        if (!g.CompareTag("Ground")) continue;
        if (const float d = rt::Distance(here, g.Position()); d < best) {
            best = d;
            nearest = &g;
        }
    }
    return nearest;
}

void Interactable::Landed() {
    // Every landing answers: the object's own placed sound when it comes to rest on the floor.
    PlayARandomPlaceOrItemSound({}, false, nullptr);
}

void Interactable::SnapOntoPoint(PlacingObjectData& area, int pointIndex, SnapFound found) {
    rt::Node& node = GetNode();
    rt::Node& point = *area.arrayOfPoints[static_cast<size_t>(pointIndex)].Get();
    const bool below = found == SnapFound::BelowDropPoint;
    SnapSetup(area, point);
    rt::Handle<Interactable> self(this);
    snapArea_ = &area;
    snapPoint_ = &point;
    // Found under the finger, the object flies to the point in the world; found by the downward ray
    // it slides to the point's own origin, and frees the lock before the area hears of it.
    rt::Tween move = below ? rt::Tween::LocalMove(node, rt::Vec3{}, kSnapTime)
                           : rt::Tween::Move(node, point.Position(), kSnapTime);
    move.OnComplete([self, below] {
        if (Interactable* me = self.Get()) me->FinishSnap(me->snapArea_.Get(), me->snapPoint_.Get(), below);
    });
    if (area.isTouchedObjectReset) {
        if (below) rt::Log::Debug("Check 2");
        rt::Tween::Scale(node, 0.0f, kSnapTime).OnComplete([self] {
            if (Interactable* me = self.Get()) me->ResetMe();
        });
        if (!below) return;  // it is going home: nothing else happens to it here
    }
    if (area.clipToPlay) {
        PlayAreaClip(area);
    } else if (!below && animationToTrigger && area.Enabled() && isAllowToChangeAnimation) {
        // The area's animation takes the object from exactly on the point, so the snap move stops
        // here. Its completion would never come, and with it the lock's release: run it now.
        rt::Tween::KillAll(node);
        node.SetLocalPosition(rt::Vec3{});
        PlayState(area.GetNode().GetComponent<rt::Animator>(), animationToTrigger);
        if (auto* other = area.GetNode().GetComponent<Interactable>())
            other->isAllowToChangeAnimation = false;
        FinishSnap(&area, &point, false);
    }
    lastInteractedWithObject = &area.GetNode();
}

void Interactable::InteractedWith() {
    HoldDragLock();  // until it settles, also when it is dropped without a finger
    rt::Node& node = GetNode();
    auto& physics = rt::PhysicsWorld::Of(GetWorld());
    const rt::Vec3 here = node.Position();

    // Phase 1: what lies under the drop point. Areas reach past what they draw so sloppy drops count,
    // so a drop may land in several at once (a plate's edge over the bowl's): the one whose spot is
    // sideways nearest the drop wins, a free snap point or the middle of an area without points. A
    // child aims left and right far better than up and down.
    std::vector<rt::Collider*>& hits = dropHits_;
    physics.OverlapCircle(here.xy(), kDropRadius, hits);
    rt::Handle<rt::Node> ground;
    PlacingObjectData* chosen = nullptr;
    int chosenPoint = -1;  // -1 with an area chosen: an area without points
    float chosenDistance = 0;
    auto consider = [&](PlacingObjectData* area, int point, float distance) {
        if (chosen && distance >= chosenDistance) return;
        chosen = area;
        chosenPoint = point;
        chosenDistance = distance;
    };
    for (rt::Collider* c : hits) {
        auto* area = c->GetNode().GetComponent<PlacingObjectData>();
        if (area && area->Enabled()) {
            for (size_t i = 0; i < arrayOfAreasToCollideWith.size(); ++i) {
                if (arrayOfAreasToCollideWith[i].Get() != c) continue;
                if (area->arrayOfPoints.empty()) {
                    consider(area, -1, std::fabs(here.x - area->GetNode().Position().x));
                    break;
                }
                HoldDragLock();
                int point = FindNearestAvailableChildPointInArea(static_cast<int>(i));
                if (point < 0) continue;
                const rt::Node* p = area->arrayOfPoints[static_cast<size_t>(point)].Get();
                consider(area, point, p == node.Parent() ? -1.0f : std::fabs(here.x - p->Position().x));
                break;
            }
        } else if (c->GetNode().CompareTag("Ground")) {
            ground = &c->GetNode();
        }
    }
    if (chosen) {
        if (chosenPoint < 0)
            DropIntoOpenArea(*chosen);
        else
            SnapOntoPoint(*chosen, chosenPoint, SnapFound::AtDropPoint);
        return;
    }

    // Phase 2: no place took it.
    if (!isCheckDownwards) {
        DetectNearestGround(false);
        return;
    }
    if (rt::Node* g = ground.Get()) {
        EnableInnerAreas();
        node.SetParent(g->Parent());
        ChangeMySortingOrderAccordingToWorld();
        ReleaseDragLock();
        Landed();
        return;
    }

    // Phase 3: what lies below the drop point.
    std::vector<rt::RayHit>& below = dropRays_;
    physics.Raycast(here.xy(), kDown, below);  // unlimited, the layers queries see by default
    ground.Reset();
    for (const rt::RayHit& hit : below) {
        rt::Collider* c = hit.collider;
        auto* area = c->GetNode().GetComponent<PlacingObjectData>();
        bool listed = false;
        if (area && area->Enabled()) {
            for (size_t i = 0; i < arrayOfAreasToCollideWith.size(); ++i) {
                if (arrayOfAreasToCollideWith[i].Get() != c) continue;
                listed = true;
                if (area->arrayOfPoints.empty()) {
                    DropIntoOpenArea(*area);
                    return;
                }
                HoldDragLock();
                int point = FindNearestAvailableChildPointInArea(static_cast<int>(i));
                if (point < 0) continue;
                SnapOntoPoint(*area, point, SnapFound::BelowDropPoint);
                return;
            }
        }
        if (!listed && c->GetNode().CompareTag("Ground")) {
            EnableInnerAreas();
            ground = &c->GetNode();
        }
    }
    if (rt::Node* g = ground.Get()) {
        node.SetParent(g->Parent());
        DetectNearestGround(false);
        return;
    }
    ResetMe();
}

void Interactable::DetectNearestGround(bool onGround) {
    rt::Node& node = GetNode();
    auto& physics = rt::PhysicsWorld::Of(GetWorld());
    if (onGround) {
        std::vector<rt::Collider*>& hits = dropHits_;
        physics.OverlapCircle(node.Position().xy(), kDropRadius, hits);
        for (rt::Collider* c : hits)
            if (c->GetNode().CompareTag("Ground")) {
                ChangeMySortingOrderAccordingToWorld();
                ReleaseDragLock();
                Landed();
                return;
            }
        DetectNearestGround(false);
        return;
    }
    rt::Node* nearest = NearestGroundBelow();
    if (!nearest) {
        // No floor line to land on: stay where dropped, in its depth among neighbours, and let the
        // next drag start.
        rt::Log::Warning(Component::Describe() +
                         ": no floor line within 100 units below; left where it was dropped");
        EnableInnerAreas();
        ChangeMySortingOrderAccordingToWorld();
        ReleaseDragLock();
        return;
    }
    rt::Handle<Interactable> self(this);
    rt::Tween::MoveY(node, nearest->Position().y, kFallTime).OnComplete([self] {
        if (Interactable* me = self.Get()) {
            me->ReleaseDragLock();
            me->ChangeMySortingOrderAccordingToWorld();
            me->Landed();
        }
    });
}

}  // namespace game
