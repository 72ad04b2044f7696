#include "game/core/main_script.hpp"

#include "runtime/core/log.hpp"
#include "runtime/input/input_service.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/scene/world.hpp"

namespace game {

void MainScript::Awake() {
    instance = rt::Handle<MainScript>(this);
    // Overrides the value from the scene data, so touch is read until something clears the flag
    // afterwards.
    isTouchEnabled = true;
    rt::Node* bg = bgTransform.Get();
    auto* sprite = bg ? bg->GetComponent<rt::SpriteRenderer>() : nullptr;
    if (!sprite) {
        // Without a background the drag has no vertical reach; say so once, keep the old value out.
        rt::Log::Warning(Component::Describe() + ": bgTransform " +
                         (bg ? "'" + bg->Path() + "' has no sprite" : "is not set") +
                         "; drags are not limited in height");
        maxHeightFromCenter = 0.0f;
        return;
    }
    // Read the corners rather than Bounds(): the background may come later in scene order and not be
    // awake yet, and its size does not depend on that.
    rt::Vec3 corners[4];
    sprite->WorldCorners(corners);
    rt::Bounds b;
    for (const rt::Vec3& c : corners) b.Encapsulate(c);
    // Half the full height, as a reach up or down from the centre: corners at y = -5.4 and 5.4
    // give 5.4.
    maxHeightFromCenter = b.Size().y * 0.5f;
}

void MainScript::Start() {
    // This sets the service's mode only; the events here still come from touch 0 alone.
    rt::InputService::Of(GetWorld()).SetMultiTouch(multiTouch);
}

void MainScript::Update() {
    if (isTouchEnabled)
        ReadTouch();
    else
        ReadMouse();
}

// Asked for presses only. Moves and releases of a touch that began on the UI are still raised, so
// listeners must cope with them without a press before; ItemMover does so by testing selectedItem.
bool MainScript::PressIsOnUi() const {
    const auto& input = rt::InputService::Of(GetWorld());
    return input.IsPointerOverUi() || input.UiHoldsSelection();
}

void MainScript::ReadTouch() {
    const auto& input = rt::InputService::Of(GetWorld());
    // GetTouch(0) needs at least one touch, so an idle frame leaves here.
    if (input.TouchCount() == 0) return;
    const rt::Touch& t = input.GetTouch(0);
    switch (t.phase) {
        case rt::TouchPhase::Began:
            if (PressIsOnUi()) return;
            OnMouseDown->Raise(rt::Vec3{t.position.x, t.position.y, 0});
            break;
        case rt::TouchPhase::Moved:
            OnMouseMoved->Raise();
            break;
        case rt::TouchPhase::Ended:
            OnMouseEnded->Raise();
            break;
        case rt::TouchPhase::Stationary:
        case rt::TouchPhase::Cancelled:
            break;
    }
}

// The frame's press and release are tested before the held state, so a press frame does not also
// count as a move. While the button is held a move is raised each frame, even if the pointer
// rests.
void MainScript::ReadMouse() {
    const auto& input = rt::InputService::Of(GetWorld());
    if (input.MouseButtonDown(0)) {
        if (PressIsOnUi()) return;
        rt::Vec2 p = input.MousePosition();
        OnMouseDown->Raise(rt::Vec3{p.x, p.y, 0});
    } else if (input.MouseButtonUp(0)) {
        OnMouseEnded->Raise();
    } else if (input.MouseButton(0)) {
        OnMouseMoved->Raise();
    }
}

void MainScript::Describe(rt::KindBuilder<MainScript>& k) {
    k.Field("multiTouch", &MainScript::multiTouch)
        .Field("bgTransform", &MainScript::bgTransform)
        .Field("isTouchEnabled", &MainScript::isTouchEnabled)
        .Field("minimumSortingOrderForScene", &MainScript::minimumSortingOrderForScene);
}

}  // namespace game
