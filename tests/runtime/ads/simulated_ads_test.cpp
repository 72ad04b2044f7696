/*
 * Drives a simulated ad provider from start-up through loading, showing, closing and destruction,
 * and checks which events its ads report and in what order. The usual path is that Make sets up
 * the world and the provider, a Create call hands out an ad, an AdLog starts listening, LoadAd
 * sends a request, and Run steps frames until the answer is due. Listening comes before loading so
 * that no event is missed, and checks placed between LoadAd and Run prove that nothing is answered
 * early. The tests share the fixture's world, ads, device and input; the last one needs none of
 * them and only checks rectangle arithmetic.
 */
#include <gtest/gtest.h>

#include "ads_fixture.hpp"
#include "runtime/ads/ad_placeholder.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/render/software_canvas.hpp"

namespace rt::test {
namespace {

using Ads = AdsFixture;

// Only the keywords are set. childDirected keeps the default that AdRequest gives it, so a test
// about unmarked requests has to clear the flag itself.
AdRequest ChildRequest() {
    AdRequest r;
    r.keywords = {"game"};
    return r;
}

// With the time scale at zero, the start can complete only if its delay is counted in unscaled
// time. The two runs bracket that delay: nothing has happened at 0.2 s, and exactly one completion
// has arrived by 0.4 s. Initialized() turns true with the callback, not with the call.
TEST_F(Ads, InitialiseCompletesAfterItsDelayInAFrameEvenAtTimeScaleZero) {
    Make();
    world->SetTimeScale(0);
    int completions = 0;
    ads->Initialize([&] { ++completions; });
    EXPECT_EQ(completions, 0) << "the start is reported later, never from inside Initialize";
    Run(0.2);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(ads->Initialized());
    Run(0.2);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(ads->Initialized());
}

// The answer falls between 0.4 s and 0.6 s after LoadAd, and IsLoaded() changes together with it.
// Tests that run 0.6 s after a load before going on depend on this bracket.
TEST_F(Ads, LoadAnswersAfterTheDelayOnTheMainThread) {
    Make();
    auto ad = ads->CreateInterstitial("unit-1");
    AdLog log;
    log.Listen(*ad);
    ad->LoadAd(ChildRequest());
    EXPECT_TRUE(log.seen.empty());
    EXPECT_FALSE(ad->IsLoaded());
    Run(0.4);
    EXPECT_TRUE(log.seen.empty());
    Run(0.2);
    EXPECT_EQ(log.seen, std::vector<std::string>{"loaded"});
    EXPECT_TRUE(ad->IsLoaded());
}

// One row of the failure table. Both causes can be set at once, which shows which one wins:
// `expected` is the message of the first load, and `nextOnline` is the whole event of a second
// load on the same ad.
struct FailureCase {
    const char* name;
    bool offline;
    bool scripted;
    const char* expected;
    const char* nextOnline;  // the next load once back online
};

class AdsFailures : public AdsFixture, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(AdsFailures, LoadFailsWithItsMessage) {
    const FailureCase& c = GetParam();
    Make();
    if (c.offline) device->SetReachability(Reachability::NotReachable);
    // The count of 1 makes the scripted failure good for a single load, so the second load reveals
    // whether it was used up. In the Scripted row the first load takes it and the second reports
    // "loaded"; in the OfflineFirst row it is still waiting and the second reports "failed:No
    // fill".
    if (c.scripted) ads->FailNextLoads(AdFormat::Rewarded, 1, "No fill");
    auto ad = ads->CreateRewarded("unit-r");
    AdLog log;
    log.Listen(*ad);
    ad->LoadAd(ChildRequest());
    Run(0.6);
    EXPECT_EQ(log.seen, std::vector<std::string>{std::string("failed:") + c.expected});
    EXPECT_FALSE(ad->IsLoaded());
    // An offline load never reached the network, so it leaves a scripted failure for the next one.
    device->SetReachability(Reachability::ViaCarrier);
    // A failed load does not spend the ad, so the same object can be loaded again. The log still
    // holds the first failure, hence back() for the newest event.
    ad->LoadAd(ChildRequest());
    Run(0.6);
    EXPECT_EQ(log.seen.back(), c.nextOnline);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, AdsFailures,
    ::testing::Values(FailureCase{"Offline", true, false, "Network error: the device is offline", "loaded"},
                      FailureCase{"Scripted", false, true, "No fill", "loaded"},
                      FailureCase{"OfflineFirst", true, true, "Network error: the device is offline",
                                  "failed:No fill"}),
    [](const auto& info) { return std::string(info.param.name); });

// The scripted failure belongs to the load at 0 s, and the second load follows at 0.2 s, before
// that answer is due. Running on to 0.8 s passes both due times, yet only the second answer is
// heard: the pending failure is dropped rather than delivered late.
TEST_F(Ads, ALaterLoadMakesTheEarlierAnswerStale) {
    Make();
    ads->FailNextLoads(AdFormat::Interstitial, 1, "No fill");
    auto ad = ads->CreateInterstitial("unit-1");
    AdLog log;
    log.Listen(*ad);
    ad->LoadAd(ChildRequest());
    Run(0.2);
    ad->LoadAd(ChildRequest());
    Run(0.6);
    EXPECT_EQ(log.seen, std::vector<std::string>{"loaded"});
}

// A request that arrives unmarked is recorded as child-directed, while its extras and unit id pass
// through unchanged.
TEST_F(Ads, EveryRequestReachesTheNetworkChildDirected) {
    Make();
    LogCapture capture;
    auto a = ads->CreateInterstitial("unit-1");
    AdRequest unmarked = ChildRequest();
    unmarked.childDirected = false;
    unmarked.extras["npa"] = "1";
    a->LoadAd(unmarked);
    a->LoadAd(unmarked);
    // No frame has run since the two loads, so a request is recorded inside LoadAd and not when it
    // is answered. The assertion also keeps the loop below from passing on an empty list.
    ASSERT_EQ(ads->Requests().size(), 2u);
    for (auto& r : ads->Requests()) {
        EXPECT_TRUE(r.request.childDirected);
        EXPECT_EQ(r.request.Extra("npa"), "1");
        EXPECT_EQ(r.unitId, "unit-1");
    }
    // Two unmarked requests for one unit give a single warning; comparing the whole list would
    // catch a repeat.
    EXPECT_EQ(capture.Texts(LogLevel::Warning),
              std::vector<std::string>{"ads: a interstitial request for 'unit-1' was not marked "
                                       "child-directed; served as child-directed"});
}

TEST_F(Ads, InterstitialCoversTheWindowUntilClosedAndIsUsedUp) {
    Make();
    auto ad = ads->CreateInterstitial("unit-1");
    AdLog log;
    log.Listen(*ad);
    ad->LoadAd(ChildRequest());
    Run(0.6);
    ad->Show();
    Run(kDt);
    EXPECT_TRUE(ads->FullScreenShowing());
    // The ad is spent by being shown, not by being closed, so IsLoaded() is already false while it
    // covers the window.
    EXPECT_FALSE(ad->IsLoaded()) << "a shown interstitial is used up";
    EXPECT_TRUE(ads->CloseFullScreenAd());
    Run(kDt);
    EXPECT_FALSE(ads->FullScreenShowing());
    EXPECT_EQ(log.seen, (std::vector<std::string>{"loaded", "opening", "closed"}));
}

// Show on an interstitial that was never loaded leaves a log line with the unit and the reason.
// The capture has to exist before Show to catch it.
TEST_F(Ads, ShowingAnUnloadedInterstitialDoesNothing) {
    Make();
    LogCapture capture;
    auto ad = ads->CreateInterstitial("unit-1");
    ad->Show();
    Run(kDt);
    EXPECT_FALSE(ads->FullScreenShowing());
    EXPECT_TRUE(capture.Contains("ads: interstitial 'unit-1' not shown: The ad is not ready"));
}

TEST_F(Ads, OneFullScreenAdAtATime) {
    Make();
    auto inter = ads->CreateInterstitial("unit-1");
    auto reward = ads->CreateRewarded("unit-r");
    AdLog rlog;
    rlog.Listen(*reward);
    inter->LoadAd(ChildRequest());
    reward->LoadAd(ChildRequest());
    Run(0.6);
    // Both ads are loaded, so the order of these two calls alone decides which one gets the
    // screen. The second is refused with its own event and, unlike a shown ad, stays loaded for a
    // later try.
    inter->Show();
    reward->Show();
    Run(kDt);
    EXPECT_EQ(ads->ShowingFormat(), AdFormat::Interstitial);
    EXPECT_EQ(rlog.seen, (std::vector<std::string>{"loaded", "failedToShow:Another ad is showing"}));
    EXPECT_TRUE(reward->IsLoaded()) << "a refused show keeps the ad";
}

TEST_F(Ads, RewardComesBeforeCloseOnlyWhenWatchedLongEnough) {
    // The two times lie on either side of the five-second mark: 1.0 s gives "loaded, opening,
    // closed", and 5.5 s puts "reward" before "closed". Make runs in each round, so the second
    // starts with a new provider and an ad of its own.
    for (double watched : {1.0, 5.5}) {
        Make();
        auto ad = ads->CreateRewarded("unit-r");
        AdLog log;
        log.Listen(*ad);
        ad->LoadAd(ChildRequest());
        Run(0.6);
        ad->Show();
        Run(watched);
        ads->CloseFullScreenAd();
        Run(kDt);
        std::vector<std::string> expected{"loaded", "opening"};
        if (watched > 5) expected.push_back("reward");
        expected.push_back("closed");
        EXPECT_EQ(log.seen, expected) << "watched " << watched << " s";
    }
}

// A rewarded ad tells its listener about a refused show through an event carrying the reason, so
// code waiting for a reward hears that none will come.
TEST_F(Ads, RewardedShowWhileNotLoadedFailsToShow) {
    Make();
    auto ad = ads->CreateRewarded("unit-r");
    AdLog log;
    log.Listen(*ad);
    ad->Show();
    Run(kDt);
    EXPECT_EQ(log.seen, std::vector<std::string>{"failedToShow:The ad is not ready"});
}

TEST_F(Ads, CloseButtonShowsWithinFiveSecondsAndOnlyItCloses) {
    SimulatedAdsProvider::Options slow;
    slow.closeButtonDelay = 30;  // asked for too long: held to the five-second limit
    Make(slow);
    auto ad = ads->CreateInterstitial("unit-1");
    AdLog log;
    log.Listen(*ad);
    ad->LoadAd(ChildRequest());
    Run(0.6);
    ad->Show();
    Run(kDt);
    SDL_FRect close = ads->CloseButton();
    // Before the button shows, a tap where it will be does nothing.
    TapTopLeft(close.x + close.w / 2, close.y + close.h / 2);
    EXPECT_TRUE(ads->FullScreenShowing());
    // Together with the next run this brackets the limit: the button is still hidden just before
    // five seconds and visible just after, although 30 was asked for.
    Run(4.9);  // 4.95 s since the show
    EXPECT_FALSE(ads->CloseButtonVisible());
    Run(0.1);
    EXPECT_TRUE(ads->CloseButtonVisible());
    // Taps on the ad itself never close it and never lead anywhere.
    TapTopLeft(640, 360);
    TapTopLeft(10, 700);
    EXPECT_TRUE(ads->FullScreenShowing());
    EXPECT_TRUE(device->OpenedLinks().empty());
    // The same point that did nothing earlier now closes the ad, so visibility of the button is
    // what makes the tap count.
    TapTopLeft(close.x + close.w / 2, close.y + close.h / 2);
    EXPECT_FALSE(ads->FullScreenShowing());
    EXPECT_EQ(log.seen, (std::vector<std::string>{"loaded", "opening", "closed"}));
}

TEST_F(Ads, TapsOnAFullScreenAdNeverReachTheGameUnderIt) {
    SimulatedAdsProvider::Options quick;
    quick.closeButtonDelay = 0;
    Make(quick);
    int clicks = 0;
    GameButton(clicks);
    // One frame passes with the button in the world before the first tap. That tap is the control:
    // without it, an unchanged count under the ad could simply mean that the button never worked.
    world->Frame(kDt);
    TapTopLeft(640, 360);
    ASSERT_EQ(clicks, 1) << "the game's button works while no ad shows";
    auto ad = ads->CreateInterstitial("unit-1");
    ad->LoadAd(ChildRequest());
    Run(0.6);
    ad->Show();
    Run(kDt);
    TapTopLeft(640, 360);
    TapTopLeft(200, 600);
    EXPECT_EQ(clicks, 1) << "taps on the ad stay on the ad";
    SDL_FRect close = ads->CloseButton();
    TapTopLeft(close.x + close.w / 2, close.y + close.h / 2);
    EXPECT_FALSE(ads->FullScreenShowing());
    EXPECT_EQ(clicks, 1) << "nor does the tap that closes it";
    TapTopLeft(640, 360);
    EXPECT_EQ(clicks, 2) << "the game hears taps again once the ad is gone";
}

// Closing needs the release on the button as well as the press. Down, Move and Up each get a frame
// of their own, so the provider sees the pointer leave before it is lifted.
TEST_F(Ads, APressThatSlidesOffTheCloseButtonDoesNotClose) {
    SimulatedAdsProvider::Options quick;
    quick.closeButtonDelay = 0;
    Make(quick);
    auto ad = ads->CreateInterstitial("unit-1");
    ad->LoadAd(ChildRequest());
    Run(0.6);
    ad->Show();
    Run(kDt);
    SDL_FRect close = ads->CloseButton();
    // The button's rectangle is measured from the top of the window and InjectPointer takes y from
    // the bottom, so y is flipped against the height of 720.
    input->InjectPointer(InputService::PointerAction::Down,
                         {close.x + close.w / 2, 720 - (close.y + close.h / 2)});
    world->Frame(kDt);
    input->InjectPointer(InputService::PointerAction::Move, {640, 360});
    world->Frame(kDt);
    input->InjectPointer(InputService::PointerAction::Up, {640, 360});
    world->Frame(kDt);
    EXPECT_TRUE(ads->FullScreenShowing());
}

TEST_F(Ads, BannerShowsOnLoadUnlessHiddenAndNeverUnderAFullScreenAd) {
    Make();
    auto banner = ads->CreateBanner("unit-b", AdSize::SmartBanner, AdPosition::Top);
    // The wish to stay hidden is kept apart from the loaded state: the banner loads as usual but
    // waits for Show.
    banner->Hide();
    banner->LoadAd(ChildRequest());
    Run(0.6);
    EXPECT_TRUE(banner->IsLoaded());
    EXPECT_FALSE(ads->BannerVisible()) << "hidden before it loaded, it stays hidden";
    banner->Show();
    EXPECT_TRUE(ads->BannerVisible());
    auto inter = ads->CreateInterstitial("unit-1");
    inter->LoadAd(ChildRequest());
    Run(0.6);
    inter->Show();
    // Banner visibility follows the full-screen ad at once, with no frame in between. Closing
    // brings the banner back without another Show or load.
    EXPECT_FALSE(ads->BannerVisible());
    ads->CloseFullScreenAd();
    EXPECT_TRUE(ads->BannerVisible());
    banner->Destroy();
    EXPECT_FALSE(ads->BannerVisible());
}

TEST_F(Ads, DestroyedAdsReportNothingMore) {
    Make();
    auto ad = ads->CreateInterstitial("unit-1");
    AdLog log;
    log.Listen(*ad);
    ad->LoadAd(ChildRequest());
    // Destroy comes while the load is pending, so its answer must be discarded when due. The later
    // LoadAd and Show check that a destroyed ad also ignores new calls.
    ad->Destroy();
    Run(0.6);
    EXPECT_TRUE(log.seen.empty());
    ad->LoadAd(ChildRequest());
    ad->Show();
    Run(0.6);
    EXPECT_TRUE(log.seen.empty());
    EXPECT_FALSE(ads->FullScreenShowing());
}

TEST_F(Ads, AnAdOutlivingItsProviderIsInert) {
    Make();
    auto ad = ads->CreateInterstitial("unit-1");
    ad->LoadAd(ChildRequest());
    Run(0.6);
    ASSERT_TRUE(ad->IsLoaded());
    // Destroying the world takes the provider with it while the test still holds the ad. From here
    // on `ads` must not be used; only the ad's own calls are made, and they must cope with the
    // provider being gone.
    world.reset();
    EXPECT_FALSE(ad->IsLoaded());
    ad->Show();
    ad->LoadAd(ChildRequest());
    ad->Destroy();
}

TEST_F(Ads, ThePlaceholderIsDrawnAboveTheGameWithItsCloseButton) {
    SimulatedAdsProvider::Options quick;
    quick.closeButtonDelay = 0;
    SoftwareCanvas canvas(320, 180);
    ASSERT_TRUE(canvas.IsValid());
    // The world is built by hand instead of through Make, because this test needs a Renderer that
    // draws onto the canvas whose pixels it reads back.
    world = std::make_unique<World>();
    auto& renderer = world->AddService<Renderer>(*world, canvas.Sdl());
    // A bright game "UI" pass under the ad.
    renderer.AddOverlayPass(0, [](Renderer& r) { r.FillRect({0, 0, 320, 180}, Color::FromHex(0xff8800)); });
    ads = static_cast<SimulatedAdsProvider*>(
        &AdsProvider::Install(*world, std::make_unique<SimulatedAdsProvider>(*world, quick)));
    auto ad = ads->CreateInterstitial("unit-1");
    ad->LoadAd(ChildRequest());
    Run(0.6);
    ad->Show();
    Run(kDt);
    // No game colour shows anywhere: every sampled pixel is grey (r = g = b) or the marks.
    for (int x = 5; x < 320; x += 37)
        for (int y = 60; y < 175; y += 23) {
            // The game's orange is 255, 136, 0, so wherever it showed through, the three channels
            // would differ. The grid takes nine columns and five rows, starting at y = 60.
            SDL_Color c = canvas.PixelTopLeft(x, y);
            EXPECT_TRUE(c.r == c.g && c.g == c.b)
                << x << "," << y << " is " << int(c.r) << "," << int(c.g) << "," << int(c.b);
        }
    SDL_FRect close = AdPlaceholder::CloseButtonRect({320, 180});
    // Two pixels in from the corner lands on the square but clear of the cross, which is sampled
    // at the centre instead.
    SDL_Color corner = canvas.PixelTopLeft(static_cast<int>(close.x + 2), static_cast<int>(close.y + 2));
    EXPECT_LT(corner.r, 40) << "the close button's dark square";
    SDL_Color cross =
        canvas.PixelTopLeft(static_cast<int>(close.x + close.w / 2), static_cast<int>(close.y + close.h / 2));
    EXPECT_GT(cross.r, 200) << "the white cross in its middle";
}

TEST(AdPlaceholderLayout, CloseButtonIsBigAndInsideTheScreen) {
    for (Vec2 screen : {Vec2{1280, 720}, Vec2{2400, 1080}, Vec2{320, 180}, Vec2{720, 1280}}) {
        SDL_FRect b = AdPlaceholder::CloseButtonRect(screen);
        // The minimum is 48 or 13% of the shorter side, whichever is larger. At 2400x1080 that is
        // 140.4, while at 320x180 the share is just 23.4 and the floor of 48 applies. The portrait
        // size checks that the shorter side counts, not the height.
        EXPECT_GE(b.w, std::max(48.0f, 0.13f * std::min(screen.x, screen.y)));
        EXPECT_GE(b.x, 0);
        EXPECT_LE(b.x + b.w, screen.x);
        EXPECT_GE(b.y, 0);
        EXPECT_LE(b.y + b.h, screen.y);
        SDL_FRect strip = AdPlaceholder::BannerRect(screen, AdPosition::Top);
        EXPECT_EQ(strip.y, 0);
        EXPECT_EQ(strip.w, screen.x);
    }
}

}  // namespace
}  // namespace rt::test
