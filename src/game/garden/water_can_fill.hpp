#pragma once
// WaterCanFill: the garden tap. A tap of the finger on it opens or closes it (TapClick each time, the
// TapOn or TapOff state on its animator, WaterRunning as the sound manager's loop while it runs). It
// fills the watering can while the can stands under it, that is while the snap point CheckChildOf
// holds something; the falling water (the tap's first child) then ends at the can, and reaches the
// ground when nothing is below. Running with no can below, or with the can full, it makes a puddle
// (GroundSplash grows up to scale 1); closed, the puddle dries up (back to scale 0, never below).
//
// The tap reads the pointer itself (the first mouse button, which the first touch drives), but not
// while the settings popup or another UI layer holds the touch: a press that belongs to the UI never
// turns the water on behind it. Nor does a press that lifts a thing (a person standing in front of
// the tap): the finger carries the thing off and the water stays as it is. Closing the tap stops the loop only when the loop is its water: a loop
// another object started meanwhile plays on.
//
// Whom it talks to: the can's WaterCan (IsFilling), the SoundManager, the tap's Animator.
#include <memory>

#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace rt {
struct AnimationClip;
class AudioClip;
class Camera;
}  // namespace rt

namespace game {

class WaterCan;

class WaterCanFill : public rt::Behaviour {
    RT_COMPONENT(WaterCanFill)

  public:
    /// Puddle growth and drying, in scale per second.
    static constexpr float kPuddleRate = 0.1f;

    WaterCanFill() = default;
    WaterCanFill(const WaterCanFill& other) = default;

    /// The watering can (holds WaterCan).
    rt::Handle<rt::Node> WaterCan;
    /// The snap point under the tap; the can stands under the tap while this node has a child.
    rt::Handle<rt::Node> CheckChildOf;
    /// The can stood under the tap at the last check.
    bool hasChild = false;
    /// The tap: its box collider answers presses, its animator shows it turning, and its first child
    /// is the falling water.
    rt::Handle<rt::Node> TapToPress;
    std::shared_ptr<rt::AnimationClip> TapOn;
    std::shared_ptr<rt::AnimationClip> TapOff;
    /// The puddle on the ground.
    rt::Handle<rt::Node> GroundSplash;
    std::shared_ptr<rt::AudioClip> TapClick;
    std::shared_ptr<rt::AudioClip> WaterRunning;
    /// Converts press positions; the main camera, taken at start.
    rt::Handle<rt::Camera> myCamera;
    /// The tap is open.
    bool isTurned = false;

    /// Opens a closed tap, closes an open one (what a press on it does).
    void ToggleTap();
    game::WaterCan* Can() const;

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(rt::KindBuilder<WaterCanFill>& k);

  private:
    bool PressedOnTap() const;
    void SetFalling(float reach);
    void StopOwnLoop();
};

}  // namespace game
