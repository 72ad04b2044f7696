#include "game/props/press_locks.hpp"

#include "game/core/camera_controller.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/item_mover.hpp"

namespace game {

void PressLocks::TakeCamera() { CameraController::cameraLock.Take(camera_); }

void PressLocks::TakeDrag() { ItemMover::dragLock.Take(drag_); }

void PressLocks::FingerLifted(bool dragToo, bool notWhileCarrying) {
    const GameManager& gm = GameManager::Instance();
    // A flag set by hand is left to whoever holds the scene, but our own holds still go back, or the
    // count would keep the camera still long after the popup or the mini-game is gone.
    if (gm.ForUI || gm.ForMiniGame || (notWhileCarrying && ItemMover::selectedItem->Get())) {
        GiveBack();
        return;
    }
    Released(dragToo);
}

void PressLocks::Released(bool dragToo) {
    CameraController::cameraLock.Release(camera_);
    if (dragToo)
        ItemMover::dragLock.Release(drag_);
    else
        ItemMover::dragLock.Give(drag_);
}

void PressLocks::GiveBack() {
    // A drag that started in the meantime holds the locks on its own, so giving ours back leaves them set.
    CameraController::cameraLock.Give(camera_);
    ItemMover::dragLock.Give(drag_);
}

}  // namespace game
