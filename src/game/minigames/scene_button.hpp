#pragma once
// SceneButton: a tap target drawn in the room itself (the broken stairs, the faded painting, the dirty
// window) that runs its bound calls, as a UI button does, when a press that began on it lifts on it.
// Unlike a UI button it pans with the room. It stays still while a UI layer or a mini-game owns the
// touches, while the game is paused, for presses that land on the UI and for a press that lifted a toy
// lying over it. Every press it takes squashes its picture a little, so the touch answers even before
// the lift. Put it on the picture it answers for: a press goes to the collider whose picture is in
// front, and a collider without a picture of its own is behind every drawn one.
//
// Talks to: GameManager (ForUI, ForMiniGame, ForPause), ItemMover (what is lifted), the InputService
// (pointer, UI test), the components its calls name.
#include <vector>

#include "runtime/core/math.hpp"
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"
#include "runtime/tween/tween.hpp"
#include "runtime/ui/ui_call.hpp"

namespace game {

class SceneButton : public rt::Behaviour {
    RT_COMPONENT(SceneButton)

  public:
    SceneButton() = default;
    SceneButton(const SceneButton& other);

    /// The calls made by a tap ("onTap" in scene data, written like a UI button's onClick).
    std::vector<rt::UiCall> onTap;
    /// The picture that squashes under the finger; the button's own object when unset.
    rt::Handle<rt::Node> squash;

    /// Taps that ran the calls.
    int Taps() const { return taps_; }

    void Awake() override;
    void OnDisable() override;
    void OnPointerDown() override;
    void OnPointerUp() override;

    static void Describe(rt::KindBuilder<SceneButton>& k);

  private:
    bool Blocked() const;
    bool PointerOnMe() const;
    rt::Node* SquashNode() const;

    bool armed_ = false;
    int taps_ = 0;
    rt::Vec3 restScale_{1, 1, 1};
    rt::Tween squashTween_;
};

}  // namespace game
