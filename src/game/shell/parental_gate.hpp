#pragma once
// ParentalGate: stands in front of every link that leaves the game (the rate buttons, the rate
// popup's "rate"). It shows an adult-facing panel whose button must be held down for `holdSeconds`
// (3 s) without letting go; a small child taps, a grown-up reads and holds. Only then does the link
// open. The panel's close button gives up. Holding counts real time, so it works while the settings
// panel has the game paused.
//
// One per scene (the settings template carries it); the live one is the class-wide `instance`. It
// also serves as the rate popup's link gate. Talks to: UiButton (is it held), UiImage (the fill that
// shows how long it has been held), RatePopup.
#include <functional>

#include "runtime/core/statics.hpp"
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace rt {
class UiButton;
class UiImage;
}  // namespace rt

namespace game {

class ParentalGate : public rt::Behaviour {
    RT_COMPONENT(ParentalGate)

  public:
    static rt::ClassStatic<rt::Handle<ParentalGate>> instance;
    rt::Handle<rt::Node> panel;
    rt::Handle<rt::UiButton> holdButton;
    rt::Handle<rt::UiImage> progress;
    float holdSeconds = 3.0f;

    /// Shows the gate; `passed` runs once an adult has held the button long enough.
    void Ask(std::function<void()> passed);
    /// Asks the scene's gate; without one, logs a warning and opens nothing.
    static void AskThen(rt::World& world, std::function<void()> passed);
    bool IsOpen() const;
    /// Bound to the panel's close button: gives up, nothing opens.
    void Close();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void Describe(rt::KindBuilder<ParentalGate>& k);

  private:
    std::function<void()> pending_;
    float held_ = 0;
};

}  // namespace game
