#pragma once
// HingeMachinesObjects: the handle of a jointed machine (a desk lamp's shade, a toy crane's hook).
// Dragging it moves IK_CCD, the end target of the machine's jointed arm, with the finger at the grab
// offset, and the scene's rig makes the arm follow; with a focusPoint the handle also turns towards it
// about the viewing axis, easing a share of 10 x the frame time of the way each frame.
//
// Whom it talks to: the runtime's per-collider press, drag and release on its own collider;
// GameManager's ForUI; the camera lock while its press lasts. A press that lands while a popup is up or
// on a UI element is not the machine's, and neither are the drags that follow it: the arm moves only
// for a press it took, and stops following if a popup opens meanwhile. The easing's share is held to 1,
// so a long frame lands on the heading instead of swinging past it.
#include <nlohmann/json_fwd.hpp>

#include "game/core/lock_holds.hpp"
#include "runtime/core/math.hpp"
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace game {

class HingeMachinesObjects : public rt::Behaviour {
    RT_COMPONENT(HingeMachinesObjects)

  public:
    HingeMachinesObjects() = default;

    /// Share of the remaining turn a second (times the frame time, a frame).
    static constexpr float kTurnRate = 10.0f;

    // ---- Fields in the order scene data lists them; run-time state is marked.
    /// Run-time state: handle position minus target position, taken when a press begins.
    rt::Vec3 offset{};
    /// Run-time state: the pointer's screen position during the drag.
    rt::Vec3 curScreenPoint{};
    /// Run-time state: the world position given to the target during the drag.
    rt::Vec3 curPosition{};
    /// The target node moved with the finger: the end target of the machine's jointed arm.
    rt::Handle<rt::Node> IK_CCD;
    /// The point the handle turns towards; optional.
    rt::Handle<rt::Node> focusPoint;

    void OnPointerDown() override;
    void OnPointerDrag() override;
    void OnPointerUp() override;
    void OnDisable() override;

    /// The current press is the machine's and the arm follows it.
    bool Following() const { return following_; }
    /// What --dump shows of it.
    nlohmann::json DumpState() const;

    static void Describe(rt::KindBuilder<HingeMachinesObjects>& k);

  private:
    bool following_ = false;
    /// The camera lock's hold the press takes until its release.
    LockHold cameraHold_;
};

}  // namespace game
