#include "game/props/object_generator.hpp"

#include "game/core/camera_controller.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/item_mover.hpp"
#include "game/interaction/interactable.hpp"
#include "runtime/audio/audio_clip.hpp"
#include "runtime/core/log.hpp"
#include "runtime/data/codecs.hpp"
#include "runtime/input/input_service.hpp"
#include "runtime/render/camera.hpp"
#include "runtime/scene/node.hpp"

namespace game {

void ObjectGenerator::Start() {
    for (const auto& h : arrayOfObjectsHolding) {
        rt::Node* o = h.Get();
        if (!o) continue;
        if (auto* item = o->GetComponent<Interactable>()) item->isAllowToDrag = false;
        if (isObjectToHideAutoAtStart) o->SetActive(false);
    }
}

void ObjectGenerator::OnDisable() {
    // The release this press waited for will not come to a switched-off generator. A present lifted by
    // the press holds the camera lock on its own until it is let go.
    CameraController::cameraLock.Give(cameraHold_);
}

Interactable* ObjectGenerator::Release(rt::Node& object) {
    object.SetParent(nullptr);
    object.SetActive(true);
    auto* item = object.GetComponent<Interactable>();
    if (item) {
        item->isAllowToDrag = true;
    } else if (!warnedNoInteractable_) {
        warnedNoInteractable_ = true;
        rt::Log::Warning(Component::Describe() + ": '" + object.Path() + "' has no Interactable; it is shown where it is");
    }
    ++handedOut_;
    return item;
}

void ObjectGenerator::DropAtExit(rt::Node& object, Interactable& item) {
    if (const rt::Node* exit = instantiationPoint.Get()) object.SetPosition(exit->Position());
    item.InteractedWith();
}

void ObjectGenerator::PutUnderTheFinger(rt::Node& object, Interactable& item) {
    const rt::Vec2 pointer = rt::InputService::Of(GetWorld()).MousePosition();
    const rt::Vec3 screen{pointer.x, pointer.y, 0};
    if (const rt::Camera* cam = rt::Camera::Main(GetWorld())) {
        const rt::Vec3 w = cam->ScreenToWorld(screen);
        object.SetPosition(rt::Vec3{w.x, w.y, 0});
    }
    if (ItemMover* mover = ItemMover::instance->Get()) mover->OnTouchBegin(screen);
    // The drag controller lifts nothing while a drop settles or a mini-game holds the touches, and it
    // could lift something else in front of the object: then the object drops from where it is.
    if (ItemMover::selectedItem->Get() != &object) item.InteractedWith();
}

void ObjectGenerator::OnPointerDown() {
    if (GameManager::Instance().ForUI || ItemMover::selectedItem->Get()) return;
    const auto& input = rt::InputService::Of(GetWorld());
    if (input.IsPointerOverUi() || input.UiHoldsSelection()) return;
    CameraController::cameraLock.Take(cameraHold_);
    if (tappingSound) PlayEffectOnSoundManager(tappingSound, *this);

    const int size = static_cast<int>(arrayOfObjectsHolding.size());
    if (size == 0) {
        if (!warnedEmpty_) {
            warnedEmpty_ = true;
            rt::Log::Warning(Component::Describe() + ": its pool is empty; a press hands out nothing");
        }
        return;
    }
    if (currentIndexToActive >= size && !isGenerateInfinite) {
        // Used up: what is left inside the generator drops out, the child at index 1 each time.
        rt::Node* next = GetNode().Child(1);
        if (!next) return;
        // Only something that can be dropped comes out: never the generator's own exit or picture.
        if (!next->GetComponent<Interactable>()) {
            if (!warnedNoInteractable_) {
                warnedNoInteractable_ = true;
                rt::Log::Warning(Component::Describe() + ": its child '" + next->Name() +
                                 "' has no Interactable; it stays where it is");
            }
            return;
        }
        if (Interactable* item = Release(*next)) DropAtExit(*next, *item);
        return;
    }
    if (currentIndexToActive >= size || currentIndexToActive < 0) currentIndexToActive = 0;
    rt::Node* object = arrayOfObjectsHolding[static_cast<size_t>(currentIndexToActive)].Get();
    ++currentIndexToActive;
    if (!object) return;  // a pool object that is gone hands out nothing
    Interactable* item = Release(*object);
    if (!item) return;
    if (isObjectPickWhenClick)
        PutUnderTheFinger(*object, *item);
    else
        DropAtExit(*object, *item);
}

void ObjectGenerator::OnPointerUp() {
    // Under a popup only our own hold goes back: a flag set by hand is the popup's to clear.
    if (GameManager::Instance().ForUI)
        CameraController::cameraLock.Give(cameraHold_);
    else
        CameraController::cameraLock.Release(cameraHold_);
}

nlohmann::json ObjectGenerator::DumpState() const {
    rt::Json pool = rt::Json::array();
    for (const auto& h : arrayOfObjectsHolding) pool.push_back(h.Get() ? rt::Json(h.Get()->Path()) : rt::Json());
    return rt::Json{{"path", GetNode().Path()},
                    {"currentIndexToActive", currentIndexToActive},
                    {"handedOut", handedOut_},
                    {"pool", std::move(pool)}};
}

void ObjectGenerator::Describe(rt::KindBuilder<ObjectGenerator>& k) {
    k.Field("arrayOfObjectsHolding", &ObjectGenerator::arrayOfObjectsHolding)
        .Field("isObjectToHideAutoAtStart", &ObjectGenerator::isObjectToHideAutoAtStart)
        .Field("currentIndexToActive", &ObjectGenerator::currentIndexToActive)
        .Field("instantiationPoint", &ObjectGenerator::instantiationPoint)
        .Field("isGenerateInfinite", &ObjectGenerator::isGenerateInfinite)
        .Field("isObjectPickWhenClick", &ObjectGenerator::isObjectPickWhenClick)
        .Field("tappingSound", &ObjectGenerator::tappingSound);
}

}  // namespace game
