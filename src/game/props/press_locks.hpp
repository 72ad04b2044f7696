#pragma once
// PressLocks: the touch locks a prop takes when a press lands on it: the camera lock
// (CameraController::cameraLock, so the scene does not pan under the finger) and, for props that must
// keep the drag controller from lifting what lies under the same press, the drag lock
// (ItemMover::dragLock).
//
// Each is a hold of this prop's own, counted with the other holders', so a prop letting go never frees
// a lock the character bar, a drag or another prop still holds, and their letting go never frees it
// under this prop's finger. A prop that goes away while the finger is still down (a window that hides
// itself once it is open, a room object switched off) gives back what it took, instead of leaving every
// later press in the scene unanswered.
#include "game/core/lock_holds.hpp"

namespace game {

class PressLocks {
  public:
    /// Takes a hold on the camera lock.
    void TakeCamera();
    /// Takes a hold on the drag lock.
    void TakeDrag();
    void TakeBoth() {
        TakeCamera();
        TakeDrag();
    }
    /// The finger lifted: this prop's holds go back. Unless a popup or a mini-game holds the scene, the
    /// camera lock (and with `dragToo` the drag lock) also clears when nobody else holds it, even if it
    /// was set by hand, as the props always have. With `notWhileCarrying`, a release while something is
    /// being dragged only gives back the holds.
    void FingerLifted(bool dragToo, bool notWhileCarrying = false);
    /// The finger lifted, whatever holds the scene: gives back the holds and clears the camera lock (and
    /// with `dragToo` the drag lock) when nobody else holds it.
    void Released(bool dragToo);
    /// Gives back the holds this prop still has; a lock someone else holds stays held.
    void GiveBack();

    bool HoldsCamera() const { return camera_.held; }
    bool HoldsDrag() const { return drag_.held; }

  private:
    LockHold camera_;
    LockHold drag_;
};

}  // namespace game
