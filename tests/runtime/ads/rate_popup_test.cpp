#include <gtest/gtest.h>

#include "ads_fixture.hpp"
#include "runtime/ads/simple_rate_popup.hpp"
#include "runtime/render/picture.hpp"
#include "runtime/store/key_value_store.hpp"
#include "runtime/ui/ui_image.hpp"
#include "runtime/ui/ui_rect.hpp"

namespace rt::test {
namespace {

class RatePopupTest : public AdsFixture {
  protected:
    void MakePopup() {
        Make();
        SimpleRatePopup::Options o;
        // Read on each call, so changing the member moves the popup to another day.
        o.today = [this] { return day; };
        popup = static_cast<SimpleRatePopup*>(
            &RatePopup::Install(*world, std::make_unique<SimpleRatePopup>(*world, store, o)));
        popup->SetStoreLink("market://details?id=com.example.playhouse");
        world->Frame(kDt);
    }
    /// A gate that remembers its pending pass, so a test decides whether the adult passes.
    void InstallGate() {
        // The pass is kept and not run: calling pendingPass() plays an adult who passes, and
        // leaving it alone plays one who has not.
        popup->SetLinkGate([this](std::function<void()> passed) {
            ++gateAsked;
            pendingPass = std::move(passed);
        });
    }
    /// Taps the centre of a prompt button, a frame after the prompt showed (the UI lays it out then).
    void TapButton(Node* button) {
        // A failed assertion here leaves only this helper, not the test that called it.
        ASSERT_NE(button, nullptr);
        Rect r = button->GetComponent<UiRect>()->ScreenRect();
        // TapTopLeft() flips y again, so the two flips cancel out: a centre 260 from the bottom is
        // passed as 460 and injected as 260.
        TapTopLeft(r.x + r.w / 2, 720 - (r.y + r.h / 2));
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
    // Requests 1 and 2 come too early and 3 shows; 4 falls on the same day and is refused. 5 shows
    // on the next day, 6 is refused, and 7 shows after a gap of four days.
    int i = 0;
    for (const Step& s : steps) {
        day = s.day;
        EXPECT_EQ(popup->RequestShow(), s.shows) << "request " << i + 1 << " on day " << s.day;
        if (popup->IsShowing()) popup->Choose(RatePopup::Choice::Later);
        ++i;
    }
    // Refused requests count as well, hence 7 requests for 3 prompts.
    EXPECT_EQ(store.Get(SimpleRatePopup::kRequestsKey), 7);
    EXPECT_EQ(store.Get(SimpleRatePopup::kShownKey), 3);
    EXPECT_EQ(store.Get(SimpleRatePopup::kLastDayKey), 20005);
    EXPECT_EQ(store.Get(SimpleRatePopup::kAppStartsKey), 1);
}

TEST_F(RatePopupTest, NeverMeansNeverAgain) {
    MakePopup();
    // Well past the third request, so the next one shows at once.
    store.Set(SimpleRatePopup::kRequestsKey, 5);
    ASSERT_TRUE(popup->RequestShow());
    popup->Choose(RatePopup::Choice::Never);
    // Each pass is a new day, so the once-a-day limit cannot be what refuses. The loop steps the
    // member the popup reads.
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
    // Choosing Rate is not recorded by itself; the key becomes 1 only when the gate is passed, and
    // Never stores 2.
    EXPECT_EQ(store.Get(SimpleRatePopup::kDoneKey), 0);
    pendingPass();
    EXPECT_EQ(device->OpenedLinks(), std::vector<std::string>{"market://details?id=com.example.playhouse"});
    EXPECT_EQ(store.Get(SimpleRatePopup::kDoneKey), 1);
    // A new day rules out the daily limit as the reason for the refusal.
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
    store.Set(SimpleRatePopup::kRequestsKey, 5);

    ASSERT_TRUE(popup->RequestShow());
    world->Frame(kDt);
    ASSERT_TRUE(popup->Prompt()->ActiveSelf());
    TapTopLeft(20, 20);  // the dimmed screen beside the panel is no button
    EXPECT_TRUE(popup->IsShowing());
    TapButton(popup->Button(RatePopup::Choice::Later));
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_FALSE(popup->Prompt()->ActiveSelf());
    EXPECT_EQ(gateAsked, 0);

    day = 20001;
    ASSERT_TRUE(popup->RequestShow());
    world->Frame(kDt);
    TapButton(popup->Button(RatePopup::Choice::Rate));
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_EQ(gateAsked, 1);

    day = 20002;
    ASSERT_TRUE(popup->RequestShow());
    world->Frame(kDt);
    TapButton(popup->Button(RatePopup::Choice::Never));
    EXPECT_EQ(store.Get(SimpleRatePopup::kDoneKey), 2);
    // Big enough for a finger: at 1280x720 each button is 170 px.
    EXPECT_GE(popup->Button(RatePopup::Choice::Rate)->GetComponent<UiRect>()->ScreenRect().w, 150);
    // Three different pictures: "later" and "never" must not be told apart by their words alone.
    auto picture = [&](RatePopup::Choice c) {
        return popup->Button(c)->GetComponent<UiImage>()->picture->Path();
    };
    EXPECT_NE(picture(RatePopup::Choice::Later), picture(RatePopup::Choice::Never));
    EXPECT_NE(picture(RatePopup::Choice::Later), picture(RatePopup::Choice::Rate));
    EXPECT_NE(picture(RatePopup::Choice::Never), picture(RatePopup::Choice::Rate));
}

TEST_F(RatePopupTest, TapsOnThePromptNeverReachTheGameUnderIt) {
    MakePopup();
    InstallGate();
    int clicks = 0;
    GameButton(clicks);
    // Lays out the game button first, so that it could receive the taps if the prompt let them
    // through.
    world->Frame(kDt);
    store.Set(SimpleRatePopup::kRequestsKey, 5);
    ASSERT_TRUE(popup->RequestShow());
    world->Frame(kDt);
    TapTopLeft(20, 20);  // beside the panel
    TapButton(popup->Button(RatePopup::Choice::Rate));
    EXPECT_EQ(gateAsked, 1);
    EXPECT_EQ(clicks, 0);
    // Without this tap, a count of zero could also mean that the game button never worked.
    TapTopLeft(640, 360);
    EXPECT_EQ(clicks, 1) << "the prompt is gone: the game hears taps again";
}

TEST_F(RatePopupTest, WithoutUiTheRulesStillRun) {
    // This world gets a device but no UI service, so there is no prompt to show, yet requests,
    // choices and stored keys work as before.
    world = std::make_unique<World>();
    device = &world->AddService<Device>();
    SimpleRatePopup::Options o;
    o.today = [this] { return day; };
    SimpleRatePopup bare(*world, store, o);
    store.Set(SimpleRatePopup::kRequestsKey, 5);
    EXPECT_TRUE(bare.RequestShow());
    EXPECT_EQ(bare.Prompt(), nullptr);
    bare.Choose(RatePopup::Choice::Never);
    EXPECT_EQ(store.Get(SimpleRatePopup::kDoneKey), 2);
}

TEST(RatePopupClock, DeviceTodayIsADayNumberOfThisCentury) {
    // The bounds are wide but catch a wrong unit: 19000 days counted in hours would be 456000, far
    // above the upper limit.
    int64_t today = SimpleRatePopup::DeviceToday();
    EXPECT_GT(today, 19000);  // after 2022
    EXPECT_LT(today, 47000);  // before 2098
}

}  // namespace
}  // namespace rt::test
