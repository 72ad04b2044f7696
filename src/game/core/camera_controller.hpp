#pragma once
// CameraController: sideways panning of the scene's orthographic camera. A finger dragged across empty
// space scrolls the scene so the picture under the finger stays under it; the camera never shows
// anything beyond the left and right edges of the background sprite, moves only along x and is held
// at z = -10.
//
// It reads mouse button 0 from the InputService itself (the platform drives it from the first touch)
// rather than the touch events of MainScript. Whoever owns a touch (the drag controller from pick-up
// until just after the release, props while pressed) sets the class-wide `stop`: a press then starts
// no pan and a running pan holds still. A press on a draggable toy starts no pan either, even while
// the drag lock keeps the toy from being lifted yet (ItemMover::DraggableAt): a finger on a toy means
// the toy. With ForUI or ForMiniGame of GameManager set it reads nothing.
//
// The limits come from MainScript's background when the component starts. A background narrower than
// the view would give crossed limits; the camera is then held at the background's centre.
#include "game/core/lock_holds.hpp"
#include "runtime/core/math.hpp"
#include "runtime/core/statics.hpp"
#include "runtime/render/camera.hpp"
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace game {

class CameraController : public rt::Behaviour {
    RT_COMPONENT(CameraController)

  public:
    CameraController() = default;
    CameraController(const CameraController& other) = default;

    static rt::ClassStatic<rt::Handle<CameraController>> instance;
    bool isTouchEnabled = false;
    rt::Handle<rt::Camera> myCamera;
    /// Panning blocked while another component owns the touch.
    static rt::ClassStatic<bool> stop;
    /// Who holds the camera lock (a drag, the character bar while it moves or is scrolled).
    static LockHolds cameraLock;
    float minimum_CameraX = 0;
    float maximum_CameraX = 0;
    rt::Vec3 TouchStartingPosition{};
    rt::Vec3 currentTouchPosition{};
    rt::Vec3 CameraStartingPostion{};
    rt::Handle<rt::Node> bgTransform;
    bool onTouchMove = false;

    /// Computes the x limits from the background and the screen.
    void SetCameraRelatedSettings();
    /// Takes the background again from the scene's MainScript and recomputes the limits.
    void OnSceneChange();
    void OnTouchBegin(rt::Vec3 mousePosition);
    void OnTouchMoved();
    void OnTouchEnded();

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Describe(rt::KindBuilder<CameraController>& k);
};

}  // namespace game
