#pragma once
// LockHolds: who holds one of the game's shared locks, the drag lock (ItemMover::stop) or the camera
// lock (CameraController::stop). The lock stays the bool every component reads and the shell clears
// at scene start; behind it a count of holders decides when it may clear. Each holder keeps its own
// LockHold and gives back only what it took, so a drop that settles while another still tweens, a
// release that comes after the flags changed, or a component switched off half-way through a press can
// never free a lock that a drop, a drag or a moving camera still needs.
//
// Readers that must not act while anyone holds the lock ask IsHeld(), which counts the holders as
// well as the bool: a component that clears the bool directly cannot end another's hold early.
#include "runtime/core/statics.hpp"

namespace game {

/// A holder's own note of whether it holds a lock; one per holder and lock.
struct LockHold {
    bool held = false;
};

class LockHolds {
  public:
    explicit LockHolds(rt::ClassStatic<bool>& flag) : flag_(flag) {}
    LockHolds(const LockHolds&) = delete;
    LockHolds& operator=(const LockHolds&) = delete;

    /// Takes `hold` and sets the lock. Taking a hold already taken changes nothing.
    void Take(LockHold& hold);
    /// Gives `hold` back if it was taken; the lock clears when no holder is left.
    void Give(LockHold& hold);
    /// Gives `hold` back and, with no holder left, clears the lock even if someone set it by hand:
    /// the release the game's components do when something has settled.
    void Release(LockHold& hold);
    /// The lock is set or someone holds it.
    bool IsHeld() const { return *flag_ || *count_ > 0; }
    /// How many holds are taken.
    int Holders() const { return *count_; }

  private:
    rt::ClassStatic<bool>& flag_;
    rt::ClassStatic<int> count_{0};
};

}  // namespace game
