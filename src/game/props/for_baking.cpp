#include "game/props/for_baking.hpp"

#include <algorithm>

#include "game/core/game_manager.hpp"
#include "game/props/locker_object.hpp"
#include "game/props/press_box.hpp"
#include "game/props/props_dump.hpp"
#include "runtime/core/log.hpp"
#include "runtime/input/input_service.hpp"
#include "runtime/physics/box_collider.hpp"
#include "runtime/render/picture.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"

namespace game {

ForBaking::ForBaking(const ForBaking& other)
    : rt::Behaviour(other),
      OvenPlacingArea(other.OvenPlacingArea),
      BakedChicken(other.BakedChicken),
      hasChild(other.hasChild),
      ovenDoor(other.ovenDoor),
      myCollider(other.myCollider),
      isTapped(other.isTapped),
      startBaking(other.startBaking),
      Chicken(other.Chicken),
      progress_(other.progress_) {}

void ForBaking::Start() {
    myCollider = GetNode().GetComponent<rt::BoxCollider>();
    if (!myCollider.Get())
        rt::Log::Warning(Component::Describe() +
                         ": no box collider of its own; the oven has no button to press");
    SetButton(false);
    progress_ = 0;
    SetChickenAlpha(0);
    hasChild = isTapped = startBaking = false;
}

void ForBaking::OnDisable() {
    locks_.GiveBack();
}

rt::Node* ForBaking::Thing() const {
    const rt::Node* point = OvenPlacingArea.Get();
    return point ? point->Child(0) : nullptr;
}

void ForBaking::SetChickenAlpha(float a) {
    if (rt::SpriteRenderer* s = Chicken.Get()) s->color = rt::Color{1, 1, 1, std::clamp(a, 0.0f, 1.0f)};
}

void ForBaking::SetButton(bool enabled) {
    if (rt::BoxCollider* c = myCollider.Get()) c->SetEnabled(enabled);
}

void ForBaking::ArmOrDisarm() {
    const LockerObject* door = ovenDoor.Get();
    const bool holds = Thing() != nullptr;
    const bool open = !door || door->CurrentState() == lockerState::open;
    if (hasChild && (!holds || open)) {
        hasChild = false;
        SetButton(false);
    } else if (!hasChild && holds && door && door->CurrentState() == lockerState::close) {
        hasChild = true;
        SetButton(true);
        isTapped = false;
    }
}

bool ForBaking::Press() {
    rt::InputService* input = GetWorld().FindService<rt::InputService>();
    if (!input || !input->MouseButtonDown(0)) return true;
    rt::BoxCollider* button = myCollider.Get();
    if (!button || !button->Enabled()) return true;
    // The pointer is read directly, so a press on a button or popup above the oven is told apart here.
    if (input->IsPointerOverUi() || input->UiHoldsSelection()) return true;
    const rt::Vec2 m = input->MousePosition();
    const auto p = PressBox::WorldPoint(GetWorld(), rt::Vec3{m.x, m.y, 0});
    if (!p || !PressBox::Hits(button->Bounds(), *p)) return true;
    if (GameManager::Instance().ForUI) return false;
    locks_.TakeBoth();
    isTapped = true;
    rt::Log::Debug("Here");
    if (LockerObject* door = ovenDoor.Get()) door->SetEnabled(false);
    SetButton(false);
    startBaking = true;
    return true;
}

void ForBaking::Bake() {
    if (progress_ < 1) {
        progress_ += kBakeRate * DeltaTime();
        SetChickenAlpha(progress_);
        return;
    }
    FinishBaking();
}

void ForBaking::FinishBaking() {
    startBaking = false;
    LockerObject* door = ovenDoor.Get();
    if (door) door->SetEnabled(true);
    SetButton(true);
    if (rt::Node* thing = Thing()) {
        auto* sprite = thing->GetComponent<rt::SpriteRenderer>();
        if (!sprite) sprite = thing->GetComponentInChildren<rt::SpriteRenderer>(true);
        if (sprite && BakedChicken) {
            sprite->picture = BakedChicken;
            // What a finger lifts is what it sees: the box follows the new picture, kept as the same
            // collider so the drops that know it still do.
            if (auto* box = thing->GetComponent<rt::BoxCollider>(); box && &sprite->GetNode() == thing) {
                const rt::Vec2 size = sprite->LocalSize();
                if (size.x > 0 && size.y > 0)
                    box->SetBox(
                        rt::Vec2{(0.5f - sprite->pivot.x) * size.x, (0.5f - sprite->pivot.y) * size.y}, size);
            }
        }
    } else if (!warnedNothingToBake_) {
        warnedNothingToBake_ = true;
        rt::Log::Warning(
            Component::Describe() +
            ": baking ended with nothing on the oven's snap point; the door opens on an empty oven");
    }
    progress_ = 0;
    SetChickenAlpha(0);
    if (door) door->SetCurrentState(lockerState::open);
}

void ForBaking::Update() {
    ArmOrDisarm();
    if (!Press()) return;
    if (rt::InputService* input = GetWorld().FindService<rt::InputService>();
        input && input->MouseButtonUp(0) && isTapped) {
        locks_.Released(true);
        isTapped = false;
    }
    if (startBaking) Bake();
}

const char* ForBaking::StateName() const {
    if (startBaking) return "baking";
    return hasChild ? "loaded" : "empty";
}

nlohmann::json ForBaking::DumpState() const {
    const rt::Node* thing = Thing();
    const rt::SpriteRenderer* sprite = thing ? thing->GetComponent<rt::SpriteRenderer>() : nullptr;
    const rt::BoxCollider* button = myCollider.Get();
    const LockerObject* door = ovenDoor.Get();
    return rt::Json{
        {"path", GetNode().Path()},
        {"state", StateName()},
        {"hasChild", hasChild},
        {"isTapped", isTapped},
        {"startBaking", startBaking},
        {"progress", progress_},
        {"buttonEnabled", button && button->Enabled()},
        {"door", door ? rt::Json(door->CurrentState() == lockerState::open ? "open" : "close") : rt::Json()},
        {"doorAnswersPresses", door && door->Enabled()},
        {"thing", PropsDump::PathOf(thing)},
        {"baked", sprite && BakedChicken && sprite->picture == BakedChicken}};
}

void ForBaking::Describe(rt::KindBuilder<ForBaking>& k) {
    k.Field("OvenPlacingArea", &ForBaking::OvenPlacingArea)
        .Field("BakedChicken", &ForBaking::BakedChicken)
        .Field("hasChild", &ForBaking::hasChild)
        .Field("ovenDoor", &ForBaking::ovenDoor)
        .Field("myCollider", &ForBaking::myCollider)
        .Field("isTapped", &ForBaking::isTapped)
        .Field("startBaking", &ForBaking::startBaking)
        .Field("Chicken", &ForBaking::Chicken);
}

}  // namespace game
