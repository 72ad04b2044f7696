#include "game/props/press_locks.hpp"

#include "game/core/camera_controller.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/item_mover.hpp"

namespace game {

void PressLocks::TakeCamera() {
    if (!*CameraController::stop) camera_ = true;
    *CameraController::stop = true;
}

void PressLocks::TakeDrag() {
    if (!*ItemMover::stop) drag_ = true;
    *ItemMover::stop = true;
}

void PressLocks::FingerLifted(bool dragToo, bool notWhileCarrying) {
    const GameManager& gm = GameManager::Instance();
    if (gm.ForUI || gm.ForMiniGame) return;
    if (notWhileCarrying && ItemMover::selectedItem->Get()) return;
    *CameraController::stop = false;
    if (dragToo) *ItemMover::stop = false;
    Forget();
}

void PressLocks::GiveBack() {
    const bool dragging = ItemMover::selectedItem->Get() != nullptr;
    if (camera_ && !dragging) *CameraController::stop = false;
    if (drag_ && !dragging) *ItemMover::stop = false;
    Forget();
}

}  // namespace game
