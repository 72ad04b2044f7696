#include "game/interaction/placing_object_data.hpp"

#include <algorithm>

#include "game/interaction/interactable.hpp"
#include "runtime/anim/animator.hpp"
#include "runtime/audio/audio_source.hpp"
#include "runtime/core/log.hpp"
#include "runtime/physics/collider.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"

namespace game {

PlacingObjectData::~PlacingObjectData() = default;

// One above the reference, so that the placed object draws in front of it: a reference at order 7
// stores and returns 8. In manual mode, or without a reference, the stored order is returned
// unchanged.
int PlacingObjectData::getSortingOrderToPlace() {
    if (!isManualMode)
        if (rt::SpriteRenderer* ref = objectForReference_SP.Get())
            sortingOrderOfPlacingObject = ref->sortingOrder + 1;
    return sortingOrderOfPlacingObject;
}

std::string PlacingObjectData::getSortingLayerNameToPlace() {
    if (!isManualMode)
        if (rt::SpriteRenderer* ref = objectForReference_SP.Get())
            sortingLayerNameOfPlacingObject = ref->sortingLayerName;
    return sortingLayerNameOfPlacingObject;
}

void PlacingObjectData::PlayObjectPlacedEvent(rt::Node* pointObject) {
    OnObjectPlaced.Raise(pointObject);
}

void PlacingObjectData::StopLoopSound() {
    // Start creates a source only for loop-type areas, so for others the handle may well be empty
    // and the call does nothing.
    if (rt::AudioSource* source = myAudioSource.Get()) {
        source->Stop();
        source->clip = nullptr;
    }
}

// An empty list and a point that no longer exists both count as holding nothing. Objects on later
// points are not considered.
bool PlacingObjectData::FirstPointHoldsSomething() const {
    rt::Node* first = arrayOfPoints.empty() ? nullptr : arrayOfPoints.front().Get();
    return first && first->ChildCount() > 0;
}

void PlacingObjectData::OnEnable() {
    rt::Node& node = GetNode();
    if (isAutoGet) {
        arrayOfPoints.clear();
        for (size_t i = 0; i < node.ChildCount(); ++i) arrayOfPoints.emplace_back(node.Child(i));
    }
    if (!isManualMode)
        if (rt::SpriteRenderer* ref = objectForReference_SP.Get())
            sortingOrderOfPlacingObject = ref->sortingOrder + 1;
    if (UseAnimattorOfParent && FirstPointHoldsSomething()) {
        rt::Log::Debug("here");
        ForOnceTimeCalling = false;
        if (rt::Animator* owner = MyParent.Get()) {
            if (auto* item = owner->GetNode().GetComponent<Interactable>())
                item->isAllowToChangeAnimation = false;
            if (clipToPlay) owner->Play(clipToPlay->name);
        }
    }
}

void PlacingObjectData::Start() {
    rt::Collider* own = GetNode().GetComponent<rt::Collider>();
    myCollider2D = own;
    // A trigger reports overlaps without pushing bodies apart, so objects can rest inside the
    // area.
    if (own)
        own->SetTrigger(true);
    else
        rt::Log::Warning(Component::Describe() + ": a placing area without a collider takes no drops");
    ForOnceTimeCalling = true;
    if (isLoopType) {
        // The new source replaces any myAudioSource set in scene data.
        auto* source = GetNode().AddComponent<rt::AudioSource>();
        source->playOnAwake = false;
        source->loop = true;
        source->volume = ClipVolume;
        myAudioSource = source;
    }
}

void PlacingObjectData::Update() {
    if (!UseAnimattorOfParent || ForOnceTimeCalling || arrayOfPoints.empty()) return;
    rt::Node* first = arrayOfPoints.front().Get();
    if (!first || first->ChildCount() > 0) return;
    rt::Log::Debug("Calling From Placing Area");
    ForOnceTimeCalling = true;
    rt::Animator* owner = MyParent.Get();
    if (!owner) return;
    auto* item = owner->GetNode().GetComponent<Interactable>();
    if (item) item->isAllowToChangeAnimation = true;
    auto firstClip = owner->FirstClip();
    if (!firstClip) return;
    owner->Play(firstClip->name);
    if (item && item->HoldsCharacterManager()) item->SetMyAnimationName(firstClip);
}

rt::Vec3 PlacingObjectData::RestingSpotFor(rt::Vec3 dropped) const {
    float x = dropped.x;
    if (const rt::SpriteRenderer* drawn = objectForReference_SP.Get()) {
        const rt::Bounds b = drawn->Bounds();
        if (!b.empty) {
            const float lo = b.min.x + kStandInset, hi = b.max.x - kStandInset;
            x = lo <= hi ? std::clamp(x, lo, hi) : b.Center().x;
        }
    }
    return rt::Vec3{x, GetNode().Position().y, 0};
}

void PlacingObjectData::Describe(rt::KindBuilder<PlacingObjectData>& k) {
    k.Field("isTouchedObjectReset", &PlacingObjectData::isTouchedObjectReset)
        .Field("isManualMode", &PlacingObjectData::isManualMode)
        .Field("objectForReference_SP", &PlacingObjectData::objectForReference_SP)
        .Field("sortingOrderOfPlacingObject", &PlacingObjectData::sortingOrderOfPlacingObject)
        .Field("sortingLayerNameOfPlacingObject", &PlacingObjectData::sortingLayerNameOfPlacingObject)
        .Field("isAutoGet", &PlacingObjectData::isAutoGet)
        .Field("arrayOfPoints", &PlacingObjectData::arrayOfPoints)
        .Field("ResetHandItemsOnPlace", &PlacingObjectData::ResetHandItemsOnPlace)
        .Field("SetMeAfterPlacing", &PlacingObjectData::SetMeAfterPlacing)
        .Field("UseAnimattorOfParent", &PlacingObjectData::UseAnimattorOfParent)
        .Field("MyParent", &PlacingObjectData::MyParent)
        .Field("clipToPlay", &PlacingObjectData::clipToPlay)
        .Field("arrayOfObjectPlacedSounds", &PlacingObjectData::arrayOfObjectPlacedSounds)
        .Field("isLoopType", &PlacingObjectData::isLoopType)
        .Field("ClipVolume", &PlacingObjectData::ClipVolume)
        .Field("myAudioSource", &PlacingObjectData::myAudioSource)
        .Field("myCollider2D", &PlacingObjectData::myCollider2D)
        .Field("ForOnceTimeCalling", &PlacingObjectData::ForOnceTimeCalling)
        .Method("StopLoopSound", &PlacingObjectData::StopLoopSound);
}

}  // namespace game
