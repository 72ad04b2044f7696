#include "game/props/hinge_machines_objects.hpp"

#include <cmath>

#include "game/core/camera_controller.hpp"
#include "game/core/game_manager.hpp"
#include "runtime/data/codecs.hpp"
#include "runtime/input/input_service.hpp"
#include "runtime/render/camera.hpp"
#include "runtime/scene/node.hpp"

namespace game {

void HingeMachinesObjects::OnPointerDown() {
    following_ = false;
    if (GameManager::Instance().ForUI) return;
    const auto& input = rt::InputService::Of(GetWorld());
    if (input.IsPointerOverUi() || input.UiHoldsSelection()) return;
    const rt::Node* target = IK_CCD.Get();
    if (!target) return;
    CameraController::cameraLock.Take(cameraHold_);
    offset = GetNode().Position() - target->Position();
    following_ = true;
}

void HingeMachinesObjects::OnPointerDrag() {
    if (!following_) return;
    if (GameManager::Instance().ForUI) {
        following_ = false;  // a popup took the touch: the machine lets go of it
        return;
    }
    rt::Node* target = IK_CCD.Get();
    const rt::Camera* cam = rt::Camera::Main(GetWorld());
    if (!target || !cam) return;
    const rt::Vec2 p = rt::InputService::Of(GetWorld()).MousePosition();
    curScreenPoint = rt::Vec3{p.x, p.y, 0};
    curPosition = cam->ScreenToWorld(curScreenPoint) - offset;
    curPosition.z = target->Position().z;  // the finger moves it in the picture's plane only
    target->SetPosition(curPosition);
    if (const rt::Node* focus = focusPoint.Get()) {
        rt::Node& handle = GetNode();
        const rt::Vec3 d = focus->Position() - handle.Position();
        const float a = std::atan2(d.y, d.x) * rt::kRadToDeg;
        handle.SetRotation(rt::EaseRotationTowards(handle.Rotation(), rt::RotationAboutZ(a), DeltaTime() * kTurnRate));
    }
}

void HingeMachinesObjects::OnPointerUp() {
    following_ = false;
    // Under a popup only our own hold goes back: a flag set by hand is the popup's to clear.
    if (GameManager::Instance().ForUI)
        CameraController::cameraLock.Give(cameraHold_);
    else
        CameraController::cameraLock.Release(cameraHold_);
}

void HingeMachinesObjects::OnDisable() {
    following_ = false;
    // The release will not reach a switched-off arm; a drag under way keeps its own hold.
    CameraController::cameraLock.Give(cameraHold_);
}

nlohmann::json HingeMachinesObjects::DumpState() const {
    const rt::Node* target = IK_CCD.Get();
    const rt::Vec3 p = GetNode().Position();
    return rt::Json{{"path", GetNode().Path()},
                    {"following", following_},
                    {"handle", {p.x, p.y}},
                    {"angle", GetNode().Euler().z},
                    {"target", target ? rt::Json::array({target->Position().x, target->Position().y}) : rt::Json()}};
}

void HingeMachinesObjects::Describe(rt::KindBuilder<HingeMachinesObjects>& k) {
    k.Field("offset", &HingeMachinesObjects::offset)
        .Field("curScreenPoint", &HingeMachinesObjects::curScreenPoint)
        .Field("curPosition", &HingeMachinesObjects::curPosition)
        .Field("IK_CCD", &HingeMachinesObjects::IK_CCD)
        .Field("focusPoint", &HingeMachinesObjects::focusPoint);
}

}  // namespace game
