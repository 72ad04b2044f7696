#pragma once
// CellDoorHandler: a sliding gate, the door of a pet's cage or a garage. A tap slides the gate sideways
// in its parent's frame, to local x 1.55 (closed, red light) or -1.37 (open, green light), in 0.5 s;
// while it slides both lights are off and presses are ignored. What stands behind it is locked as the
// gate starts closing and unlocked once it has fully opened.
//
// Whom it talks to: MainScript's press and release events, GameManager's ForUI and ForMiniGame and
// ItemMover::selectedItem, the camera and drag locks of a press on it (PressLocks), SoundManager's
// effect source, and the areas behind it (their snap points' things and their colliders).
//
// Two colliders stand for the two states and only the one of the present state is active, so a press
// finds the right one. A gate switched off half way through a slide is put where it was going, with
// the lights and locks of that state, and gives back the locks its press took.
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/props/press_locks.hpp"
#include "runtime/core/math.hpp"
#include "runtime/render/camera.hpp"
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"
#include "runtime/tween/tween.hpp"

namespace rt {
class AudioClip;
class Collider;
}  // namespace rt

namespace game {

class CellDoorHandler : public rt::Behaviour {
    RT_COMPONENT(CellDoorHandler)

  public:
    CellDoorHandler() = default;
    /// A copy keeps configuration and state; a slide and the press locks stay behind.
    CellDoorHandler(const CellDoorHandler& other);

    static constexpr float kClosedX = 1.55f;
    static constexpr float kOpenX = -1.37f;

    /// Stands for the open gate: a press in its box closes it; active only while open.
    rt::Handle<rt::Collider> OpenState;
    /// Stands for the closed gate: a press in its box opens it; active only while closed.
    rt::Handle<rt::Collider> CloseState;
    /// The areas behind the gate.
    std::vector<rt::Handle<rt::Collider>> AreaToEffect;
    /// The picture that slides.
    rt::Handle<rt::Node> Gate;
    rt::Handle<rt::Node> GreenLight;
    /// The red light, shown while closed.
    rt::Handle<rt::Node> Redight;
    /// The gate starts open.
    bool isOpen = false;
    /// Run-time state: a slide is under way.
    bool working = false;
    /// Run-time state: the camera presses are converted with, taken at start.
    rt::Handle<rt::Camera> myCamera;
    /// Played on every opening, an opening at start included.
    std::shared_ptr<rt::AudioClip> OpenSound;
    /// Played on every closing but the first.
    std::shared_ptr<rt::AudioClip> CloseSound;
    /// Run-time state: a closing has already happened.
    bool isFirst = false;

    void OnTouchBegin(rt::Vec3 screenPosition);
    void OnTouchEnded();
    void LockCell();
    void UnlockCell();

    /// Open, closed or sliding, as the gate shows it.
    bool IsOpenNow() const;
    /// Puts the gate open or shut at once and silently, with the lights and locks of that state: a
    /// room put back as the child left it.
    void ShowAtOnce(bool open);

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    /// What --dump shows of it (see PropsDump).
    nlohmann::json DumpState() const;

    static void Describe(rt::KindBuilder<CellDoorHandler>& k);

  private:
    void Slide(float x, bool opens);
    void SlideEnded();
    void SetAreas(bool value);

    rt::Tween slide_;
    float slideTo_ = 0;
    bool slideOpens_ = false;
    PressLocks locks_;
};

}  // namespace game
