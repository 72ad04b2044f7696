#include "game/interaction/interactable.hpp"

#include <algorithm>
#include <limits>

#include "game/core/item_mover.hpp"
#include "game/core/main_script.hpp"
#include "game/interaction/placing_object_data.hpp"
#include "game/interaction/sound_manager.hpp"
#include "runtime/anim/animator.hpp"
#include "runtime/audio/audio_source.hpp"
#include "runtime/core/log.hpp"
#include "runtime/core/random.hpp"
#include "runtime/physics/box_collider.hpp"
#include "runtime/physics/collider.hpp"
#include "runtime/physics/physics_world.hpp"
#include "runtime/render/camera.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/layers.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/scene/world.hpp"
#include "runtime/tween/tween.hpp"

namespace game {

namespace {

constexpr float kDropRadius = 0.1f;
constexpr float kSnapTime = 0.25f;
constexpr float kFallTime = 0.5f;
constexpr float kTakenScore = 100.0f;
constexpr float kGroundReach = 100.0f;
constexpr float kUnlimited = std::numeric_limits<float>::infinity();
const rt::Vec2 kDown{0, -1};
const rt::Vec2 kUp{0, 1};

void ReleaseDragLock() {
    *ItemMover::stop = false;
}

rt::QueryFilter DefaultFilter() {
    return rt::QueryFilter{rt::Layers::DefaultQueryMask(), true};
}

/// Every sprite renderer on `node` and its descendants, active or not, in subtree order.
template <class F>
void ForEachSprite(const rt::Node& node, F&& f) {
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        rt::Component* c = node.ComponentAt(i);
        if (c->IsBeingDestroyed()) continue;
        if (auto* s = dynamic_cast<rt::SpriteRenderer*>(c)) f(*s);
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) ForEachSprite(*node.Child(i), f);
}

bool HoldsInteractable(const rt::Node& n) {
    return n.GetComponent<Interactable>() != nullptr;
}

}  // namespace

void PlayEffectOnSoundManager(const AudioClipPtr& clip, const rt::Component& who) {
    if (!clip) return;
    if (SoundManager* sm = SoundManager::instance->Get())
        sm->PlayEffect(clip);
    else
        rt::Log::Warning(who.Describe() + ": the scene has no SoundManager; a sound is not played");
}

Interactable::Interactable(const Interactable& other)
    : rt::Behaviour(other),
      arrayOfAreasToCollideWith(other.arrayOfAreasToCollideWith),
      isAllowToDrag(other.isAllowToDrag),
      isCheckDownwards(other.isCheckDownwards),
      isAlreadyOnGround(other.isAlreadyOnGround),
      screenHeightFromCenter(other.screenHeightFromCenter),
      isAllowToChangeAnimation(other.isAllowToChangeAnimation),
      animationToTrigger(other.animationToTrigger),
      isAllowToResetAnimationOnTouch(other.isAllowToResetAnimationOnTouch),
      tappingSound(other.tappingSound),
      arrayOfObjectPlacedSounds(other.arrayOfObjectPlacedSounds),
      isLoopType(other.isLoopType),
      ClipVolume(other.ClipVolume),
      myAudioSource(other.myAudioSource),
      originalScale(other.originalScale),
      originalPosition(other.originalPosition),
      originalRotation(other.originalRotation),
      initParent(other.initParent),
      initSortingOrder(other.initSortingOrder),
      initAllowToDrag(other.initAllowToDrag),
      initChildOfPAO(other.initChildOfPAO),
      initSprite(other.initSprite),
      ChildOfPAO(other.ChildOfPAO),
      HasTwoChilds(other.HasTwoChilds),
      setMySpriteOnReset(other.setMySpriteOnReset),
      lastInteractedWithObject(other.lastInteractedWithObject),
      deleteOnReset(other.deleteOnReset),
      boundsArea(other.boundsArea),
      ObjectToTurnOnTap(other.ObjectToTurnOnTap) {}

Interactable::~Interactable() = default;

// ---------------------------------------------------------------------------------------------------
// Start snapshot

void Interactable::Awake() {
    rt::Node& node = GetNode();
    originalScale = node.LocalScale();
    originalPosition = node.LocalPosition();
    node.SetLayer(rt::Layers::Index("InteractableObject"));
}

void Interactable::Start() {
    rt::Node& node = GetNode();
    rt::Camera* cam = rt::Camera::Main(GetWorld());
    screenHeightFromCenter = cam ? cam->ScreenSize().y * 0.5f : 0.0f;
    initParent = node.Parent();
    initChildOfPAO = ChildOfPAO;
    originalRotation = node.LocalRotation();
    initAllowToDrag = isAllowToDrag;
    if (setMySpriteOnReset)
        if (auto* own = node.GetComponent<rt::SpriteRenderer>()) initSprite = own->picture;
    initSortingOrder = GetLowesetSortingOrder();
    if (auto* first = node.GetComponentInChildren<rt::SpriteRenderer>())
        boundsArea = first->Bounds().Size().x;
    else
        rt::Log::Warning(Component::Describe() + ": no sprite in the object; it cannot be seen or sorted");
    if (isLoopType) {
        auto* source = node.AddComponent<rt::AudioSource>();
        source->playOnAwake = false;
        source->loop = true;
        source->volume = ClipVolume;
        myAudioSource = source;
    }
    if (isAlreadyOnGround) ChangeMySortingOrderAccordingToWorld();
}

// ---------------------------------------------------------------------------------------------------
// Pick-up, release, sounds

void Interactable::StartAction() {
    OnTouchDown.Raise();
}

void Interactable::EndAction() {
    OnTouchEnded.Raise();
}

void Interactable::PlayARandomPlaceOrItemSound(const std::vector<AudioClipPtr>& PODSounds, bool isLoop,
                                               rt::AudioSource* mySource) {
    if (!PODSounds.empty()) {
        const AudioClipPtr& clip =
            PODSounds[static_cast<size_t>(rt::Random::Game().Range(0, static_cast<int>(PODSounds.size())))];
        if (isLoop) {
            if (mySource) {
                mySource->clip = clip;
                mySource->Play();
            }
        } else {
            PlayEffectOnSoundManager(clip, *this);
        }
        return;
    }
    if (arrayOfObjectPlacedSounds.empty()) return;
    if (isLoopType) {
        PlayLoopSound();
        return;
    }
    const auto n = static_cast<int>(arrayOfObjectPlacedSounds.size());
    PlayEffectOnSoundManager(arrayOfObjectPlacedSounds[static_cast<size_t>(rt::Random::Game().Range(0, n))],
                             *this);
}

void Interactable::PlayLoopSound() {
    rt::AudioSource* source = myAudioSource.Get();
    if (!source || arrayOfObjectPlacedSounds.empty()) return;
    const auto n = static_cast<int>(arrayOfObjectPlacedSounds.size());
    source->clip = arrayOfObjectPlacedSounds[static_cast<size_t>(rt::Random::Game().Range(0, n))];
    source->Play();
}

void Interactable::StopLoopSound() {
    if (rt::AudioSource* source = myAudioSource.Get()) {
        source->Stop();
        source->clip = nullptr;
    }
}

// ---------------------------------------------------------------------------------------------------
// Reset

void Interactable::ResetMe() {
    rt::Node& node = GetNode();
    if (deleteOnReset) {
        GetWorld().Destroy(&node);
        ReleaseDragLock();
        return;
    }
    rt::Node* parent = initParent.Get();
    // Counted before the object moves back, so an object still on its own point counts it as taken
    // and is dropped anew there, which snaps it back onto that point.
    bool startTaken = initChildOfPAO && parent && parent->ChildCount() > 0;
    if (startTaken && resetting_) {
        // Dropping anew at the start spot found no place and reset again: the start point is held by
        // another object and no other place is free. Go back under the start parent rather than loop.
        rt::Log::Warning(Component::Describe() + ": its start place '" + parent->Path() +
                         "' is taken and no other place is free; put back on it");
        startTaken = false;
    }

    node.SetParent(parent);
    node.SetLocalScale(originalScale);
    node.SetLocalPosition(originalPosition);
    node.SetRotation(originalRotation);

    std::vector<rt::Handle<Interactable>> inner;
    for (Interactable* it : node.GetComponentsInChildren<Interactable>(false))
        if (it != this) inner.emplace_back(it);
    for (auto& h : inner)
        if (Interactable* it = h.Get()) it->ResetMe();

    isAllowToDrag = initAllowToDrag;
    ChildOfPAO = initChildOfPAO;
    if (setMySpriteOnReset)
        if (auto* own = node.GetComponent<rt::SpriteRenderer>()) own->picture = initSprite;

    if (auto* own = node.GetComponent<rt::Collider>()) own->SetEnabled(true);
    RefitColliderAfterReset();

    if (startTaken) {
        node.SetParent(nullptr);
        ChildOfPAO = false;
        isAllowToDrag = true;
        resetting_ = true;
        InteractedWith();
        resetting_ = false;
    } else if (isAlreadyOnGround) {
        ChangeMySortingOrderAccordingToWorld();
    } else {
        ChangeMySortingOrderAccordingToPlace(initSortingOrder, "Default");
    }
    ReleaseDragLock();
}

// ---------------------------------------------------------------------------------------------------
// Drop resolution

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
    auto score = [&](size_t i) {
        const rt::Node* p = area->arrayOfPoints[i].Get();
        if (!p) return kTakenScore;
        if (p->ChildCount() == 0) return rt::Distance(here, p->Position());
        if (p == myParent) return -1.0f;  // the object's own point beats any other
        // Held by another object, whether this object is a root or still parented elsewhere (an item
        // taken over from a hand): never choose it.
        return kTakenScore;
    };
    float lowest = score(0);
    int result = lowest == kTakenScore ? -1 : 0;
    for (size_t i = 1; i < area->arrayOfPoints.size(); ++i) {
        float s = score(i);
        if (s < lowest) {
            lowest = s;
            result = static_cast<int>(i);
        }
    }
    return result;
}

void Interactable::DropIntoOpenArea(PlacingObjectData& area, const rt::Node* fallOnto) {
    rt::Node& node = GetNode();
    node.SetParent(&area.GetNode());
    node.SetLocalScale(originalScale);
    EnableInnerAreas();
    if (fallOnto) {
        rt::Vec3 p = node.Position();
        rt::Handle<Interactable> self(this);
        rt::Tween::Move(node, rt::Vec3{p.x, fallOnto->Position().y, 0}, kFallTime).OnComplete([self] {
            if (Interactable* me = self.Get()) {
                me->ChangeMySortingOrderAccordingToWorld();
                me->ChildOfPAO = true;
            }
        });
    } else {
        ChangeMySortingOrderAccordingToWorld();
        ChildOfPAO = true;
    }
    PlayState(OwnAnimator(), animationToTrigger);
    ReleaseDragLock();
    lastInteractedWithObject = &area.GetNode();
}

void Interactable::SnapAtDropPoint(PlacingObjectData& area, int pointIndex) {
    rt::Node& node = GetNode();
    rt::Node& point = *area.arrayOfPoints[static_cast<size_t>(pointIndex)].Get();
    SnapSetup(area, point);
    rt::Handle<Interactable> self(this);
    rt::Handle<PlacingObjectData> a(&area);
    rt::Handle<rt::Node> p(&point);
    rt::Tween::Move(node, point.Position(), kSnapTime).OnComplete([self, a, p] {
        if (Interactable* me = self.Get())
            me->FinishSnap(a.Get(), p.Get(), false);
        else
            ReleaseDragLock();
    });
    if (area.isTouchedObjectReset) {
        rt::Tween::Scale(node, 0.0f, kSnapTime).OnComplete([self] {
            if (Interactable* me = self.Get()) me->ResetMe();
        });
        return;
    }
    if (area.clipToPlay) {
        PlayAreaClip(area);
    } else if (animationToTrigger && area.Enabled() && isAllowToChangeAnimation) {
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

void Interactable::SnapFromRay(PlacingObjectData& area, int pointIndex) {
    rt::Node& node = GetNode();
    rt::Node& point = *area.arrayOfPoints[static_cast<size_t>(pointIndex)].Get();
    SnapSetup(area, point);
    rt::Handle<Interactable> self(this);
    rt::Handle<PlacingObjectData> a(&area);
    rt::Handle<rt::Node> p(&point);
    rt::Tween::LocalMove(node, rt::Vec3{}, kSnapTime).OnComplete([self, a, p] {
        if (Interactable* me = self.Get())
            me->FinishSnap(a.Get(), p.Get(), true);
        else
            ReleaseDragLock();
    });
    if (area.isTouchedObjectReset) {
        rt::Log::Info("Check 2");
        rt::Tween::Scale(node, 0.0f, kSnapTime).OnComplete([self] {
            if (Interactable* me = self.Get()) me->ResetMe();
        });
    }
    if (area.clipToPlay) PlayAreaClip(area);
    lastInteractedWithObject = &area.GetNode();
}

void Interactable::InteractedWith() {
    rt::Node& node = GetNode();
    auto& physics = rt::PhysicsWorld::Of(GetWorld());
    const rt::Vec3 here = node.Position();

    // Phase 1: what lies under the drop point.
    std::vector<rt::Collider*> hits;
    physics.OverlapCircle(here.xy(), kDropRadius, hits, DefaultFilter());
    rt::Handle<rt::Node> ground;
    for (rt::Collider* c : hits) {
        auto* area = c->GetNode().GetComponent<PlacingObjectData>();
        if (area && area->Enabled()) {
            for (size_t i = 0; i < arrayOfAreasToCollideWith.size(); ++i) {
                if (arrayOfAreasToCollideWith[i].Get() != c) continue;
                if (area->arrayOfPoints.empty()) {
                    DropIntoOpenArea(*area, nullptr);
                    return;
                }
                *ItemMover::stop = true;
                int point = FindNearestAvailableChildPointInArea(static_cast<int>(i));
                if (point < 0) continue;
                SnapAtDropPoint(*area, point);
                return;
            }
        } else if (c->GetNode().CompareTag("Ground")) {
            ground = &c->GetNode();
        }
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
        return;
    }

    // Phase 3: what lies below the drop point.
    std::vector<rt::RayHit> below;
    physics.Raycast(here.xy(), kDown, below, kUnlimited, DefaultFilter());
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
                    DropIntoOpenArea(*area, &c->GetNode());
                    return;
                }
                *ItemMover::stop = true;
                int point = FindNearestAvailableChildPointInArea(static_cast<int>(i));
                if (point < 0) continue;
                SnapFromRay(*area, point);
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
        std::vector<rt::Collider*> hits;
        physics.OverlapCircle(node.Position().xy(), kDropRadius, hits, DefaultFilter());
        for (rt::Collider* c : hits)
            if (c->GetNode().CompareTag("Ground")) {
                ChangeMySortingOrderAccordingToWorld();
                ReleaseDragLock();
                return;
            }
        DetectNearestGround(false);
        return;
    }
    std::vector<rt::RayHit> below;
    const rt::Vec3 here = node.Position();
    physics.Raycast(here.xy(), kDown, below, kUnlimited, DefaultFilter());
    float best = kGroundReach;
    rt::Node* nearest = nullptr;
    for (const rt::RayHit& hit : below) {
        rt::Node& g = hit.collider->GetNode();
        if (!g.CompareTag("Ground")) continue;
        float d = rt::Distance(here, g.Position());
        if (d < best) {
            best = d;
            nearest = &g;
        }
    }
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
        ReleaseDragLock();
        if (Interactable* me = self.Get()) me->ChangeMySortingOrderAccordingToWorld();
    });
}

// ---------------------------------------------------------------------------------------------------
// Depth sorting

int Interactable::GetLowesetSortingOrder() const {
    bool any = false;
    int lowest = 0;
    ForEachSprite(GetNode(), [&](const rt::SpriteRenderer& s) {
        if (!any || s.sortingOrder < lowest) lowest = s.sortingOrder;
        any = true;
    });
    return lowest;
}

int Interactable::GetHighestSortingOrder() const {
    bool any = false;
    int highest = 0;
    ForEachSprite(GetNode(), [&](const rt::SpriteRenderer& s) {
        if (!any || s.sortingOrder > highest) highest = s.sortingOrder;
        any = true;
    });
    return highest;
}

int Interactable::GetHighestSortingOrderTapping() const {
    bool any = false;
    int value = 0;
    ForEachSprite(GetNode(), [&](const rt::SpriteRenderer& s) {
        if (!any) {
            value = s.sortingOrder;
            any = true;
        }
        // Parts of the object count when visible; nested interactables compete on their own.
        if (!HoldsInteractable(s.GetNode()) && s.color.a > 0 && s.sortingOrder > value)
            value = s.sortingOrder;
    });
    return value;
}

rt::DrawOrder Interactable::TappingDrawOrder() const {
    bool any = false;
    rt::DrawOrder front;
    ForEachSprite(GetNode(), [&](const rt::SpriteRenderer& s) {
        const rt::DrawOrder key = rt::DrawOrderOf(s);
        if (!any) {
            front = key;
            any = true;
        } else if (!HoldsInteractable(s.GetNode()) && s.color.a > 0 && s.IsActiveAndEnabled() &&
                   key > front) {
            front = key;
        }
    });
    return front;
}

void Interactable::ChangeMySortingOrderAccordingToGround(int l, const std::string& sortingOrderLayer) {
    const int a = GetLowesetSortingOrder();
    ForEachSprite(GetNode(), [&](rt::SpriteRenderer& s) {
        s.sortingLayerName = sortingOrderLayer;
        s.sortingOrder = l + (s.sortingOrder - a);
    });
}

void Interactable::ChangeMySortingOrderAccordingToPlace(int l, const std::string& sortingOrderLayer) {
    if (ItemMover::selectedItem->Get() == &GetNode()) return;
    ChangeMySortingOrderAccordingToGround(l, sortingOrderLayer);
    // Everything in one place shares its order; what was put there last lies on top of its neighbours.
    // Subtree order keeps the object's own parts in the order they had among themselves.
    ForEachSprite(GetNode(), [](rt::SpriteRenderer& s) { s.BringToFrontOfTies(); });
}

rt::ClassStatic<Interactable::SortScratch> Interactable::sortScratch_{};

void Interactable::ChangeMySortingOrderAccordingToWorld() {
    rt::Node& self = GetNode();
    const rt::Node* selected = ItemMover::selectedItem->Get();
    auto& physics = rt::PhysicsWorld::Of(GetWorld());
    SortScratch& s = *sortScratch_;

    // Marks of this run: `taken` for members, `refused` for nodes the touching test turned away.
    if (s.pass > 0xfffffff0u) {
        std::fill(s.marks.begin(), s.marks.end(), 0u);
        s.pass = 0;
    }
    s.pass += 2;
    const uint32_t taken = s.pass, refused = s.pass + 1;
    auto markOf = [&s](const rt::Node& n) -> uint32_t& {
        const uint32_t slot = n.Id().index;
        if (slot >= s.marks.size()) s.marks.resize(slot + 1024, 0u);
        return s.marks[slot];
    };

    // The group: this object and every free-standing interactable touching it, directly or through a
    // chain of touching ones, then whatever stands straight above it. No repeats; order is kept.
    s.group.clear();
    s.group.emplace_back(&self, this);
    markOf(self) = taken;
    for (size_t i = 0; i < s.group.size(); ++i) {
        auto* box = s.group[i].first->GetComponent<rt::BoxCollider>();
        if (!box) continue;
        s.touching.clear();
        physics.OverlapCollider(*box, s.touching, rt::QueryFilter{rt::kAllLayers, true});
        for (rt::Collider* c : s.touching) {
            rt::Node* n = &c->GetNode();
            if (n == selected) continue;
            uint32_t& mark = markOf(*n);
            if (mark == taken || mark == refused) continue;
            auto* item = n->GetComponent<Interactable>();
            if (item && !item->ChildOfPAO) {
                mark = taken;
                s.group.emplace_back(n, item);
            } else {
                mark = refused;
            }
        }
    }
    s.above.clear();
    physics.Raycast(self.Position().xy(), kUp, s.above, kUnlimited, DefaultFilter());
    for (const rt::RayHit& hit : s.above) {
        rt::Node* n = &hit.collider->GetNode();
        if (n == selected) continue;
        uint32_t& mark = markOf(*n);
        if (mark == taken) continue;
        if (auto* item = n->GetComponent<Interactable>()) {
            mark = taken;
            s.group.emplace_back(n, item);
        }
    }

    // Highest first. Of equal heights the others keep the order they were found in and this object,
    // the one just put down, comes last: it is drawn in front of whatever stands level with it.
    s.byHeight.clear();
    for (size_t i = 0; i < s.group.size(); ++i) s.byHeight.emplace_back(s.group[i].first->Position().y, i);
    std::stable_sort(s.byHeight.begin(), s.byHeight.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first > b.first;
        return a.second != 0 && b.second == 0;
    });

    MainScript* main = MainScript::instance->Get();
    int order = main ? main->minimumSortingOrderForScene : 0;
    for (const auto& entry : s.byHeight) {
        auto [n, item] = s.group[entry.second];
        if (n == selected || item->ChildOfPAO) continue;
        // Characters go by their own rule: never while they wait in the character bar.
        bool free =
            !n->CompareTag("Character") || (item->HoldsCharacterManager() && !item->IsInCharacterBar());
        if (!free) continue;
        item->ChangeMySortingOrderAccordingToGround(order, "Default");
        order = item->GetHighestSortingOrder() + 1;
    }
}

// ---------------------------------------------------------------------------------------------------

void Interactable::Describe(rt::KindBuilder<Interactable>& k) {
    k.Field("arrayOfAreasToCollideWith", &Interactable::arrayOfAreasToCollideWith)
        .Field("isAllowToDrag", &Interactable::isAllowToDrag)
        .Field("isCheckDownwards", &Interactable::isCheckDownwards)
        .Field("isAlreadyOnGround", &Interactable::isAlreadyOnGround)
        .Field("screenHeightFromCenter", &Interactable::screenHeightFromCenter)
        .Field("isAllowToChangeAnimation", &Interactable::isAllowToChangeAnimation)
        .Field("animationToTrigger", &Interactable::animationToTrigger)
        .Field("isAllowToResetAnimationOnTouch", &Interactable::isAllowToResetAnimationOnTouch)
        .Field("tappingSound", &Interactable::tappingSound)
        .Field("arrayOfObjectPlacedSounds", &Interactable::arrayOfObjectPlacedSounds)
        .Field("isLoopType", &Interactable::isLoopType)
        .Field("ClipVolume", &Interactable::ClipVolume)
        .Field("myAudioSource", &Interactable::myAudioSource)
        .Field("originalScale", &Interactable::originalScale)
        .Field("originalPosition", &Interactable::originalPosition)
        .Field("originalRotation", &Interactable::originalRotation)
        .Field("initParent", &Interactable::initParent)
        .Field("initSortingOrder", &Interactable::initSortingOrder)
        .Field("initAllowToDrag", &Interactable::initAllowToDrag)
        .Field("initChildOfPAO", &Interactable::initChildOfPAO)
        .Field("initSprite", &Interactable::initSprite)
        .Field("ChildOfPAO", &Interactable::ChildOfPAO)
        .Field("HasTwoChilds", &Interactable::HasTwoChilds)
        .Field("setMySpriteOnReset", &Interactable::setMySpriteOnReset)
        .Field("lastInteractedWithObject", &Interactable::lastInteractedWithObject)
        .Field("deleteOnReset", &Interactable::deleteOnReset)
        .Field("boundsArea", &Interactable::boundsArea)
        .Field("ObjectToTurnOnTap", &Interactable::ObjectToTurnOnTap)
        .Method("StartAction", &Interactable::StartAction)
        .Method("EndAction", &Interactable::EndAction)
        .Method("PlayLoopSound", &Interactable::PlayLoopSound)
        .Method("StopLoopSound", &Interactable::StopLoopSound)
        .Method("ResetMe", &Interactable::ResetMe)
        .Method("InteractedWith", &Interactable::InteractedWith)
        .Method("DetectNearestGround", &Interactable::DetectNearestGround)
        .Method("ChangeMySortingOrderAccordingToWorld", &Interactable::ChangeMySortingOrderAccordingToWorld);
}

}  // namespace game
