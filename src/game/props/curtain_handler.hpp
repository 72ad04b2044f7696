#pragma once
// CurtainHandler: a curtain at a window (or a shower) that opens and closes on a tap and locks what
// stands behind it while it is closed. The curtain object carries an animator with the opening and
// closing states; its pose as the scene gives it is the open pose, its pose at scale 1 the closed one,
// and the two boxes that answer presses are measured in those poses when the curtain starts.
//
// Whom it talks to: MainScript's press and release events (when it works on its own), GameManager's
// ForUI and ForMiniGame and ItemMover::selectedItem, the camera and drag locks of a press on it
// (PressLocks), the curtain object's Animator, SoundManager's effect source, and the placing areas
// behind it (AreaLock). It behaves like a picture-based LockerObject: things behind unlock 0.1 s after
// an opening and lock at once on a closing; a closing cancels an unlock still waiting, and a curtain
// switched off during that wait unlocks at once, so an open curtain never hides locked things.
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/props/press_locks.hpp"
#include "runtime/core/math.hpp"
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace rt {
struct AnimationClip;
class AudioClip;
class Collider;
}  // namespace rt

namespace game {

enum class curtainState { open = 0, close = 1 };

class CurtainHandler : public rt::Behaviour {
    RT_COMPONENT(CurtainHandler)

  public:
    CurtainHandler() = default;
    /// A copy keeps configuration and state; a pending unlock and the press locks stay behind.
    CurtainHandler(const CurtainHandler& other);

    /// Run-time state: read and written through CurrentState / SetCurrentState.
    curtainState currentState = curtainState::open;
    /// The areas behind the curtain.
    std::vector<rt::Handle<rt::Collider>> arrayOfAreaUnderConsidration;
    bool isToHideAlsoWhenClosed = false;
    /// Listens to presses itself; when clear it moves only when CurrentState is written.
    bool isWorkingIndependently = true;
    /// The curtain: its Animator plays the two states; its sprite or collider gives the press boxes.
    rt::Handle<rt::Node> CurtainObject;
    /// Run-time state: the box that answers presses while open.
    rt::Bounds openStateBound;
    /// Run-time state: the box that answers presses while closed.
    rt::Bounds closeStateBound;
    bool isColliderBased = false;
    std::shared_ptr<rt::AnimationClip> OpenClip;
    std::shared_ptr<rt::AnimationClip> CloseClip;
    std::shared_ptr<rt::AudioClip> openingSound;
    std::shared_ptr<rt::AudioClip> closingSound;
    /// Run-time state: a closing has already happened (the first, at start, is silent).
    bool isfirst = false;

    curtainState CurrentState() const { return currentState; }
    /// Stores the state and runs the opening or closing, even when the curtain is in it already.
    void SetCurrentState(curtainState value);
    /// The same for scene data and calls by name: 0 opens, 1 closes.
    void WriteCurrentState(int value);
    void OpenTheLocker();
    void CloseTheLocker();
    void LockObjects();
    void UnlockObjects();
    void OnTouchBegin(rt::Vec3 screenPosition);
    void OnTouchEnded();

    /// An unlock is still waiting.
    bool IsMoving() const { return unlockPending_; }
    /// Puts the curtain in `value` at once and silently, at the end of that state's clip, with what
    /// stands behind it locked or unlocked to match: a room put back as the child left it.
    void ShowAtOnce(curtainState value);

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    /// What --dump shows of it (see PropsDump).
    nlohmann::json DumpState() const;

    static void Describe(rt::KindBuilder<CurtainHandler>& k);

  private:
    void PlayOnCurtain(const std::shared_ptr<rt::AnimationClip>& clip);

    bool unlockPending_ = false;
    bool subscribed_ = false;
    PressLocks locks_;
};

}  // namespace game
