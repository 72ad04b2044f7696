#pragma once
// ForBaking: the oven's bake button. Something put on the oven's snap point behind a closed door arms
// the button (the oven's own box collider, enabled only while it can be pressed); a press on it locks
// the door against presses, fades `Chicken` in over 4 s (the oven glowing as it bakes), then gives
// the thing inside the picture `BakedChicken` and opens the door by itself. Opening the door or taking
// the thing out before the press disarms the button.
//
// Whom it talks to: the pointer itself (mouse button 0, which the first finger drives) through the
// InputService, not MainScript's events; GameManager's ForUI (a press while a popup is up is ignored);
// the camera lock and the drag lock for the length of its press (PressLocks); the door's LockerObject,
// which it switches off while baking and opens through SetCurrentState. A press on a UI element above
// the button does not count. The baked thing's box collider is fitted to its new picture in place.
//
// A snap point without a child when baking ends, or no snap point at all, bakes nothing and says so
// once; the door still opens, so the oven never stays shut.
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "game/props/press_locks.hpp"
#include "runtime/core/math.hpp"
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace rt {
class BoxCollider;
class Picture;
class SpriteRenderer;
}  // namespace rt

namespace game {

class LockerObject;

class ForBaking : public rt::Behaviour {
    RT_COMPONENT(ForBaking)

  public:
    ForBaking() = default;
    /// A copy keeps configuration and state; the press's locks stay with the original.
    ForBaking(const ForBaking& other);

    /// Alpha a second while baking: 4 s from transparent to opaque.
    static constexpr float kBakeRate = 0.25f;

    // ---- Fields in the order scene data lists them; run-time state is marked.
    /// The oven's snap point: its first child is the thing being baked.
    rt::Handle<rt::Node> OvenPlacingArea;
    /// The picture the baked thing takes when baking ends.
    std::shared_ptr<rt::Picture> BakedChicken;
    /// Run-time state: something lies in the closed oven and the button is armed.
    bool hasChild = false;
    rt::Handle<LockerObject> ovenDoor;
    /// The bake button: this object's own box collider, taken at start.
    rt::Handle<rt::BoxCollider> myCollider;
    /// Run-time state: the current press started baking.
    bool isTapped = false;
    /// Run-time state: baking is under way.
    bool startBaking = false;
    /// Fades in from transparent to opaque while baking.
    rt::Handle<rt::SpriteRenderer> Chicken;

    void Start() override;
    void Update() override;
    void OnDisable() override;

    /// "empty", "loaded" (armed), or "baking".
    const char* StateName() const;
    /// How far baking has got, 0..1.
    float Progress() const { return progress_; }
    /// What --dump shows of it (see PropsDump).
    nlohmann::json DumpState() const;

    static void Describe(rt::KindBuilder<ForBaking>& k);

  private:
    /// The thing on the snap point, or null.
    rt::Node* Thing() const;
    void ArmOrDisarm();
    /// Handles a press this frame; false when a popup is up (the rest of the frame is skipped).
    bool Press();
    void Bake();
    void FinishBaking();
    void SetChickenAlpha(float a);
    void SetButton(bool enabled);

    float progress_ = 0;
    bool warnedNothingToBake_ = false;
    PressLocks locks_;
};

}  // namespace game
