#include "game/interaction/interactable.hpp"

#include "game/core/item_mover.hpp"
#include "game/interaction/sound_manager.hpp"
#include "runtime/audio/audio_source.hpp"
#include "runtime/core/log.hpp"
#include "runtime/core/random.hpp"
#include "runtime/render/camera.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/layers.hpp"
#include "runtime/scene/node.hpp"

// The start snapshot, pick-up and release, and the object's sounds. The drop resolution, the reset and
// the depth sorting have files of their own (interactable_drop.cpp, interactable_reset.cpp,
// interactable_sorting.cpp).

namespace game {

// A null clip is a normal case and stays silent; a missing SoundManager is logged with the name of
// the caller.
void PlayEffectOnSoundManager(const AudioClipPtr& clip, const rt::Component& who) {
    if (!clip) return;
    if (SoundManager* sm = SoundManager::instance->Get())
        sm->PlayEffect(clip);
    else
        rt::Log::Warning(who.Describe() + ": the scene has no SoundManager; a sound is not played");
}

Interactable::~Interactable() = default;

void Interactable::HoldDragLock() {
    ItemMover::dragLock.Take(dragHold_);
}

void Interactable::ReleaseDragLock() {
    ItemMover::dragLock.Release(dragHold_);
}

void Interactable::OnDisable() {
    ItemMover::dragLock.Give(dragHold_);
}

void Interactable::OnDestroy() {
    ItemMover::dragLock.Give(dragHold_);
}

// ---------------------------------------------------------------------------------------------------
// Start snapshot

void Interactable::Awake() {
    // Scale and position are captured in local terms, so they have meaning relative to the
    // starting parent, which Start records.
    rt::Node& node = GetNode();
    originalScale = node.LocalScale();
    originalPosition = node.LocalPosition();
    node.SetLayer(rt::Layers::Index("InteractableObject"));
}

void Interactable::RecordStart() {
    if (startRecordedBy_ == Id()) return;
    startRecordedBy_ = Id();
    rt::Node& node = GetNode();
    initParent = node.Parent();
    initChildOfPAO = ChildOfPAO;
    originalRotation = node.LocalRotation();
    initAllowToDrag = isAllowToDrag;
    if (setMySpriteOnReset)
        if (auto* own = node.GetComponent<rt::SpriteRenderer>()) initSprite = own->picture;
    initSortingOrder = GetLowesetSortingOrder();
}

void Interactable::Start() {
    rt::Node& node = GetNode();
    rt::Camera* cam = rt::Camera::Main(GetWorld());
    screenHeightFromCenter = cam ? cam->ScreenSize().y * 0.5f : 0.0f;
    RecordStart();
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

// The place's sounds take precedence over the object's own. Once PODSounds has entries the method
// returns without falling back, even when a loop was asked for and mySource is null.
void Interactable::PlayARandomPlaceOrItemSound(const std::vector<AudioClipPtr>& PODSounds, bool isLoop,
                                               rt::AudioSource* mySource) {
    if (!PODSounds.empty()) {
        // The index relies on Range leaving out its upper bound: with three clips it draws 0, 1 or
        // 2.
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
    // A looping object plays through its own source, since a sound handed to the SoundManager
    // could not be stopped by StopLoopSound.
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

// Dropping the clip as well means the next PlayLoopSound starts from a fresh random choice.
void Interactable::StopLoopSound() {
    if (rt::AudioSource* source = myAudioSource.Get()) {
        source->Stop();
        source->clip = nullptr;
    }
}

// ---------------------------------------------------------------------------------------------------

void Interactable::Describe(rt::KindBuilder<Interactable>& k) {
    // Registers the same fields as the copy constructor lists, so the two have to be kept in step;
    // resetting_ is left out of both because it has meaning just during a reset.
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
