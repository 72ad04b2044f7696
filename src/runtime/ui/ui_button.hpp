#pragma once
// UiButton: a button that fires on release inside it, like every phone UI. A press on the button's
// graphic (a raycast target in its node or below it, with nothing in front) arms it; lifting the same
// finger while it is still over the button fires it; sliding off and lifting elsewhere, a cancelled
// finger, or a button that stops being interactable or active in the meantime does not fire.
// A button that is not interactable still catches the press (nothing behind it gets it) but never fires.
//
// Firing runs, in order: the bound calls of scene data (each a UiCall through the component registry,
// see ui_call.hpp), then the C++ listeners of onClick (button->onClick.Add(this, &Menu::Play)).
// A bound call that throws is logged and the next one still runs; a C++ listener that throws is logged
// and ends that click's listeners.
//
// Looks: the target image (targetImage, else the UiImage on the button's node) shows the normal,
// pressed or disabled look, as tints that multiply its colour (ColorTint) or as pictures (SpriteSwap:
// pressedPicture, disabledPicture; an unset one keeps the image's own picture). Game code that swaps
// the normal picture (music on / off) sets Image()->picture.
#include <memory>
#include <vector>

#include "runtime/core/event.hpp"
#include "runtime/render/picture.hpp"
#include "runtime/scene/component.hpp"
#include "runtime/scene/registry.hpp"
#include "runtime/ui/ui_call.hpp"

namespace rt {

class UiImage;

enum class ButtonTransition { None, ColorTint, SpriteSwap };
enum class ButtonLook { Normal, Pressed, Disabled };

class UiButton : public Component {
    RT_COMPONENT(UiButton)

public:
    UiButton() = default;
    UiButton(const UiButton& other);
    ~UiButton() override;

    bool interactable = true;
    ButtonTransition transition = ButtonTransition::ColorTint;
    Handle<UiImage> targetImage;
    Color normalColor = Color::White();
    Color pressedColor = Color::FromHex(0xc8c8c8);
    Color disabledColor = Color::FromHex(0xc8c8c8, 0.5f);
    std::shared_ptr<Picture> pressedPicture;
    std::shared_ptr<Picture> disabledPicture;
    /// The calls scene data binds (the field is named "onClick" in scene data).
    std::vector<UiCall> onClickCalls;
    /// C++ listeners, run after the bound calls.
    Event<> onClick;

    /// The image that shows the looks: targetImage, else the UiImage on this node; may be null.
    UiImage* Image() const;
    /// A finger is holding the button down.
    bool IsHeld() const { return held_; }
    /// The look it shows now.
    ButtonLook Look() const;
    /// Fires as a release inside would: only when interactable and active. Returns whether it fired.
    bool Click();

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(KindBuilder<UiButton>& k);

private:
    friend class UiService;
    void Fire();
    void ApplyLook();
    void ClearLook();

    bool held_ = false;      // pressed by a finger that has not lifted
    bool pointerOver_ = false;  // that finger is over the button now
    bool listed_ = false;
};

const char* ButtonTransitionName(ButtonTransition t);

}  // namespace rt
