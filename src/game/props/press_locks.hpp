#pragma once
// PressLocks: the touch locks a prop takes when a press lands on it: the camera lock
// (CameraController::stop, so the scene does not pan under the finger) and, for props that must keep
// the drag controller from lifting what lies under the same press, the drag lock (ItemMover::stop).
//
// The props clear both flags when the finger lifts, as they always have. This remembers which of the
// two this prop set, so that a prop that goes away while the finger is still down (a window that
// hides itself once it is open, a room object switched off) gives back what it took, instead of
// leaving every later press in the scene unanswered.
namespace game {

class PressLocks {
  public:
    /// Sets the camera lock; held by this prop when it was free before.
    void TakeCamera();
    /// Sets the drag lock; held by this prop when it was free before.
    void TakeDrag();
    void TakeBoth() {
        TakeCamera();
        TakeDrag();
    }
    /// The finger lifted: unless a popup or a mini-game holds the scene, the camera lock (and with
    /// `dragToo` the drag lock) is cleared, whoever set it, as the props always have. With
    /// `notWhileCarrying`, a release while something is being dragged clears nothing either.
    void FingerLifted(bool dragToo, bool notWhileCarrying = false);
    /// The finger lifted and the release dealt with the flags.
    void Forget() { camera_ = drag_ = false; }
    /// Clears the flags this prop set and still holds. A drag that started in the meantime owns the
    /// touch, so its locks are left alone.
    void GiveBack();

    bool HoldsCamera() const { return camera_; }
    bool HoldsDrag() const { return drag_; }

  private:
    bool camera_ = false;
    bool drag_ = false;
};

}  // namespace game
