/*
 * Gives ad tests a world they step by hand, taps that pass through the input service, and a log
 * that turns ad callbacks into one ordered list. SetUp() only clears the statics; Make() has to
 * run before anything steps, taps or adds a button. The plain pointers lead to objects held by the
 * world, so calling Make() again replaces them all.
 */
#pragma once
// A world with a device, an input service and the simulated ads, stepped at a fixed 1/60 s.
#include <gtest/gtest.h>

#include "runtime/ads/simulated_ads_provider.hpp"
#include "runtime/core/log.hpp"
#include "runtime/core/statics.hpp"
#include "runtime/device/device.hpp"
#include "runtime/input/input_service.hpp"
#include "runtime/ui/canvas.hpp"
#include "runtime/ui/ui_button.hpp"
#include "runtime/ui/ui_image.hpp"
#include "runtime/ui/ui_rect.hpp"
#include "runtime/ui/ui_service.hpp"

namespace rt::test {

class AdsFixture : public ::testing::Test {
  protected:
    static constexpr double kDt = 1.0 / 60.0;
    static SimulatedAdsProvider::Options DefaultOptions() { return {}; }

    void SetUp() override { StaticsRegistry::ResetAll(); }

    void Make(SimulatedAdsProvider::Options options = DefaultOptions()) {
        world = std::make_unique<World>();
        device = &world->AddService<Device>();
        input = &world->AddService<InputService>(*world, Vec2{1280, 720});
        UiService::Of(*world);
        ads = static_cast<SimulatedAdsProvider*>(
            &AdsProvider::Install(*world, std::make_unique<SimulatedAdsProvider>(*world, options)));
    }
    void Run(double seconds) {
        // Rounds to the nearest frame: 0.1 s runs 6 frames, and less than half a frame runs none.
        for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5); i < n; ++i) world->Frame(kDt);
    }
    /// A tap (down, then up a frame later) at SDL pixel coordinates (top-left origin).
    void TapTopLeft(float x, float y) {
        // The input service counts y upwards from the bottom, so 20 from the top becomes 700.
        Vec2 p{x, 720 - y};
        input->InjectPointer(InputService::PointerAction::Down, p);
        world->Frame(kDt);
        input->InjectPointer(InputService::PointerAction::Up, p);
        world->Frame(kDt);
    }

    /// A game button covering the whole screen that counts its clicks.
    UiButton* GameButton(int& clicks) {
        Node* canvas = world->CreateNode("GameCanvas");
        canvas->AddComponent<Canvas>();
        Node* n = world->CreateNode("GameButton", canvas);
        n->AddComponent<UiRect>()->Stretch();
        n->AddComponent<UiImage>();
        auto* b = n->AddComponent<UiButton>();
        // The counter is held by reference and must outlive the button.
        b->onClick.Add([&clicks] { ++clicks; });
        return b;
    }

    std::unique_ptr<World> world;
    Device* device = nullptr;
    InputService* input = nullptr;
    SimulatedAdsProvider* ads = nullptr;
};

/// Records the events of one ad in order, as "loaded", "failed:<message>", ...
struct AdLog {
    std::vector<std::string> seen;
    template <class A>
    void Listen(A& ad) {
        // The handlers keep a pointer to this log, so it must stay in place for as long as the ad
        // can raise events.
        ad.loaded.Add([this] { seen.push_back("loaded"); });
        ad.failedToLoad.Add([this](std::string m) { seen.push_back("failed:" + m); });
        ad.opening.Add([this] { seen.push_back("opening"); });
        ad.closed.Add([this] { seen.push_back("closed"); });
        // Decided at compile time, so one Listen() also serves ad types that lack this event.
        if constexpr (requires { ad.leftApplication; })
            ad.leftApplication.Add([this] { seen.push_back("left"); });
        // A type with earnedReward must have failedToShow too, or this branch will not compile.
        if constexpr (requires { ad.earnedReward; }) {
            ad.earnedReward.Add([this] { seen.push_back("reward"); });
            ad.failedToShow.Add([this](std::string m) { seen.push_back("failedToShow:" + m); });
        }
    }
};

}  // namespace rt::test
