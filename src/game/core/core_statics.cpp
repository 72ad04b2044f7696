// The class-wide statics that the core components share with the other subsystems: the drag lock and
// the dragged object (ItemMover), the scene's touch-event source and its facts (MainScript) and the
// camera lock (CameraController), with the counts of who holds the two locks. They sit in their own small
// library, game_core_statics, beside the flags record: the interaction components read the drag lock, the
// dragged object and the scene's MainScript while the drag controller hands objects to them, and with the
// statics apart the two libraries link one way (core -> interaction -> these statics).
#include "game/core/camera_controller.hpp"
#include "game/core/item_mover.hpp"
#include "game/core/main_script.hpp"

namespace game {

rt::ClassStatic<rt::Handle<ItemMover>> ItemMover::instance{};
rt::ClassStatic<rt::Handle<rt::Node>> ItemMover::selectedItem{};
rt::ClassStatic<rt::Vec3> ItemMover::previousPosition{};
rt::ClassStatic<bool> ItemMover::stop{false};
LockHolds ItemMover::dragLock{ItemMover::stop};

rt::ClassStatic<rt::Handle<MainScript>> MainScript::instance{};
rt::ClassStatic<TouchBegin> MainScript::OnMouseDown{};
rt::ClassStatic<TouchMoved> MainScript::OnMouseMoved{};
rt::ClassStatic<TouchEnded> MainScript::OnMouseEnded{};
rt::ClassStatic<float> MainScript::maxHeightFromCenter{0.0f};

rt::ClassStatic<rt::Handle<CameraController>> CameraController::instance{};
rt::ClassStatic<bool> CameraController::stop{false};
LockHolds CameraController::cameraLock{CameraController::stop};

void LockHolds::Take(LockHold& hold) {
    if (!hold.held) {
        hold.held = true;
        ++*count_;
    }
    *flag_ = true;
}

void LockHolds::Give(LockHold& hold) {
    if (!hold.held) return;
    hold.held = false;
    // A reset of the statics between runs may have cleared the count under a holder that kept its note.
    if (*count_ > 0) --*count_;
    if (*count_ == 0) *flag_ = false;
}

void LockHolds::Release(LockHold& hold) {
    Give(hold);
    if (*count_ == 0) *flag_ = false;
}

}  // namespace game
