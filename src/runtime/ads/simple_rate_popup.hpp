#pragma once
// SimpleRatePopup: a rate prompt with plain rules of its own, so it never nags a family:
// - not before the third request (the game asks on each visit of the level selection);
// - at most once a calendar day, by the device's clock (injectable for tests);
// - never again once the answer was "rate" (after the gate let it through) or "never".
// Its counters live in the game's key-value store: requests, custom events, app starts, times shown,
// the day it last showed and whether it is done for good.
//
// The prompt is adult-facing: a dimmed screen with a panel, a question and three big labelled
// buttons, Rate (a star), Later and Never. It is made of UI nodes on a canvas above the game's
// ("RatePrompt", kept across scene loads, made on first show once the world has a UiService), so
// the UI draws it, presses its buttons and keeps its taps from the game. "Rate" closes the prompt
// and asks the link gate; the store link opens only when the gate is passed.
#include <cstdint>
#include <functional>

#include "runtime/ads/rate_popup.hpp"
#include "runtime/core/math.hpp"
#include "runtime/scene/node.hpp"

namespace rt {

class KeyValueStore;

class SimpleRatePopup : public RatePopup {
  public:
    struct Options {
        int requestsBeforeFirstShow = 3;
        /// Today's calendar day as a day number; empty: the device's local date.
        std::function<int64_t()> today;
    };
    static constexpr const char* kRequestsKey = "RatePopup.Requests";
    static constexpr const char* kEventsKey = "RatePopup.Events";
    static constexpr const char* kAppStartsKey = "RatePopup.AppStarts";
    static constexpr const char* kShownKey = "RatePopup.Shown";
    static constexpr const char* kLastDayKey = "RatePopup.LastDay";
    /// 1: rated, 2: "never".
    static constexpr const char* kDoneKey = "RatePopup.Done";
    /// Above the game's canvases, below the advertising's blocker.
    static constexpr int kSortingOrder = 29000;

    SimpleRatePopup(World& world, KeyValueStore& store) : SimpleRatePopup(world, store, Options()) {}
    SimpleRatePopup(World& world, KeyValueStore& store, Options options);

    bool RequestShow() override;
    void CountCustomEvent() override;
    bool IsShowing() const override { return showing_; }
    void Choose(Choice choice) override;

    /// Days since 1970-01-01 of the device's local date.
    static int64_t DeviceToday();
    /// The prompt's button for a choice, once the prompt has been made (null before, or without UI).
    Node* Button(Choice choice) const;
    /// The prompt's root node, or null.
    Node* Prompt() const { return prompt_.Get(); }

  private:
    void NoteAppStart();
    void MakePrompt();
    void ShowPrompt(bool show);

    World& world_;
    KeyValueStore& store_;
    Options options_;
    bool showing_ = false;
    bool countedStart_ = false;
    Handle<Node> prompt_;
    Handle<Node> buttons_[3];
};

}  // namespace rt
