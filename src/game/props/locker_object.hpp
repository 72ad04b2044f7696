#pragma once
// LockerObject: a cupboard, fridge, oven door or window that opens and closes when the child taps it
// and locks what is kept inside while it is closed. It shows the change either by swinging its own
// node about its vertical axis (angle-based, a cupboard door turning on its hinge) or by swapping a
// closed picture for one or more open pictures (picture-based, a fridge whose door is drawn open),
// plays an opening or closing sound, and locks or unlocks the placing areas inside it (see AreaLock).
//
// Whom it talks to: MainScript's press and release events (when it works on its own; otherwise
// another component, such as the oven, drives it through SetCurrentState); GameManager's ForUI and
// ForMiniGame and ItemMover::selectedItem, which make it ignore presses; the camera and drag locks it
// takes for the length of a press on it (PressLocks); SoundManager's effect source.
//
// It starts open in memory and closes, silently, when it starts. Things inside unlock when an opening
// has finished (the swing's end, or 0.1 s after the pictures change) and lock at once when a closing
// begins. A tap while the door swings turns it back at once; the interrupted swing never finishes, so
// the things inside end locked exactly when the door ends closed. A closing cancels an unlock that is
// still waiting. A locker switched off half way gives back the locks its press took and is put in the
// state it was heading for, never left half open.
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/props/press_locks.hpp"
#include "runtime/core/math.hpp"
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"
#include "runtime/tween/tween.hpp"

namespace rt {
class AudioClip;
class Collider;
}  // namespace rt

namespace game {

enum class lockerState { open = 0, close = 1 };

class LockerObject : public rt::Behaviour {
    RT_COMPONENT(LockerObject)

  public:
    LockerObject() = default;
    /// A copy keeps configuration and state; the swing, pending unlock and press locks stay behind.
    LockerObject(const LockerObject& other);

    // ---- Fields in the order scene data lists them; run-time state is marked.
    /// Run-time state: read and written through CurrentState / SetCurrentState.
    lockerState currentState = lockerState::open;
    /// Once opened and unlocked, the locker deactivates its own object (a window that stays open).
    bool ForWindows = false;
    /// Every opening also shows `curtain`.
    bool windows = false;
    rt::Handle<rt::Node> curtain;
    /// The areas inside: colliders of objects that normally hold a PlacingObjectData.
    std::vector<rt::Handle<rt::Collider>> arrayOfAreaUnderConsidration;
    /// Locking also hides each area's object; unlocking shows it again.
    bool isToHideAlsoWhenClosed = false;
    /// Listens to presses itself; when clear it moves only when CurrentState is written.
    bool isWorkingIndependently = true;
    /// Opens by rotating its node about y; when clear, by swapping pictures.
    bool isAngleBased = true;
    /// Angle-based: the y rotation of the open state, in degrees.
    float rotationAngleY = 0;
    /// Run-time state: the y rotation of the closed state, taken at start.
    float defaultRotationY = 0;
    /// Run-time state: a swing is under way.
    bool stop = false;
    /// Picture-based: shown while open. Its length also sizes openStateBound.
    std::vector<rt::Handle<rt::Node>> OpenStateImage;
    /// Picture-based: shown while closed.
    rt::Handle<rt::Node> CloseStateImage;
    /// Run-time state: the world boxes of the open pictures, taken once at start.
    std::vector<rt::Bounds> openStateBound;
    /// Run-time state: the world box of the closed picture, taken once at start.
    rt::Bounds closeStateBound;
    /// The boxes come from the pictures' colliders instead of their sprites.
    bool isColliderBased = false;
    std::shared_ptr<rt::AudioClip> openingSound;
    /// Played on every closing but the first (the silent one at start).
    std::shared_ptr<rt::AudioClip> closingSound;
    /// Run-time state: a closing has already happened.
    bool isfirst = false;

    lockerState CurrentState() const { return currentState; }
    /// Stores the state and runs the opening or the closing, even when the locker is in it already.
    void SetCurrentState(lockerState value);
    /// The same for scene data and calls by name: 0 opens, 1 closes.
    void WriteCurrentState(int value);
    void OpenTheLocker();
    void CloseTheLocker();
    void LockObjects();
    void UnlockObjects();
    void OnTouchBegin(rt::Vec3 screenPosition);
    void OnTouchEnded();

    /// A swing or a delayed unlock is still to finish.
    bool IsMoving() const;
    /// Puts the locker in `value` at once and silently, its door or pictures as that state shows
    /// them and what is inside locked or unlocked to match: a room put back as the child left it.
    void ShowAtOnce(lockerState value);

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    /// What --dump shows of it (see PropsDump).
    nlohmann::json DumpState() const;

    static void Describe(rt::KindBuilder<LockerObject>& k);

  private:
    void WarnIfNoBox(const rt::Bounds& box, const rt::Node* picture, const char* change) const;
    void Swing(rt::Vec3 euler, bool opens);
    void SwingEnded();
    /// What a disable must not cut short: the swing's end pose and its unlock, a waiting unlock.
    void FinishNow();

    rt::Tween swing_;
    rt::Vec3 swingTo_{};
    bool swingOpens_ = false;
    bool unlockPending_ = false;
    bool subscribed_ = false;
    PressLocks locks_;
};

}  // namespace game
