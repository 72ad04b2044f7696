#include "game/core/touch_controller.hpp"

#include "game/core/action_handler.hpp"
#include "runtime/core/log.hpp"
#include "runtime/input/input_service.hpp"
#include "runtime/physics/collider.hpp"
#include "runtime/physics/physics_world.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"

namespace game {

rt::ClassStatic<rt::Handle<TouchController>> TouchController::instance{};
rt::ClassStatic<bool> TouchController::IsStop{false};
rt::ClassStatic<std::vector<TouchLocation>> TouchController::touches{};

void TouchController::Awake() {
    instance = rt::Handle<TouchController>(this);
}

void TouchController::Start() {
    myCamera = rt::Camera::Main(GetWorld());
    *IsStop = false;
    stop = false;
    onTouchMove = false;
    SelectedItem.Reset();
    hits_.reserve(16);
}

void TouchController::Update() {
    if (*IsStop) return;
    const auto& input = rt::InputService::Of(GetWorld());
    if (input.MouseButtonDown(0)) {
        if (input.IsPointerOverUi() || input.UiHoldsSelection()) return;
        rt::Camera* cam = myCamera.Get();
        if (!cam) return;
        rt::Vec2 p = input.MousePosition();
        rt::Node* picked = gettingtheSelectedObject(cam->ScreenToWorld(rt::Vec3{p.x, p.y, 0}));
        if (picked) {
            SelectedItem = rt::Handle<rt::Node>(picked);
            stop = true;
            onTouchMove = false;
            if (auto* handler = picked->GetComponent<ActionHandler>()) handler->OnMouseDown.Raise();
            rt::Log::Debug("Object Selected " + picked->Name());
        } else {
            rt::Log::Debug("Nothing Selected ");
        }
    } else if (input.MouseButton(0)) {
        if (!onTouchMove)
            if (rt::Node* n = SelectedItem.Get())
                if (auto* handler = n->GetComponent<ActionHandler>(); handler && handler->isDragable)
                    handler->OnMouseDrag.Raise();
    } else if (input.MouseButtonUp(0)) {
        if (!onTouchMove)
            if (rt::Node* n = SelectedItem.Get()) {
                if (auto* handler = n->GetComponent<ActionHandler>()) handler->OnMouseUp.Raise();
                SelectedItem.Reset();
            }
        stop = false;
        onTouchMove = false;
    }
}

rt::Node* TouchController::gettingtheSelectedObject(rt::Vec3 location) {
    hits_.clear();
    rt::PhysicsWorld::Of(GetWorld())
        .OverlapCircle(location.xy(), 0.1f, hits_, rt::QueryFilter{rt::kAllLayers, true});
    rt::Node* chosen = nullptr;
    // Starting at 0 with a strict comparison leaves out orders of 0 and below, and a tie goes to
    // the earlier hit: orders 0, 3, 3 select the second collider's node.
    int best = 0;
    for (rt::Collider* c : hits_) {
        int order = GetHighestSortingOrder(c->GetNode());
        if (order > best) {
            best = order;
            chosen = &c->GetNode();
        }
    }
    return chosen;
}

// The `first` flag lets negative orders replace the -1 default: sprites at -5 and -3 give -3,
// where a plain maximum would stay at -1.
int TouchController::GetHighestSortingOrder(rt::Node& ObjectToCheck) const {
    int highest = -1;
    bool first = true;
    for (rt::SpriteRenderer* s : ObjectToCheck.GetComponentsInChildren<rt::SpriteRenderer>(true)) {
        if (first || s->sortingOrder > highest) highest = s->sortingOrder;
        first = false;
    }
    return highest;
}

void TouchController::Describe(rt::KindBuilder<TouchController>& k) {
    k.Field("myCamera", &TouchController::myCamera)
        .Field("stop", &TouchController::stop)
        .Field("onTouchMove", &TouchController::onTouchMove)
        .Field("SelectedItem", &TouchController::SelectedItem);
}

}  // namespace game
