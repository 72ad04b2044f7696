#include "game/characters/for_hand_item_tapped.hpp"

#include "game/core/camera_controller.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/item_mover.hpp"
#include "game/interaction/interactable.hpp"
#include "runtime/input/input_service.hpp"
#include "runtime/physics/box_collider.hpp"
#include "runtime/render/camera.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"

namespace game {

ForHandItemTapped::ForHandItemTapped(const ForHandItemTapped& other)
    : rt::Behaviour(other),
      MyParent(other.MyParent),
      ObjectToSwitch(other.ObjectToSwitch),
      myCollider(other.myCollider),
      isTapped(other.isTapped) {}

void ForHandItemTapped::Start() {
    myCollider = GetNode().GetComponent<rt::BoxCollider>();
    isTapped = false;
}

void ForHandItemTapped::GiveBack() {
    isTapped = false;
    CameraController::cameraLock.Give(cameraHold_);
    ItemMover::dragLock.Give(dragHold_);
}

void ForHandItemTapped::OnDisable() {
    GiveBack();
}

void ForHandItemTapped::OnDestroy() {
    GiveBack();
}

void ForHandItemTapped::Update() {
    const auto& input = rt::InputService::Of(GetWorld());
    if (input.MouseButtonDown(0)) {
        rt::Camera* cam = rt::Camera::Main(GetWorld());
        rt::BoxCollider* box = myCollider.Get();
        Interactable* item = ObjectToSwitch.Get();
        if (cam && box && item) {
            const rt::Vec2 p = input.MousePosition();
            const rt::Vec3 w = cam->ScreenToWorld(rt::Vec3{p.x, p.y, 0});
            const rt::Vec3 at{w.x, w.y, 0};
            const GameManager& gm = GameManager::Instance();
            // Never steal: a drag already under way, or a drop still settling, keeps the finger.
            const bool busy = ItemMover::selectedItem->Get() || ItemMover::dragLock.IsHeld();
            if (box->Bounds().ContainsXY(at) && !gm.ForUI && !gm.ForMiniGame && !busy) {
                CameraController::cameraLock.Take(cameraHold_);
                ItemMover::dragLock.Take(dragHold_);
                rt::Node& n = item->GetNode();
                ItemMover::selectedItem = rt::Handle<rt::Node>(&n);
                for (rt::SpriteRenderer* s : n.GetComponentsInChildren<rt::SpriteRenderer>(false))
                    s->sortingLayerName = "Drag_Layer";
                n.SetParent(nullptr);
                n.SetLocalScale(item->originalScale);
                n.SetRotation(item->originalRotation);
                n.SetPosition(at);
                // The drag controller carries it from here at the offset it finds now: under the finger.
                if (ItemMover* mover = ItemMover::instance->Get()) mover->offset = rt::Vec3{};
                item->ChildOfPAO = false;
                isTapped = true;
            }
        }
    }
    if (input.MouseButtonUp(0) && isTapped) GiveBack();
}

void ForHandItemTapped::Describe(rt::KindBuilder<ForHandItemTapped>& k) {
    k.Field("MyParent", &ForHandItemTapped::MyParent)
        .Field("ObjectToSwitch", &ForHandItemTapped::ObjectToSwitch)
        .Field("myCollider", &ForHandItemTapped::myCollider)
        .Field("isTapped", &ForHandItemTapped::isTapped);
}

}  // namespace game
