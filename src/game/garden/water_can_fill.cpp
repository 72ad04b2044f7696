#include "game/garden/water_can_fill.hpp"

#include <algorithm>

#include "game/core/game_manager.hpp"
#include "game/core/item_mover.hpp"
#include "game/garden/water_can.hpp"
#include "game/interaction/interactable.hpp"
#include "game/interaction/sound_manager.hpp"
#include "runtime/anim/animation_clip.hpp"
#include "runtime/anim/animator.hpp"
#include "runtime/audio/audio_source.hpp"
#include "runtime/input/input_service.hpp"
#include "runtime/physics/box_collider.hpp"
#include "runtime/render/camera.hpp"
#include "runtime/scene/node.hpp"

namespace game {

game::WaterCan* WaterCanFill::Can() const {
    rt::Node* n = WaterCan.Get();
    return n ? n->GetComponent<game::WaterCan>() : nullptr;
}

void WaterCanFill::Start() {
    myCamera = rt::Camera::Main(GetWorld());
    isTurned = false;
    hasChild = false;
}

void WaterCanFill::SetFalling(float reach) {
    rt::Node* tap = TapToPress.Get();
    if (rt::Node* water = tap ? tap->Child(0) : nullptr) water->SetLocalScale({1, reach, 1});
}

bool WaterCanFill::PressedOnTap() const {
    const auto& input = rt::InputService::Of(GetWorld());
    if (!input.MouseButtonDown(0)) return false;
    // The press belongs to whatever UI layer holds the touch (the settings popup, a button over the
    // tap), not to the tap behind it.
    const GameManager& gm = GameManager::Instance();
    if (gm.ForUI || gm.ForMiniGame || input.IsPointerOverUi() || input.UiHoldsSelection()) return false;
    rt::Camera* cam = myCamera.Get();
    rt::Node* tap = TapToPress.Get();
    auto* box = tap ? tap->GetComponent<rt::BoxCollider>() : nullptr;
    if (!cam || !box) return false;
    const rt::Vec2 screen = input.MousePosition();
    const rt::Vec3 w = cam->ScreenToWorld({screen.x, screen.y, 0});
    if (!box->Bounds().ContainsXY({w.x, w.y, 0})) return false;
    // A press that lifts a thing is the thing's: a person standing in front of the tap is carried
    // off without turning the water on or off. (Whether the drag controller has taken it yet this
    // frame or is about to, it is in the finger or under it.)
    ItemMover* mover = ItemMover::instance->Get();
    return !(mover && (ItemMover::selectedItem->Get() || mover->DraggableAt({screen.x, screen.y, 0})));
}

void WaterCanFill::StopOwnLoop() {
    SoundManager* sm = SoundManager::instance->Get();
    rt::AudioSource* loop = sm ? sm->loopSource.Get() : nullptr;
    if (loop && WaterRunning && loop->clip == WaterRunning) sm->StopLoop();
}

void WaterCanFill::ToggleTap() {
    PlayEffectOnSoundManager(TapClick, *this);
    rt::Node* tap = TapToPress.Get();
    rt::Animator* animator = tap ? tap->GetComponent<rt::Animator>() : nullptr;
    game::WaterCan* can = Can();
    if (isTurned) {
        isTurned = false;
        if (animator && TapOff) animator->Play(TapOff->name);
        if (can) can->IsFilling = false;
        StopOwnLoop();
    } else {
        isTurned = true;
        if (animator && TapOn) animator->Play(TapOn->name);
        if (can) can->IsFilling = hasChild;
        if (SoundManager* sm = SoundManager::instance->Get(); sm && WaterRunning) sm->PlayLoop(WaterRunning);
    }
}

void WaterCanFill::Update() {
    game::WaterCan* can = Can();
    rt::Node* spot = CheckChildOf.Get();
    const bool canBelow = spot && spot->ChildCount() > 0;
    if (canBelow && !hasChild) {
        hasChild = true;
        SetFalling(1);
        if (isTurned && can) can->IsFilling = true;
    } else if (!canBelow && hasChild) {
        hasChild = false;
        SetFalling(2);
        if (can) can->IsFilling = false;
    }

    if (PressedOnTap()) ToggleTap();

    rt::Node* puddle = GroundSplash.Get();
    if (!puddle) return;
    const rt::Vec3 s = puddle->LocalScale();
    const float step = kPuddleRate * DeltaTime();
    const bool filling = can && can->IsFilling;
    if (isTurned && !filling) {
        if (s.x <= 1) puddle->SetLocalScale({s.x + step, s.y + step, 1});
    } else if (!isTurned && s.x > 0) {
        // Dries to nothing, never past it: a negative scale would show the puddle mirrored.
        puddle->SetLocalScale({std::max(0.0f, s.x - step), std::max(0.0f, s.y - step), 1});
    }
}

void WaterCanFill::OnEnable() {
    // Back in the scene with the tap still open: its water is heard again.
    if (isTurned && WaterRunning)
        if (SoundManager* sm = SoundManager::instance->Get()) sm->PlayLoop(WaterRunning);
}

void WaterCanFill::OnDisable() {
    // A tap that no longer runs its step must not leave its water playing.
    if (isTurned) StopOwnLoop();
}

void WaterCanFill::Describe(rt::KindBuilder<WaterCanFill>& k) {
    k.Field("WaterCan", &WaterCanFill::WaterCan)
        .Field("CheckChildOf", &WaterCanFill::CheckChildOf)
        .Field("hasChild", &WaterCanFill::hasChild)
        .Field("TapToPress", &WaterCanFill::TapToPress)
        .Field("TapOn", &WaterCanFill::TapOn)
        .Field("TapOff", &WaterCanFill::TapOff)
        .Field("GroundSplash", &WaterCanFill::GroundSplash)
        .Field("TapClick", &WaterCanFill::TapClick)
        .Field("WaterRunning", &WaterCanFill::WaterRunning)
        .Field("myCamera", &WaterCanFill::myCamera)
        .Field("isTurned", &WaterCanFill::isTurned)
        .Method("ToggleTap", &WaterCanFill::ToggleTap);
}

}  // namespace game
