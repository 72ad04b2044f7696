#pragma once
// ObjectGenerator: a dispenser the child presses rather than drags. Each press hands out the next
// object of its pool: either dropped out at instantiationPoint by its own drop resolution, or put
// right under the finger and lifted by the drag controller at once, so the child pulls it out in one
// gesture (isObjectPickWhenClick). With isGenerateInfinite the pool starts again from its first object,
// wherever that one is now; without it, once the pool is used up each press drops out the generator's
// child at index 1, while there is one.
//
// Whom it talks to: the runtime's per-collider press and release on its own collider (not MainScript's
// events); GameManager's ForUI and ItemMover::selectedItem, which make it ignore a press; the camera
// lock while a press lasts; ItemMover::instance, whose press handler lifts the object under the finger;
// the objects' Interactable (isAllowToDrag, InteractedWith); SoundManager's effect source.
//
// A press on a UI element above it does not count. A generator with an empty pool hands out nothing and
// says so once. An object the drag controller refuses to lift (the last drop still settling, a
// mini-game holding the touches) is dropped where it is, never left hanging in the air.
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/core/lock_holds.hpp"
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace rt {
class AudioClip;
}

namespace game {

class Interactable;

class ObjectGenerator : public rt::Behaviour {
    RT_COMPONENT(ObjectGenerator)

  public:
    ObjectGenerator() = default;

    // ---- Fields in the order scene data lists them; run-time state is marked.
    /// The pool, each object carrying an Interactable.
    std::vector<rt::Handle<rt::Node>> arrayOfObjectsHolding;
    /// Hide the pool's objects when the generator starts.
    bool isObjectToHideAutoAtStart = false;
    /// Run-time state: the next pool object to hand out.
    int currentIndexToActive = 0;
    /// Where handed-out objects appear when they are not lifted at once.
    rt::Handle<rt::Node> instantiationPoint;
    /// When the pool is used up, start again from its first object.
    bool isGenerateInfinite = true;
    /// The object is put under the finger and lifted by the drag controller.
    bool isObjectPickWhenClick = false;
    /// Played once on each press.
    std::shared_ptr<rt::AudioClip> tappingSound;

    void Start() override;
    void OnPointerDown() override;
    void OnPointerUp() override;
    void OnDisable() override;

    /// Objects handed out so far.
    int HandedOut() const { return handedOut_; }
    /// What --dump shows of it.
    nlohmann::json DumpState() const;

    static void Describe(rt::KindBuilder<ObjectGenerator>& k);

  private:
    /// Detaches, shows and frees `object` for dragging; its Interactable, or null (said once).
    Interactable* Release(rt::Node& object);
    void DropAtExit(rt::Node& object, Interactable& item);
    void PutUnderTheFinger(rt::Node& object, Interactable& item);

    int handedOut_ = 0;
    /// The camera lock's hold the press takes until its release.
    LockHold cameraHold_;
    bool warnedEmpty_ = false;
    bool warnedNoInteractable_ = false;
};

}  // namespace game
