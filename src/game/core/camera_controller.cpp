#include "game/core/camera_controller.hpp"

#include "game/core/game_manager.hpp"
#include "game/core/item_mover.hpp"
#include "game/core/main_script.hpp"
#include "runtime/core/log.hpp"
#include "runtime/input/input_service.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"

namespace game {

void CameraController::Awake() {
    instance = rt::Handle<CameraController>(this);
    isTouchEnabled = true;
}

void CameraController::Start() {
    myCamera = GetNode().GetComponent<rt::Camera>();
    if (!myCamera)
        rt::Log::Warning(Component::Describe() + ": no Camera on this object; the scene does not pan");
    // MainScript publishes itself in its Awake. When there is none, bgTransform keeps the value it
    // already had.
    if (MainScript* main = MainScript::instance->Get()) bgTransform = main->bgTransform;
    SetCameraRelatedSettings();
}

void CameraController::OnSceneChange() {
    if (MainScript* main = MainScript::instance->Get()) bgTransform = main->bgTransform;
    SetCameraRelatedSettings();
}

// Turns the background's width and the view's width into the range the camera's centre may take.
// It leaves the limits equal when either the camera or the sprite is missing, so a pan then has no
// room to move.
void CameraController::SetCameraRelatedSettings() {
    rt::Camera* cam = myCamera.Get();
    rt::Node* bg = bgTransform.Get();
    auto* sprite = bg ? bg->GetComponent<rt::SpriteRenderer>() : nullptr;
    if (!cam || !sprite) {
        if (cam)
            rt::Log::Warning(Component::Describe() +
                             ": the background has no sprite; the camera stays where it is");
        float x = cam ? cam->GetNode().Position().x : 0.0f;
        minimum_CameraX = maximum_CameraX = x;
        return;
    }
    rt::Vec2 screen = cam->ScreenSize();
    // orthographicSize is half the view's height, so the aspect ratio turns it into half the
    // width: size 5 on a 1280x720 screen gives about 8.89.
    float halfWidth = cam->orthographicSize * screen.x / screen.y;
    float w = sprite->Bounds().Size().x;
    float bx = bg->Position().x;
    // Each limit is a background edge moved inwards by half a view. A background 30 wide centred
    // on 0 with a half width of 8.89 gives -6.11 to 6.11.
    minimum_CameraX = bx - w * 0.5f + halfWidth;
    maximum_CameraX = bx + w * 0.5f - halfWidth;
    // A background narrower than the view: no x shows only background, so keep the view centred on it
    // rather than letting the clamp pick an edge.
    if (minimum_CameraX > maximum_CameraX) minimum_CameraX = maximum_CameraX = bx;
}

void CameraController::Update() {
    const GameManager& gm = GameManager::Instance();
    if (gm.ForUI || gm.ForMiniGame) {
        // Whatever took the touches (a mini-game opened by a tap in the room, a panel) also takes the
        // lift of the finger that began a pan: a pan left open would follow the pointer afterwards.
        onTouchMove = false;
        return;
    }
    const auto& input = rt::InputService::Of(GetWorld());
    if (input.MouseButtonDown(0)) {
        rt::Vec2 p = input.MousePosition();
        OnTouchBegin(rt::Vec3{p.x, p.y, 0});
    } else if (input.MouseButtonUp(0)) {
        onTouchMove = false;
    } else if (onTouchMove) {
        OnTouchMoved();
    }
}

void CameraController::OnTouchBegin(rt::Vec3 mousePosition) {
    const auto& input = rt::InputService::Of(GetWorld());
    if (input.IsPointerOverUi() || input.UiHoldsSelection() || cameraLock.IsHeld()) return;
    // A finger on a toy means the toy, even while the last drop still settles and nothing can be
    // lifted yet: the room never slides away under it.
    if (ItemMover* mover = ItemMover::instance->Get(); mover && mover->DraggableAt(mousePosition)) return;
    rt::Camera* cam = myCamera.Get();
    if (!cam) return;
    TouchStartingPosition = mousePosition;
    CameraStartingPostion = cam->GetNode().Position();
    onTouchMove = true;
}

void CameraController::OnTouchMoved() {
    if (cameraLock.IsHeld()) return;
    rt::Camera* cam = myCamera.Get();
    if (!cam) return;
    rt::Vec2 p = rt::InputService::Of(GetWorld()).MousePosition();
    currentTouchPosition = rt::Vec3{p.x, p.y, 0};
    // Both points go through the camera where it is now, so the difference is the finger's travel in
    // world units; the camera moves the opposite way and the scene follows the finger.
    rt::Vec3 delta = cam->ScreenToWorld(currentTouchPosition) - cam->ScreenToWorld(TouchStartingPosition);
    float x = (CameraStartingPostion + delta * -1.0f).x;
    x = std::max(minimum_CameraX, std::min(x, maximum_CameraX));
    rt::Node& camNode = cam->GetNode();
    camNode.SetPosition(rt::Vec3{x, camNode.Position().y, -10.0f});
}

void CameraController::OnTouchEnded() {
    onTouchMove = false;
}

void CameraController::Describe(rt::KindBuilder<CameraController>& k) {
    k.Field("isTouchEnabled", &CameraController::isTouchEnabled)
        .Field("myCamera", &CameraController::myCamera)
        .Field("minimum_CameraX", &CameraController::minimum_CameraX)
        .Field("maximum_CameraX", &CameraController::maximum_CameraX)
        .Field("TouchStartingPosition", &CameraController::TouchStartingPosition)
        .Field("currentTouchPosition", &CameraController::currentTouchPosition)
        .Field("CameraStartingPostion", &CameraController::CameraStartingPostion)
        .Field("bgTransform", &CameraController::bgTransform)
        .Field("onTouchMove", &CameraController::onTouchMove)
        .Method("SetCameraRelatedSettings", &CameraController::SetCameraRelatedSettings)
        .Method("OnSceneChange", &CameraController::OnSceneChange)
        .Method("OnTouchMoved", &CameraController::OnTouchMoved)
        .Method("OnTouchEnded", &CameraController::OnTouchEnded);
}

}  // namespace game
