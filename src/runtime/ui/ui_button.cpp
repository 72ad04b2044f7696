#include "runtime/ui/ui_button.hpp"

#include <typeinfo>

#include "runtime/core/log.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/scene/world.hpp"
#include "runtime/ui/ui_image.hpp"
#include "runtime/ui/ui_service.hpp"

namespace rt {

const char* ButtonTransitionName(ButtonTransition t) {
    switch (t) {
        case ButtonTransition::None: return "None";
        case ButtonTransition::ColorTint: return "ColorTint";
        case ButtonTransition::SpriteSwap: return "SpriteSwap";
    }
    return "?";
}

// The held, over and listed flags are left at false as well: a copy made during a press is not
// itself pressed.
UiButton::UiButton(const UiButton& other)
    : Component(other),
      interactable(other.interactable),
      transition(other.transition),
      targetImage(other.targetImage),
      normalColor(other.normalColor),
      pressedColor(other.pressedColor),
      disabledColor(other.disabledColor),
      pressedPicture(other.pressedPicture),
      disabledPicture(other.disabledPicture),
      onClickCalls(other.onClickCalls) {}  // C++ listeners belong to the original's owners

UiButton::~UiButton() = default;

UiImage* UiButton::Image() const {
    if (UiImage* img = targetImage.Get()) return img;
    if (!HasNode()) return nullptr;
    // Asked every frame for the look: an exact type compare, not a dynamic_cast.
    const Node& node = GetNode();
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        Component* c = node.ComponentAt(i);
        // The exact compare means a class derived from UiImage is not picked up here. A component
        // on its way out is skipped so the look is not written to it.
        if (typeid(*c) == typeid(UiImage) && !c->IsBeingDestroyed()) return static_cast<UiImage*>(c);
    }
    return nullptr;
}

ButtonLook UiButton::Look() const {
    if (!interactable) return ButtonLook::Disabled;
    // Sliding off while holding shows Normal, and sliding back shows Pressed again, because held_
    // outlasts pointerOver_.
    return held_ && pointerOver_ ? ButtonLook::Pressed : ButtonLook::Normal;
}

// Needs no earlier press. True means the click was let through, even if every bound call then
// logged an error.
bool UiButton::Click() {
    if (!interactable || !IsActiveAndEnabled()) return false;
    Fire();
    return true;
}

void UiButton::Fire() {
    RunUiCalls(onClickCalls, Component::Describe());
    World::Guard(this, "onClick", [&] { onClick.Raise(); });
}

void UiButton::ApplyLook() {
    UiImage* img = Image();
    if (!img) return;
    ButtonLook look = Look();
    // Each case sets both the tint and the look picture, so switching the transition at run time
    // leaves nothing behind from the previous one.
    switch (transition) {
        case ButtonTransition::None:
            img->SetTint(Color::White());
            img->SetLookPicture(nullptr);
            break;
        case ButtonTransition::ColorTint:
            img->SetTint(look == ButtonLook::Disabled ? disabledColor
                         : look == ButtonLook::Pressed ? pressedColor
                                                       : normalColor);
            img->SetLookPicture(nullptr);
            break;
        case ButtonTransition::SpriteSwap:
            img->SetTint(Color::White());
            // Null makes the image fall back to its own picture, which covers both the normal look
            // and an unset pressed or disabled picture.
            img->SetLookPicture(look == ButtonLook::Disabled ? disabledPicture
                                : look == ButtonLook::Pressed ? pressedPicture
                                                              : nullptr);
            break;
    }
}

void UiButton::ClearLook() {
    if (UiImage* img = Image()) {
        img->SetTint(Color::White());
        img->SetLookPicture(nullptr);
    }
}

void UiButton::OnEnable() { UiService::Of(GetWorld()).Add(this); }

void UiButton::OnDisable() {
    if (auto* ui = GetWorld().FindService<UiService>()) ui->Remove(this);
    // Forgetting the press here keeps a button that is disabled under a finger from coming back
    // armed when it is enabled again.
    held_ = pointerOver_ = false;
    ClearLook();
}

void UiButton::Describe(KindBuilder<UiButton>& k) {
    // These strings are the names scene data uses. Note that "onClick" maps to the bound call
    // list, not to the C++ event of that name.
    k.Field("interactable", &UiButton::interactable)
        .Field("transition", &UiButton::transition)
        .Field("targetImage", &UiButton::targetImage)
        .Field("normalColor", &UiButton::normalColor)
        .Field("pressedColor", &UiButton::pressedColor)
        .Field("disabledColor", &UiButton::disabledColor)
        .Field("pressedPicture", &UiButton::pressedPicture)
        .Field("disabledPicture", &UiButton::disabledPicture)
        .Field("onClick", &UiButton::onClickCalls);
}

}  // namespace rt
