#include "game/characters/cloth_attacher_objects.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "game/characters/character_manager.hpp"
#include "game/interaction/placing_object_data.hpp"
#include "runtime/anim/animation_clip.hpp"
#include "runtime/anim/animator.hpp"
#include "runtime/audio/audio_source.hpp"
#include "runtime/core/log.hpp"
#include "runtime/physics/box_collider.hpp"
#include "runtime/physics/physics_world.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/scene/world.hpp"
#include "runtime/tween/tween.hpp"

namespace game {

namespace {
constexpr float kGroundRadius = 0.1f;
constexpr float kSnapTime = Interactable::kSnapSeconds;
constexpr float kFallTime = Interactable::kFallSeconds;
constexpr float kGrowBackTime = 1.0f;
const rt::Vec2 kDown{0, -3};
}  // namespace

ClothAttacherObjects::ClothAttacherObjects(const ClothAttacherObjects& other)
    : Interactable(other),
      myFoldedArea(other.myFoldedArea),
      arrayOfFoldedTextures(other.arrayOfFoldedTextures),
      arrayofUnFoldedTexture(other.arrayofUnFoldedTexture),
      currentIndexHolding(other.currentIndexHolding),
      targetObjectTag(other.targetObjectTag),
      mySpriteRenderer(other.mySpriteRenderer) {}

void ClothAttacherObjects::Start() {
    mySpriteRenderer = GetNode().GetComponent<rt::SpriteRenderer>();
    // The scene may give the item any garment's picture to start with: its box fits that one (before
    // the start's depth sorting looks at the box).
    FitCollider();
    Interactable::Start();
}

// ---------------------------------------------------------------------------------------------------
// Pictures

void ClothAttacherObjects::FitCollider() {
    auto* box = GetNode().GetComponent<rt::BoxCollider>();
    rt::SpriteRenderer* sprite = mySpriteRenderer.Get();
    if (!sprite) sprite = GetNode().GetComponent<rt::SpriteRenderer>();
    if (!box || !sprite || !sprite->picture) return;
    const rt::Vec2 size = sprite->LocalSize();
    if (size.x <= 0 || size.y <= 0) return;
    box->SetSize(size);
    box->SetOffset(rt::Vec2{(0.5f - sprite->pivot.x) * size.x, (0.5f - sprite->pivot.y) * size.y});
}

void ClothAttacherObjects::ShowPicture(const std::vector<std::shared_ptr<rt::Picture>>& pictures) {
    rt::SpriteRenderer* sprite = mySpriteRenderer.Get();
    if (!sprite) sprite = GetNode().GetComponent<rt::SpriteRenderer>();
    if (!sprite) return;
    if (currentIndexHolding < 0 || currentIndexHolding >= static_cast<int>(pictures.size()) ||
        !pictures[static_cast<size_t>(currentIndexHolding)]) {
        rt::Log::Warning(Component::Describe() + ": no picture for garment " +
                         std::to_string(currentIndexHolding) + "; it keeps the one it shows");
        return;
    }
    sprite->picture = pictures[static_cast<size_t>(currentIndexHolding)];
    FitCollider();
}

void ClothAttacherObjects::Fold() {
    ShowPicture(arrayOfFoldedTextures);
}

void ClothAttacherObjects::ShowGarment(int index, bool folded) {
    currentIndexHolding = index;
    ShowPicture(folded ? arrayOfFoldedTextures : arrayofUnFoldedTexture);
}

void ClothAttacherObjects::RefreshPictureForDrag() {
    ShowPicture(arrayofUnFoldedTexture);
}

void ClothAttacherObjects::RefitColliderAfterReset() {
    FitCollider();
}

void ClothAttacherObjects::FoldIfFoldedArea(const rt::Collider& area) {
    for (auto& folded : myFoldedArea)
        if (folded.Get() == &area) Fold();
}

void ClothAttacherObjects::HideFirstChild() {
    if (rt::Node* first = GetNode().Child(0)) first->SetActive(false);
}

// ---------------------------------------------------------------------------------------------------
// Dressing

bool ClothAttacherObjects::Exchange(CharacterManager& character) {
    const bool dress = GetNode().CompareTag("Dress");
    if (!dress && !GetNode().CompareTag("Shoes")) return true;  // nothing to swap, but it still falls
    int& worn = dress ? character.currentDressNumber : character.currentShoesNumber;
    const int count = static_cast<int>(dress ? character.arrayOfDress.size() : character.arrayOfShoes.size());
    // A character with no known garment, or an item whose garment the character does not have, would
    // end up wearing nothing or the item naming nothing: no swap, the item goes on past them.
    if (worn < 0 || worn >= count || currentIndexHolding < 0 || currentIndexHolding >= count) return false;
    rt::Log::Debug("Changing Clothes");
    std::swap(worn, currentIndexHolding);
    if (dress)
        character.ChangeMyDressTo(worn);
    else
        character.ChangeMyShoesTo(worn);
    return true;
}

// ---------------------------------------------------------------------------------------------------
// The drop

void ClothAttacherObjects::IntoOpenArea(PlacingObjectData& area, const rt::Node* fallOnto) {
    rt::Node& node = GetNode();
    node.SetParent(&area.GetNode());
    node.SetLocalScale(originalScale);
    if (rt::Collider* c = area.myCollider2D.Get()) FoldIfFoldedArea(*c);
    ChangeMySortingOrderAccordingToPlace(area.getSortingOrderToPlace(), "Default");
    ChildOfPAO = true;
    lastInteractedWithObject = &area.GetNode();
    if (!fallOnto) {
        ReleaseDragLock();
        return;
    }
    const rt::Vec3 p = node.Position();
    rt::Handle<ClothAttacherObjects> self(this);
    rt::Tween::Move(node, rt::Vec3{p.x, fallOnto->Position().y, 0}, kFallTime).OnComplete([self] {
        if (ClothAttacherObjects* me = self.Get()) me->ReleaseDragLock();
    });
}

void ClothAttacherObjects::PlayClip(PlacingObjectData& area) {
    if (!area.clipToPlay) return;
    if (area.UseAnimattorOfParent) {
        if (rt::Animator* owner = area.MyParent.Get()) owner->Play(area.clipToPlay->name);
        area.ForOnceTimeCalling = false;
    } else if (rt::Animator* own = OwnAnimator()) {
        own->Play(area.clipToPlay->name);
    }
}

void ClothAttacherObjects::SnapInto(PlacingObjectData& area, int pointIndex, bool atDropPoint) {
    rt::Node& node = GetNode();
    rt::Node& point = *area.arrayOfPoints[static_cast<size_t>(pointIndex)].Get();
    if (atDropPoint)
        PlayARandomPlaceOrItemSound(area.arrayOfObjectPlacedSounds, area.isLoopType,
                                    area.myAudioSource.Get());
    node.SetParent(&point);
    node.SetLocalScale(originalScale);
    if (rt::Collider* c = area.myCollider2D.Get()) FoldIfFoldedArea(*c);
    ChangeMySortingOrderAccordingToPlace(area.getSortingOrderToPlace(), "Default");
    rt::Handle<ClothAttacherObjects> self(this);
    rt::Tween::Move(node, point.Position(), kSnapTime).OnComplete([self] {
        if (ClothAttacherObjects* me = self.Get()) {
            me->ChildOfPAO = true;
            me->ReleaseDragLock();
        }
    });
    if (atDropPoint && area.isTouchedObjectReset) {
        // A place that sends things home: the item shrinks away and the reset puts it back where the
        // scene began. The reset wins: the snap move is stopped first, so nothing of this drop moves
        // or marks the item once it is home.
        rt::Tween::Scale(node, 0.0f, kSnapTime).OnComplete([self] {
            ClothAttacherObjects* me = self.Get();
            if (!me) return;
            rt::Node& n = me->GetNode();
            rt::Tween::KillAll(n);
            me->ResetMe();
            if (!rt::Tween::IsTweening(n)) {
                const rt::Vec3 full = n.LocalScale();
                n.SetLocalScale(rt::Vec3{});
                rt::Tween::Scale(n, full, kGrowBackTime);
            }
        });
    }
    PlayClip(area);
    lastInteractedWithObject = &area.GetNode();
}

void ClothAttacherObjects::InteractedWith() {
    HoldDragLock();
    rt::Node& node = GetNode();
    auto& physics = rt::PhysicsWorld::Of(GetWorld());
    const rt::Vec3 here = node.Position();
    rt::SpriteRenderer* sprite = mySpriteRenderer.Get();
    // A bigger garment reaches a little further around the finger.
    const float r = (sprite ? sprite->Bounds().Size().x : 1.0f) * 0.25f;

    std::vector<rt::Collider*> hits;
    physics.OverlapCircle(here.xy(), r, hits);
    // A garment let go over a person dresses them, even where the floor line they stand on, or a shelf
    // behind them, lies under the finger too: the characters among the colliders are looked at first.
    std::stable_partition(hits.begin(), hits.end(), [this](const rt::Collider* c) {
        return !targetObjectTag.empty() && c->GetNode().CompareTag(targetObjectTag);
    });
    // Areas reach past what they draw so sloppy drops count, and a garment reaches around the finger
    // besides, so a drop may meet two areas at once (the coat stand's two hooks, a shelf's edge by the
    // stand): the spot sideways nearest the finger wins, a free snap point or the middle of an area
    // without points, as it does for every other thing, and not the area that happens to come first.
    // A floor line under the finger counts only when no area takes the garment.
    PlacingObjectData* chosen = nullptr;
    int chosenPoint = -1;  // -1 with an area chosen: an area without points
    float chosenDistance = 0;
    bool onGround = false;
    for (rt::Collider* c : hits) {
        rt::Node& other = c->GetNode();
        if (!targetObjectTag.empty() && other.CompareTag(targetObjectTag)) {
            auto* character = other.GetComponent<CharacterManager>();
            if (!character || !character->willChangeDress || character->isInCharacterBar) continue;
            if (!Exchange(*character)) continue;
            Fold();
            HideFirstChild();
            DetectNearestGround(false);
            return;
        }
        if (auto* area = other.GetComponent<PlacingObjectData>()) {
            for (size_t j = 0; j < arrayOfAreasToCollideWith.size(); ++j) {
                if (arrayOfAreasToCollideWith[j].Get() != c) continue;
                rt::Log::Debug("Object is dragged inside an area");
                int point = -1;
                float distance = 0;
                if (area->arrayOfPoints.empty()) {
                    distance = std::fabs(here.x - area->GetNode().Position().x);
                } else {
                    point = FindNearestAvailableChildPointInArea(static_cast<int>(j));
                    if (point < 0) continue;
                    const rt::Node* p = area->arrayOfPoints[static_cast<size_t>(point)].Get();
                    distance = p == node.Parent() ? -1.0f : std::fabs(here.x - p->Position().x);
                }
                if (!chosen || distance < chosenDistance) {
                    chosen = area;
                    chosenPoint = point;
                    chosenDistance = distance;
                }
                break;
            }
            continue;
        }
        if (other.CompareTag("Ground")) onGround = true;
    }
    if (chosen) {
        if (chosenPoint < 0)
            IntoOpenArea(*chosen, nullptr);
        else
            SnapInto(*chosen, chosenPoint, true);
        return;
    }
    if (onGround) {
        rt::Log::Debug("Ground Detected");
        Fold();
        HideFirstChild();
        ChangeMySortingOrderAccordingToWorld();
        ReleaseDragLock();
        Landed();
        return;
    }

    std::vector<rt::RayHit> below;
    physics.Raycast(here.xy(), kDown, below);
    rt::Log::Debug("Raycast " + std::to_string(below.size()));
    for (const rt::RayHit& hit : below) {
        rt::Collider* c = hit.collider;
        rt::Log::Debug("Overlap " + c->Describe());
        if (auto* area = c->GetNode().GetComponent<PlacingObjectData>()) {
            for (size_t j = 0; j < arrayOfAreasToCollideWith.size(); ++j) {
                if (arrayOfAreasToCollideWith[j].Get() != c) continue;
                rt::Log::Debug("We raycasted and get an area with points or nor..");
                if (area->arrayOfPoints.empty()) {
                    IntoOpenArea(*area, &c->GetNode());
                    return;
                }
                const int point = FindNearestAvailableChildPointInArea(static_cast<int>(j));
                if (point < 0) continue;
                SnapInto(*area, point, false);
                return;
            }
            continue;
        }
        if (c->GetNode().CompareTag("Ground")) {
            DetectNearestGround(false);
            return;
        }
    }
    ResetMe();
}

void ClothAttacherObjects::DetectNearestGround(bool onGround) {
    rt::Node& node = GetNode();
    auto& physics = rt::PhysicsWorld::Of(GetWorld());
    if (onGround) {
        std::vector<rt::Collider*> hits;
        physics.OverlapCircle(node.Position().xy(), kGroundRadius, hits);
        for (rt::Collider* c : hits)
            if (c->GetNode().CompareTag("Ground")) {
                Fold();
                ChangeMySortingOrderAccordingToWorld();
                ReleaseDragLock();
                Landed();
                return;
            }
        DetectNearestGround(false);
        return;
    }
    rt::Node* nearest = NearestGroundBelow();
    Fold();
    if (!nearest) {
        // Nothing to fall onto (a swap above empty space): it stays where it is, folded, in its depth
        // among its neighbours, and the next drag may start.
        ChangeMySortingOrderAccordingToWorld();
        ReleaseDragLock();
        return;
    }
    rt::Handle<ClothAttacherObjects> self(this);
    rt::Tween::MoveY(node, nearest->Position().y, kFallTime).OnComplete([self] {
        if (ClothAttacherObjects* me = self.Get()) {
            me->ChangeMySortingOrderAccordingToWorld();
            me->ReleaseDragLock();
            me->Landed();
        }
    });
}

void ClothAttacherObjects::GoToGround() {
    rt::Log::Debug("ground");
    rt::Node& node = GetNode();
    const rt::Vec3 here = node.Position();
    rt::Node* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (rt::Node* g : GetWorld().FindAllWithTag("Ground"))
        if (const float d = rt::Distance(here, g->Position()); !nearest || d < best) {
            best = d;
            nearest = g;
        }
    Fold();
    HideFirstChild();
    if (!nearest) {
        // A scene without floor lines: it stays where it is.
        ChangeMySortingOrderAccordingToWorld();
        return;
    }
    rt::Handle<ClothAttacherObjects> self(this);
    rt::Tween::MoveY(node, nearest->Position().y, kFallTime).OnComplete([self] {
        if (ClothAttacherObjects* me = self.Get()) me->ChangeMySortingOrderAccordingToWorld();
    });
}

void ClothAttacherObjects::Describe(rt::KindBuilder<ClothAttacherObjects>& k) {
    k.Base<Interactable>()
        .Field("myFoldedArea", &ClothAttacherObjects::myFoldedArea)
        .Field("arrayOfFoldedTextures", &ClothAttacherObjects::arrayOfFoldedTextures)
        .Field("arrayofUnFoldedTexture", &ClothAttacherObjects::arrayofUnFoldedTexture)
        .Field("currentIndexHolding", &ClothAttacherObjects::currentIndexHolding)
        .Field("targetObjectTag", &ClothAttacherObjects::targetObjectTag)
        .Field("mySpriteRenderer", &ClothAttacherObjects::mySpriteRenderer)
        .Method("InteractedWith", &ClothAttacherObjects::InteractedWith)
        .Method("DetectNearestGround", &ClothAttacherObjects::DetectNearestGround)
        .Method("GoToGround", &ClothAttacherObjects::GoToGround);
}

}  // namespace game
