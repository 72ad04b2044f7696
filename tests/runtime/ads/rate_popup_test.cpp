#include <gtest/gtest.h>

#include "ads_fixture.hpp"
#include "runtime/ads/simple_rate_popup.hpp"
#include "runtime/store/key_value_store.hpp"

namespace rt::test {
namespace {

class RatePopupTest : public AdsFixture {
  protected:
    void MakePopup() {
        Make();
        SimpleRatePopup::Options o;
        o.today = [this] { return day; };
        popup = static_cast<SimpleRatePopup*>(
            &RatePopup::Install(*world, std::make_unique<SimpleRatePopup>(*world, store, o)));
        popup->SetStoreLink("market://details?id=com.example.playhouse");
        world->Frame(kDt);
    }
    /// A gate that remembers its pending pass, so a test decides whether the adult passes.
    void InstallGate() {
        popup->SetLinkGate([this](std::function<void()> passed) {
            ++gateAsked;
            pendingPass = std::move(passed);
        });
    }
    KeyValueStore store;
    SimpleRatePopup* popup = nullptr;
    int64_t day = 20000;
    int gateAsked = 0;
    std::function<void()> pendingPass;
};

TEST_F(RatePopupTest, ShowsFromTheThirdRequestAtMostOnceADay) {
    MakePopup();
    struct Step {
        int64_t day;
        bool shows;
    };
    // Each step is one request; a shown prompt is answered "later" before the next.
    const Step steps[] = {{20000, false}, {20000, false}, {20000, true}, {20000, false},
                          {20001, true},  {20001, false}, {20005, true}};
    int i = 0;
    for (const Step& s : steps) {
        day = s.day;
        EXPECT_EQ(popup->RequestShow(), s.shows) << "request " << i + 1 << " on day " << s.day;
        if (popup->IsShowing()) popup->Choose(RatePopup::Choice::Later);
        ++i;
    }
    EXPECT_EQ(store.Get(SimpleRatePopup::kRequestsKey), 7);
    EXPECT_EQ(store.Get(SimpleRatePopup::kShownKey), 3);
    EXPECT_EQ(store.Get(SimpleRatePopup::kLastDayKey), 20005);
    EXPECT_EQ(store.Get(SimpleRatePopup::kAppStartsKey), 1);
}

TEST_F(RatePopupTest, NeverMeansNeverAgain) {
    MakePopup();
    store.Set(SimpleRatePopup::kRequestsKey, 5);
    ASSERT_TRUE(popup->RequestShow());
    popup->Choose(RatePopup::Choice::Never);
    for (day = 20001; day < 20010; ++day) EXPECT_FALSE(popup->RequestShow());
    EXPECT_TRUE(device->OpenedLinks().empty());
}

TEST_F(RatePopupTest, RateOpensTheStoreOnlyAfterTheGateIsPassed) {
    MakePopup();
    InstallGate();
    store.Set(SimpleRatePopup::kRequestsKey, 5);
    ASSERT_TRUE(popup->RequestShow());
    popup->Choose(RatePopup::Choice::Rate);
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_EQ(gateAsked, 1);
    EXPECT_TRUE(device->OpenedLinks().empty()) << "nothing opens while the gate waits";
    EXPECT_EQ(store.Get(SimpleRatePopup::kDoneKey), 0);
    pendingPass();
    EXPECT_EQ(device->OpenedLinks(), std::vector<std::string>{"market://details?id=com.example.playhouse"});
    EXPECT_EQ(store.Get(SimpleRatePopup::kDoneKey), 1);
    day = 20003;
    EXPECT_FALSE(popup->RequestShow()) << "rated: never asks again";
}

TEST_F(RatePopupTest, WithoutAGateRateOpensNothing) {
    MakePopup();
    LogCapture capture;
    store.Set(SimpleRatePopup::kRequestsKey, 5);
    ASSERT_TRUE(popup->RequestShow());
    popup->Choose(RatePopup::Choice::Rate);
    EXPECT_TRUE(device->OpenedLinks().empty());
    EXPECT_EQ(capture.Texts(LogLevel::Warning),
              std::vector<std::string>{
                  "rate popup: no parental gate is installed, so the store link stays closed"});
    EXPECT_EQ(store.Get(SimpleRatePopup::kDoneKey), 0) << "it may ask again another day";
}

TEST_F(RatePopupTest, ItsButtonsAnswerTaps) {
    MakePopup();
    InstallGate();
    SimpleRatePopup::Layout l = SimpleRatePopup::LayoutFor({1280, 720});
    auto centre = [](const SDL_FRect& r) { return std::pair{r.x + r.w / 2, r.y + r.h / 2}; };
    store.Set(SimpleRatePopup::kRequestsKey, 5);

    ASSERT_TRUE(popup->RequestShow());
    TapTopLeft(l.panel.x + 2, l.panel.y + 2);  // the panel itself is no button
    EXPECT_TRUE(popup->IsShowing());
    auto [lx, ly] = centre(l.later);
    TapTopLeft(lx, ly);
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_EQ(gateAsked, 0);

    day = 20001;
    ASSERT_TRUE(popup->RequestShow());
    auto [rx, ry] = centre(l.rate);
    TapTopLeft(rx, ry);
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_EQ(gateAsked, 1);

    // Distinct, non-overlapping buttons inside the panel.
    for (const SDL_FRect* b : {&l.rate, &l.later, &l.never}) {
        EXPECT_GE(b->x, l.panel.x);
        EXPECT_LE(b->x + b->w, l.panel.x + l.panel.w);
        EXPECT_GE(b->w, 100) << "big enough for a finger at 1280x720";
    }
    EXPECT_LT(l.rate.x + l.rate.w, l.later.x);
    EXPECT_LT(l.later.x + l.later.w, l.never.x);
}

TEST_F(RatePopupTest, TapsOnThePromptNeverReachTheGameUnderIt) {
    MakePopup();
    InstallGate();
    int clicks = 0;
    GameButton(clicks);
    world->Frame(kDt);
    store.Set(SimpleRatePopup::kRequestsKey, 5);
    ASSERT_TRUE(popup->RequestShow());
    SimpleRatePopup::Layout l = SimpleRatePopup::LayoutFor({1280, 720});
    TapTopLeft(20, 20);  // beside the panel
    TapTopLeft(l.rate.x + l.rate.w / 2, l.rate.y + l.rate.h / 2);
    EXPECT_EQ(gateAsked, 1);
    EXPECT_EQ(clicks, 0);
    TapTopLeft(640, 360);
    EXPECT_EQ(clicks, 1) << "the prompt is gone: the game hears taps again";
}

TEST(RatePopupClock, DeviceTodayIsADayNumberOfThisCentury) {
    int64_t today = SimpleRatePopup::DeviceToday();
    EXPECT_GT(today, 19000);  // after 2022
    EXPECT_LT(today, 47000);  // before 2098
}

}  // namespace
}  // namespace rt::test
