/*
 * Holds a button's press state, its look and the actions a click runs. The UiService, a friend,
 * works with the private state, while Click offers the same firing path to code. Look derives the
 * current look from interactable, held_ and pointerOver_, and ApplyLook writes it to the image as
 * a tint or a picture. Fire resolves each bound call to a live component at click time, so targets
 * may come and go between clicks.
 */
#include "runtime/ui/ui_button.hpp"

#include <typeinfo>

#include "runtime/core/log.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/scene/world.hpp"
#include "runtime/ui/ui_image.hpp"
#include "runtime/ui/ui_service.hpp"

namespace rt {
namespace {

// Whether `c` is of kind `kind` or of a kind built on it.
bool IsKind(const Component& c, std::string_view kind) {
    // Walks from the component's own kind up through its bases, so a call bound to a base kind
    // also reaches a derived one.
    const ComponentRegistry& reg = ComponentRegistry::Instance();
    for (const KindInfo* k = reg.KindOf(c); k; k = k->base)
        if (k->name == kind) return true;
    // Reached when no registered kind in the chain matched; it still lets a component that is
    // missing from the registry match by its own name.
    return c.KindName() == kind;
}

std::string CallName(const UiCall& call) {
    return (call.kind.empty() ? std::string("?") : call.kind) + "." + call.method;
}

}  // namespace

const char* ButtonTransitionName(ButtonTransition t) {
    switch (t) {
        case ButtonTransition::None: return "None";
        case ButtonTransition::ColorTint: return "ColorTint";
        case ButtonTransition::SpriteSwap: return "SpriteSwap";
    }
    return "?";
}

void RemapReferencesIn(std::vector<UiCall>& calls, const RemapTable& table) {
    for (UiCall& call : calls) {
        // A target outside the copied subtree has no entry in the table and keeps its id, so the
        // copy goes on calling the same outside object.
        auto it = table.find(PackId(call.target.Id()));
        if (it != table.end()) call.target.SetId(it->second);
    }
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
    // The size is read again on each round, since a call may grow or shrink the list while it
    // runs.
    for (size_t i = 0; i < onClickCalls.size(); ++i) {
        const UiCall call = onClickCalls[i];  // a call may change the list
        Node* target = call.target.Get();
        if (!target) {
            Log::Error(Component::Describe() + ": its call " + CallName(call) + " has no target object (" +
                       (call.target.IsUnset() ? "none was set" : "it was destroyed") + ")");
            continue;
        }
        Component* receiver = nullptr;
        for (size_t c = 0; c < target->ComponentCount() && !receiver; ++c) {
            Component* comp = target->ComponentAt(c);
            if (comp->IsBeingDestroyed()) continue;
            // With no kind given, the first component that has the method wins, so component order
            // on the target matters. With a kind, the method is not checked until Call.
            if (call.kind.empty() ? ComponentRegistry::Instance().HasMethod(*comp, call.method) : IsKind(*comp, call.kind))
                receiver = comp;
        }
        if (!receiver) {
            Log::Error(Component::Describe() + ": its call " + CallName(call) + " finds no " +
                       (call.kind.empty() ? "component with that method" : call.kind) + " on '" + target->Path() + "'");
            continue;
        }
        ComponentRegistry::Instance().Call(*receiver, call.method, call.arg);
    }
    // The C++ listeners run even when bound calls failed above, as those failures only skip to the
    // next call.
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
