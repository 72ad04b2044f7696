#pragma once
// SimpleRatePopup: a rate prompt with plain rules of its own, so it never nags a family:
// - not before the third request (the game asks on each visit of the level selection);
// - at most once a calendar day, by the device's clock (injectable for tests);
// - never again once the answer was "rate" (after the gate let it through) or "never".
// Its counters live in the game's key-value store: requests, custom events, app starts, times shown,
// the day it last showed and whether it is done for good.
//
// The prompt is adult-facing: a dimmed screen with a panel and three big picture buttons, rate (a
// star), later (a cross) and never (a "no" sign), drawn through the Renderer's overlay pass above the
// UI; taps come from the InputService. "Rate" closes the prompt and asks the link gate; the store
// link opens only when the gate is passed. While it shows, an OverlayBlocker keeps its taps from the game.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "runtime/ads/overlay_blocker.hpp"
#include "runtime/ads/rate_popup.hpp"
#include "runtime/core/math.hpp"

namespace rt {

class KeyValueStore;
class Renderer;
class InputService;
class Picture;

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

    SimpleRatePopup(World& world, KeyValueStore& store) : SimpleRatePopup(world, store, Options()) {}
    SimpleRatePopup(World& world, KeyValueStore& store, Options options);
    ~SimpleRatePopup() override;

    bool RequestShow() override;
    void CountCustomEvent() override;
    bool IsShowing() const override { return showing_; }
    void Choose(Choice choice) override;

    /// Days since 1970-01-01 of the device's local date.
    static int64_t DeviceToday();

    struct Layout {
        SDL_FRect panel, rate, later, never;
    };
    /// Where the prompt's panel and buttons are on a screen (SDL pixels, origin top-left).
    static Layout LayoutFor(Vec2 screen);

  private:
    void NoteAppStart();
    void Attach();
    void Draw(Renderer& renderer);
    void HandlePointer();
    Vec2 ScreenSize() const;
    int ButtonAt(Vec2 screenPoint) const;

    World& world_;
    KeyValueStore& store_;
    Options options_;
    bool showing_ = false;
    bool countedStart_ = false;
    int pressed_ = -1;
    int hook_ = 0;
    int overlayPass_ = 0;
    int pointerHandler_ = 0;
    Renderer* renderer_ = nullptr;
    InputService* input_ = nullptr;
    std::shared_ptr<Picture> pictures_[3];
    OverlayBlocker blocker_;
};

}  // namespace rt
