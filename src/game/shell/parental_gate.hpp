#pragma once
// ParentalGate: stands in front of everything a grown-up decides (the rate buttons and the rate
// popup's "rate", which leave the game; personalised ads on the privacy step). It asks for something
// only a reader can do: "Tap four, then seven." written in words, over a row of buttons showing
// digits in a shuffled order. A three-year-old who cannot read words has no way to match them; a
// wrong tap brings a new question, and every opening of the gate asks a new one, so there is no
// pattern to learn by heart. Only the right two taps let the pending action run. The close button
// gives up.
//
// One per scene (the settings template carries it); the live one is the class-wide `instance`. It
// also serves as the rate popup's link gate. Talks to: UiButton and UiText (the digits and the words),
// the game's random source (the questions, repeatable with --seed), RatePopup and OpenPanels (the back
// key closes it).
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "runtime/core/statics.hpp"
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace rt {
class UiButton;
class UiText;
}  // namespace rt

namespace game {

class ParentalGate : public rt::Behaviour {
    RT_COMPONENT(ParentalGate)

  public:
    static rt::ClassStatic<rt::Handle<ParentalGate>> instance;
    rt::Handle<rt::Node> panel;
    /// Where the question is written.
    rt::Handle<rt::UiText> question;
    /// The digit buttons, each showing its digit in the first UiText below it; bound to PressDigit
    /// with its own place in this list.
    std::vector<rt::Handle<rt::UiButton>> digitButtons;

    /// Shows the gate with a new question; `passed` runs once the question has been answered.
    void Ask(std::function<void()> passed);
    /// Asks the scene's gate; without one, logs a warning and runs nothing.
    static void AskThen(rt::World& world, std::function<void()> passed);
    bool IsOpen() const;
    /// Bound to the panel's close button: gives up, nothing runs.
    void Close();
    /// Bound to digit button `slot`.
    void PressDigit(int slot);

    /// The two digits asked for, in order, and the digit each button shows (for the dump and tests).
    const std::array<int, 2>& Asked() const { return asked_; }
    const std::vector<int>& Shown() const { return shown_; }
    /// The question as written: "Tap four, then seven."
    static std::string QuestionFor(int first, int second);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void Describe(rt::KindBuilder<ParentalGate>& k);

  private:
    void NewQuestion();

    std::function<void()> pending_;
    std::array<int, 2> asked_{-1, -1};
    std::vector<int> shown_;
    int answered_ = 0;  // how many of the asked digits have been tapped, in order
};

}  // namespace game
