#include "game/core/item_mover.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/core/camera_controller.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/main_script.hpp"
#include "game/interaction/interactable.hpp"
#include "game/interaction/placing_object_data.hpp"
#include "game/interaction/sound_manager.hpp"
#include "runtime/anim/animator.hpp"
#include "runtime/audio/audio_source.hpp"
#include "runtime/core/log.hpp"
#include "runtime/core/random.hpp"
#include "runtime/input/input_service.hpp"
#include "runtime/physics/collider.hpp"
#include "runtime/physics/physics_world.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"

namespace game {

namespace {
constexpr float kPressRadius = 0.1f;
constexpr int kNoOrder = -100;
constexpr float kReleaseWait = 0.05f;
// The squash of a lifted object at its deepest: a little wider and lower.
const rt::Vec3 kSquash{1.12f, 0.88f, 1.0f};
}  // namespace

void ItemMover::Awake() {
    instance = rt::Handle<ItemMover>(this);
}

// The events are static and can outlive this component, so OnDisable must remove exactly the pairs
// added here.
void ItemMover::OnEnable() {
    MainScript::OnMouseDown->Add(this, &ItemMover::OnTouchBegin);
    MainScript::OnMouseMoved->Add(this, &ItemMover::OnTouchMoved);
    MainScript::OnMouseEnded->Add(this, &ItemMover::OnTouchEnded);
}

void ItemMover::OnDisable() {
    MainScript::OnMouseDown->Remove(this, &ItemMover::OnTouchBegin);
    MainScript::OnMouseMoved->Remove(this, &ItemMover::OnTouchMoved);
    MainScript::OnMouseEnded->Remove(this, &ItemMover::OnTouchEnded);
}

void ItemMover::Start() {
    // Replaces whatever camera the scene data put in the field.
    myCamera = rt::Camera::Main(GetWorld());
    // A snapshot: MainScript must have measured the background in its Awake by now, and a later
    // change there does not reach this copy.
    screenMaxHeight = *MainScript::maxHeightFromCenter;
    hits_.reserve(32);
}

rt::Camera* ItemMover::CameraOrWarn() {
    rt::Camera* cam = myCamera.Get();
    if (!cam && !warnedNoCamera_) {
        warnedNoCamera_ = true;
        rt::Log::Warning(Component::Describe() + ": the scene has no camera; presses lift nothing");
    }
    return cam;
}

Interactable* ItemMover::DraggableAt(rt::Vec3 screenPosition, rt::Collider** hit) {
    rt::Camera* cam = CameraOrWarn();
    if (!cam) return nullptr;
    const rt::Vec3 w = cam->ScreenToWorld(screenPosition);
    hits_.clear();
    rt::PhysicsWorld::Of(GetWorld())
        .OverlapCircle(rt::Vec2{w.x, w.y}, kPressRadius, hits_, rt::QueryFilter{interactableLayer, true});
    // The finger gets the object whose picture is drawn in front: candidates compare by the drawing
    // order of their front-most part (layer, order, and the renderer's own tie-breaks), so two toys of
    // equal order never disagree between what is seen and what is lifted. A tapping order of kNoOrder
    // or below still means "never lifted".
    rt::Collider* chosen = nullptr;
    Interactable* item = nullptr;
    rt::DrawOrder best;
    for (rt::Collider* c : hits_) {
        auto* candidate = c->GetNode().GetComponent<Interactable>();
        if (!candidate || !candidate->isAllowToDrag || candidate->GetHighestSortingOrderTapping() <= kNoOrder)
            continue;
        const rt::DrawOrder front = candidate->TappingDrawOrder();
        if (!item || front > best) {
            best = front;
            chosen = c;
            item = candidate;
        }
    }
    if (hit) *hit = chosen;
    return item;
}

void ItemMover::OnTouchBegin(rt::Vec3 mosPos) {
    const GameManager& gm = GameManager::Instance();
    if (gm.ForUI || gm.ForMiniGame) return;
    rt::Camera* cam = CameraOrWarn();
    if (!cam) return;
    rt::Vec3 w = cam->ScreenToWorld(mosPos);
    location = rt::Vec3{w.x, w.y, 0};
    if (selectedItem->Get() || dragLock.IsHeld()) {
        // The last drop is still settling. A finger on a toy waits for it instead of being lost: the
        // toy under it is lifted the moment the drop has settled, if the finger is still down.
        waitingPress_ = DraggableAt(mosPos) != nullptr;
        return;
    }

    rt::Collider* chosen = nullptr;
    Interactable* item = DraggableAt(mosPos, &chosen);
    if (!item) return;
    rt::Node& node = item->GetNode();

    if (auto* animator = node.GetComponent<rt::Animator>()) item->SetMyAnimationName(animator->FirstClip());

    SoundManager* sounds = SoundManager::instance->Get();
    rt::AudioSource* effect = sounds ? sounds->effectSource.Get() : nullptr;
    if (chosen->GetNode().CompareTag("Character")) {
        const auto& voices = item->CharacterVoiceClips();
        int pool = static_cast<int>(std::min<size_t>(3, voices.size()));
        if (pool == 0)
            rt::Log::Warning(item->Component::Describe() + ": a character without voices is lifted silently");
        else if (effect)
            effect->PlayOneShot(voices[static_cast<size_t>(rt::Random::Game().Range(0, pool))]);
    } else if (item->tappingSound && effect) {
        effect->PlayOneShot(item->tappingSound);
    }

    CameraController::cameraLock.Take(cameraHold_);
    item->HoldDragLock();

    selectedItem = rt::Handle<rt::Node>(&node);
    node.SetParent(nullptr);
    node.SetLocalScale(item->originalScale);
    node.SetLocalRotation(item->originalRotation);
    if (rt::Node* onTap = item->ObjectToTurnOnTap.Get()) onTap->SetActive(true);
    previousPosition = node.Position();

    // A small squash answers the touch at once, before the finger has moved at all (see Update).
    heldScale_ = item->originalScale;
    squashTime_ = 0;

    item->StartAction();
    item->ChildOfPAO = false;
    item->RefreshPictureForDrag();

    for (rt::SpriteRenderer* s : node.GetComponentsInChildren<rt::SpriteRenderer>(false))
        s->sortingLayerName = "Drag_Layer";

    rt::Vec2 pointer = rt::InputService::Of(GetWorld()).MousePosition();
    offset = node.Position() - cam->ScreenToWorld(rt::Vec3{pointer.x, pointer.y, 0});

    // The areas the object carries (a tray's spots) must not catch the object itself or others mid-air.
    for (PlacingObjectData* area : node.GetComponentsInChildren<PlacingObjectData>(true))
        if (rt::Collider* c = area->myCollider2D.Get()) c->SetEnabled(false);

    if (item->isAllowToChangeAnimation)
        if (auto* animator = node.GetComponent<rt::Animator>())
            if (auto first = animator->FirstClip()) animator->Play(first->name);

    item->StopLoopSound();
}

// The event brings no position, so the pointer is read here. Height is limited before the position
// is set, and scaling comes last because it reads the node's new y.
void ItemMover::OnTouchMoved() {
    rt::Node* node = selectedItem->Get();
    if (!node) return;
    rt::Camera* cam = myCamera.Get();
    if (!cam) return;
    rt::Vec2 pointer = rt::InputService::Of(GetWorld()).MousePosition();
    curScreenPoint = rt::Vec3{pointer.x, pointer.y, 0};
    curPosition = cam->ScreenToWorld(curScreenPoint) + offset;
    float camY = cam->GetNode().Position().y;
    // The range is centred on the camera's y: with the camera at 0 and a reach of 5, y stays
    // within -5 to 5. x is left free.
    curPosition.y = std::max(camY - screenMaxHeight, std::min(curPosition.y, camY + screenMaxHeight));
    node->SetPosition(curPosition);
    if (isScalingEffectUse) ScaleByHeight(*node);
}

void ItemMover::ScaleByHeight(rt::Node& node) {
    float y = node.Position().y;
    // Written as the scene designers think of it, from the top limit down; TopYLimit cancels out.
    float t = ((TopYLimit + y) - TopYLimit) / BottomYLimit;
    t = std::max(0.0f, std::min(t, 1.0f));
    float s = minScaling + (maxScaling - minScaling) * t;
    if (&node == selectedItem->Get()) {
        heldScale_ = rt::Vec3{s, s, s};
        ApplyHeldScale(node);
    } else {
        node.SetLocalScale(rt::Vec3{s, s, s});
    }
}

void ItemMover::ApplyHeldScale(rt::Node& node) const {
    // The squash of the pick-up rides on whatever scale the height gives: wider and lower, then back,
    // over kSquashSeconds, following a half sine so it starts and ends at rest.
    float k = 0;
    if (squashTime_ >= 0 && squashTime_ < kSquashSeconds)
        k = std::sin(squashTime_ / kSquashSeconds * std::numbers::pi_v<float>);
    node.SetLocalScale(rt::Scale(heldScale_, rt::Lerp(rt::Vec3{1, 1, 1}, kSquash, k)));
}

void ItemMover::ChangeMyScaleAccordingToWorld(rt::Node* objectToScale) {
    if (!isScalingEffectUse || !objectToScale) return;
    ScaleByHeight(*objectToScale);
}

void ItemMover::Update() {
    if (squashTime_ >= 0) {
        if (rt::Node* held = selectedItem->Get()) {
            squashTime_ += GetTime().deltaTime;
            if (squashTime_ >= kSquashSeconds) squashTime_ = -1;
            ApplyHeldScale(*held);
        } else {
            squashTime_ = -1;
        }
    }
    if (!waitingPress_) return;
    const auto& input = rt::InputService::Of(GetWorld());
    if (!input.MouseButton(0)) {
        waitingPress_ = false;  // the finger lifted first: nothing to lift
        return;
    }
    if (selectedItem->Get() || dragLock.IsHeld()) return;
    waitingPress_ = false;
    const rt::Vec2 p = input.MousePosition();
    OnTouchBegin(rt::Vec3{p.x, p.y, 0});
}

void ItemMover::OnTouchEnded() {
    waitingPress_ = false;
    const rt::Handle<rt::Node> held = *selectedItem;
    StartSequence(rt::Sequence().Wait(kReleaseWait).Do([this, held] { DropSelected(held); }));
}

void ItemMover::DropSelected(rt::Handle<rt::Node> held) {
    rt::Node* node = selectedItem->Get();
    // A release that held nothing (a quick tap) must not drop what a press lifted in the 0.05 s since.
    if (node && node != held.Get()) return;
    if (node) {
        auto* item = node->GetComponent<Interactable>();
        selectedItem->Reset();
        if (item) {
            item->EndAction();
            item->InteractedWith();
            if (rt::Node* onTap = item->ObjectToTurnOnTap.Get()) onTap->SetActive(false);
        }
    }
    // A flag a prop set by hand goes with the drag's end, but a lock someone else still holds stays.
    CameraController::cameraLock.Release(cameraHold_);
}

// Lists instance fields and the two handlers without parameters; the class-wide state is not part
// of the description.
void ItemMover::Describe(rt::KindBuilder<ItemMover>& k) {
    k.Field("interactableLayer", &ItemMover::interactableLayer)
        .Field("isScalingEffectUse", &ItemMover::isScalingEffectUse)
        .Field("TopYLimit", &ItemMover::TopYLimit)
        .Field("BottomYLimit", &ItemMover::BottomYLimit)
        .Field("minScaling", &ItemMover::minScaling)
        .Field("maxScaling", &ItemMover::maxScaling)
        .Field("myCamera", &ItemMover::myCamera)
        .Field("location", &ItemMover::location)
        .Field("offset", &ItemMover::offset)
        .Field("curScreenPoint", &ItemMover::curScreenPoint)
        .Field("curPosition", &ItemMover::curPosition)
        .Field("screenMaxHeight", &ItemMover::screenMaxHeight)
        .Method("OnTouchMoved", &ItemMover::OnTouchMoved)
        .Method("OnTouchEnded", &ItemMover::OnTouchEnded);
}

}  // namespace game
