// The class-wide statics that the core components share with the other subsystems: the drag lock and
// the dragged object (ItemMover), the scene's touch-event source and its facts (MainScript) and the
// camera lock (CameraController). They sit in their own small library, game_core_statics, beside the
// flags record: the interaction components read the drag lock, the dragged object and the scene's
// MainScript while the drag controller hands objects to them, and with the statics apart the two
// libraries link one way (core -> interaction -> these statics).
#include "game/core/camera_controller.hpp"
#include "game/core/item_mover.hpp"
#include "game/core/main_script.hpp"

namespace game {

rt::ClassStatic<rt::Handle<ItemMover>> ItemMover::instance{};
rt::ClassStatic<rt::Handle<rt::Node>> ItemMover::selectedItem{};
rt::ClassStatic<rt::Vec3> ItemMover::previousPosition{};
rt::ClassStatic<bool> ItemMover::stop{false};

rt::ClassStatic<rt::Handle<MainScript>> MainScript::instance{};
rt::ClassStatic<TouchBegin> MainScript::OnMouseDown{};
rt::ClassStatic<TouchMoved> MainScript::OnMouseMoved{};
rt::ClassStatic<TouchEnded> MainScript::OnMouseEnded{};
rt::ClassStatic<float> MainScript::maxHeightFromCenter{0.0f};

rt::ClassStatic<rt::Handle<CameraController>> CameraController::instance{};
rt::ClassStatic<bool> CameraController::stop{false};

}  // namespace game
