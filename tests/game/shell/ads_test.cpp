#include <gtest/gtest.h>

#include "game/core/game_manager.hpp"
#include "game/shell/ads_calling_script.hpp"
#include "game/shell/ads_consent.hpp"
#include "game/shell/concent_and_policy.hpp"
#include "runtime/ads/interstitial_ad.hpp"
#include "runtime/ads/rewarded_ad.hpp"
#include "shell_room.hpp"

namespace game::test {
namespace {

using rt::AdFormat;
using rt::KeyValueStore;

// Holds the steps the tests share. None of them wakes the room, so a test can still add nodes and
// set fields before the components start.
class AdsTest : public ShellTest {
  protected:
    // Each call asks for a new room, with the sounds and the advertising objects already in it. A
    // test that calls it twice can so follow one start with another.
    ShellRoom& Room() {
        ShellRoom& r = NewRoom();
        r.MakeSounds();
        r.MakeAds();
        return r;
    }
    /// Starts the network through the component and lets every first load answer.
    void StartAds(ShellRoom& r) {
        r.net->InitializeAds();
        // One simulated second is enough for the first loads to be answered, including those a
        // test has told to fail.
        r.Seconds(1.0);
        // A fatal check inside a helper leaves the helper but not the calling test, which then
        // goes on with a network that is not started.
        ASSERT_TRUE(r.net->initialized);
    }
    // Keeps the order in which the requests were made, so a test can check the rotation of units
    // as well as their number.
    static std::vector<std::string> Units(const ShellRoom& r, AdFormat f) {
        std::vector<std::string> out;
        for (auto& q : r.ads->Requests())
            if (q.format == f) out.push_back(q.unitId);
        return out;
    }
};

// ---- Consent.

TEST_F(AdsTest, PrivacyPopupRecordsNoConsentOfItsOwnSoRequestsStayNonPersonalised) {
    // A person confirming the privacy policy has not agreed to personalised ads.
    ShellRoom& r = Room();
    // The button is a child of the popup, so hiding the popup takes the button away with it.
    rt::Node* popup = r.world.CreateNode("PrivacyPopup", r.Canvas());
    rt::UiButton* ok = r.MakeButton("PolicyOk", {0, 0}, popup);
    auto* consent = popup->AddComponent<AdsConsent>();
    consent->PolicyButton = ok;
    r.Wake();
    r.Frame();
    EXPECT_FALSE(KeyValueStore::Game().Has("ConsentSet")) << "nobody chose anything yet";
    // While the popup is open, both flags hold the game back, and confirming it must clear the two
    // of them.
    EXPECT_TRUE(GameManager::Instance().ForPause);
    EXPECT_TRUE(GameManager::Instance().ForTutorial);
    EXPECT_EQ(r.ads->InitializeCount(), 0) << "no ads before the privacy step";

    r.Tap(&ok->GetNode());
    // The confirmation is stored under its own key, apart from the consent choice. The next test
    // seeds this same value to play a later start.
    EXPECT_EQ(KeyValueStore::Game().Get("PolicyOff"), 100);
    EXPECT_FALSE(popup->ActiveSelf());
    EXPECT_FALSE(GameManager::Instance().ForPause);
    EXPECT_FALSE(GameManager::Instance().ForTutorial);
    r.Seconds(1.0);
    ASSERT_FALSE(r.ads->Requests().empty());
    for (auto& q : r.ads->Requests()) {
        // An "npa" of "1" asks for non-personalised ads. With no choice stored, this must be the
        // outcome for every request.
        EXPECT_EQ(q.request.Extra("npa"), "1") << q.unitId;
        EXPECT_TRUE(q.request.childDirected);
    }
    EXPECT_FALSE(KeyValueStore::Game().Has("ConsentSet"));
    // The optional stays empty, which differs from false: the mediation partners were told
    // nothing, neither a yes nor a no.
    EXPECT_FALSE(r.ads->MediationConsent().has_value());
}

TEST_F(AdsTest, PrivacyPopupShowsUntilConfirmedThenNeverAgain) {
    ShellRoom& r = Room();
    // Seeds the store as if the popup had been confirmed in an earlier session, before the
    // component wakes and reads it.
    KeyValueStore::Game().Set("PolicyOff", 100);
    rt::Node* popup = r.world.CreateNode("PrivacyPopup", r.Canvas());
    auto* consent = popup->AddComponent<AdsConsent>();
    consent->PolicyButton = r.MakeButton("PolicyOk", {0, 0}, popup);
    // Set to true on purpose, so that the check below proves the start clears it, and does not
    // just find it at its default.
    GameManager::Instance().ForTutorial = true;
    r.Wake();
    r.Frame();
    EXPECT_FALSE(popup->ActiveSelf());
    EXPECT_FALSE(GameManager::Instance().ForTutorial);
    EXPECT_EQ(r.ads->InitializeCount(), 1);
    // A tap that still reaches it does nothing more.
    consent->ButtonTapped();
    r.Seconds(1.0);
    // The count is still 1 after a direct call to the handler and a second of waiting, so the
    // extra tap started nothing, at once or later.
    EXPECT_EQ(r.ads->InitializeCount(), 1);
}

TEST_F(AdsTest, ConsentChoiceIsRecordedOnceAndShapesEveryRequest) {
    struct Case {
        const char* choose;  // "Accept", "Decline" or "" (no choice: the panel stays)
        bool consentExists;
        const char* npa;
        std::optional<bool> partner;
    };
    // Accepting sends no "npa" value and tells the partners true; declining sends "1" and false.
    // In the third case nothing is sent, so its "npa" entry is not compared.
    for (Case c :
         {Case{"Accept", true, "", true}, Case{"Decline", true, "1", false}, Case{"", false, "", {}}}) {
        // The store outlives the room, so without this the choice of the previous case would keep
        // the panel from asking.
        KeyValueStore::Game().DeleteAll();
        ShellRoom& r = Room();
        rt::Node* consentPanel = r.world.CreateNode("ConsentPanel", r.Canvas());
        rt::Node* privacyPanel = r.world.CreateNode("PrivacyPanel", r.Canvas());
        privacyPanel->SetActive(false);
        auto* cp = r.Canvas()->AddComponent<ConcentAndPolicy>();
        cp->consentPanel = consentPanel;
        cp->privacyPanel = privacyPanel;
        r.Wake();
        r.Frame();
        EXPECT_TRUE(consentPanel->ActiveSelf()) << "asked while there is no choice";
        // Reading the privacy text and closing it must not count as a choice. The panel is opened
        // and closed in all three cases, before the choice is made.
        cp->ShowPrivacy();
        EXPECT_TRUE(privacyPanel->ActiveSelf());
        cp->PrivacyOkay();
        EXPECT_FALSE(privacyPanel->ActiveSelf());
        // The method is called by its name through the registry, so a renamed or unregistered
        // method shows up here at run time and not when compiling.
        if (*c.choose) rt::ComponentRegistry::Instance().Call(*cp, c.choose);
        r.Seconds(1.0);
        EXPECT_EQ(KeyValueStore::Game().Has("ConsentSet"), c.consentExists) << c.choose;
        // The panel goes away exactly when a choice was stored.
        EXPECT_EQ(consentPanel->ActiveSelf(), !c.consentExists) << c.choose;
        EXPECT_EQ(r.ads->MediationConsent(), c.partner) << c.choose;
        if (!*c.choose) {
            EXPECT_TRUE(r.ads->Requests().empty()) << "without a choice the network is not started";
            continue;
        }
        ASSERT_FALSE(r.ads->Requests().empty());
        for (auto& q : r.ads->Requests()) {
            EXPECT_EQ(q.request.Extra("npa"), c.npa) << c.choose << " " << q.unitId;
            EXPECT_EQ(q.request.keywords, std::vector<std::string>{"game"});
            EXPECT_TRUE(q.request.childDirected);
        }
        // A later start of the same panel asks nothing and starts the network.
        int before = KeyValueStore::Game().Get("ConsentSet");
        // A second room reads the same store, as a later session would. Its panel starts out
        // visible and has to hide itself.
        ShellRoom& again = Room();
        rt::Node* panel2 = again.world.CreateNode("ConsentPanel", again.Canvas());
        auto* cp2 = again.Canvas()->AddComponent<ConcentAndPolicy>();
        cp2->consentPanel = panel2;
        again.Wake();
        again.Frame();
        EXPECT_FALSE(panel2->ActiveSelf());
        EXPECT_EQ(again.ads->InitializeCount(), 1);
        EXPECT_EQ(KeyValueStore::Game().Get("ConsentSet"), before);
    }
}

TEST_F(AdsTest, BothPrivacyButtonsInOneTapStartTheNetworkOnce) {
    ShellRoom& r = Room();
    r.Wake();
    r.Frame();
    // The second call comes while the first start is still unanswered, so a guard that looked just
    // at the finished state would let it through. One start and one interstitial load must be the
    // result.
    r.net->InitializeAds();
    r.net->InitializeAds();
    r.Seconds(1.0);
    EXPECT_EQ(r.ads->InitializeCount(), 1);
    EXPECT_EQ(Units(r, AdFormat::Interstitial), std::vector<std::string>{"inter-a"});
}

// ---- Starting the network.

TEST_F(AdsTest, OfflineStartIsRetriedEveryFiveRealSecondsWithOneRetryPending) {
    ShellRoom& r = Room();
    r.Wake();
    r.Frame();
    r.device->SetReachability(rt::Reachability::NotReachable);
    r.world.SetTimeScale(0);  // the settings panel is open: real-time waits go on
    r.net->InitializeAds();
    r.net->InitializeAds();
    r.net->InitializeAds();
    // This flag marks a waiting retry. It keeps the second and third call from queueing retries of
    // their own.
    EXPECT_TRUE(r.net->initializedCalled);
    r.Seconds(4.9);
    r.device->SetReachability(rt::Reachability::ViaLocalNetwork);
    // 4.95 seconds have passed here, so coming back online does not itself trigger a start. The
    // next 0.2 seconds bring it to 5.15 and past the retry.
    r.Seconds(0.05);
    EXPECT_EQ(r.ads->InitializeCount(), 0) << "online again, but the retry is not due yet";
    r.Seconds(0.2);
    EXPECT_EQ(r.ads->InitializeCount(), 1) << "one retry at 5 s, not one per call";
    EXPECT_FALSE(r.net->initializedCalled);
    // Long enough for two more retry periods, so a leftover retry would show as a second start.
    r.Seconds(12);
    EXPECT_EQ(r.ads->InitializeCount(), 1);
    EXPECT_TRUE(r.net->initialized);
}

TEST_F(AdsTest, OfflineRetriesKeepGoingUntilTheNetworkIsBack) {
    ShellRoom& r = Room();
    r.Wake();
    r.Frame();
    r.device->SetReachability(rt::Reachability::NotReachable);
    r.net->InitializeAds();
    r.Seconds(16);  // retries at 5, 10 and 15 s, each finding no network
    EXPECT_EQ(r.ads->InitializeCount(), 0);
    EXPECT_TRUE(r.net->initializedCalled) << "the next retry is pending";
    r.device->SetReachability(rt::Reachability::ViaCarrier);
    // The retry after the one at 15 seconds falls due at 20, and this wait ends at 21.
    r.Seconds(5);
    EXPECT_EQ(r.ads->InitializeCount(), 1);
}

// A start whose completion never comes (the connection went mid-start) times out and is tried again,
// instead of holding every later start back for the rest of the run.
TEST_F(AdsTest, AStartThatNeverCompletesIsTriedAgain) {
    ShellRoom& r = Room();
    r.Wake();
    r.Frame();
    r.ads->DropNextInitialize();
    r.net->InitializeAds();
    r.Seconds(1);
    EXPECT_FALSE(r.net->initialized);
    r.net->InitializeAds();  // the other privacy button: still starting, nothing new
    EXPECT_EQ(r.ads->InitializeCount(), 1);
    r.Seconds(20);
    EXPECT_EQ(r.ads->InitializeCount(), 2);
    EXPECT_TRUE(r.net->initialized);
    r.net->InitializeAds();
    r.Seconds(1);
    EXPECT_EQ(r.ads->InitializeCount(), 2) << "started once is enough";
}

// While the advertising object is inactive its retries cannot run; a start asked then, or a retry cut
// off by a deactivation, carries on once the object is back, and the network is started when it is
// online again.
TEST_F(AdsTest, AnOfflineStartAskedOrCutOffWhileInactiveIsRetriedOnceActive) {
    for (const bool askWhileInactive : {true, false}) {
        SCOPED_TRACE(askWhileInactive ? "asked while inactive" : "retry cut off by a deactivation");
        ShellRoom& r = Room();
        r.Wake();
        r.Frame();
        r.device->SetReachability(rt::Reachability::NotReachable);
        rt::Node& ads = r.net->GetNode();
        if (askWhileInactive) {
            ads.SetActive(false);
            r.net->InitializeAds();
        } else {
            r.net->InitializeAds();
            r.Seconds(1);
            ads.SetActive(false);
        }
        r.Seconds(6);
        EXPECT_FALSE(r.net->initializedCalled) << "no retry can be pending on an inactive object";
        ads.SetActive(true);
        r.Seconds(6);
        EXPECT_EQ(r.ads->InitializeCount(), 0);
        r.device->SetReachability(rt::Reachability::ViaCarrier);
        r.Seconds(6);
        EXPECT_EQ(r.ads->InitializeCount(), 1);
        EXPECT_TRUE(r.net->initialized);
    }
}

TEST_F(AdsTest, StartLogsThePackageNameOrAsksForOne) {
    for (std::string package : {"com.example.playhouse", ""}) {
        // Created before the room, so that lines written while the components start are captured.
        // A fresh capture for each case keeps their lines apart.
        rt::LogCapture capture;
        ShellRoom& r = Room();
        r.net->PackageName = package;
        r.Wake();
        r.Frame();
        if (package.empty()) {
            EXPECT_EQ(capture.Texts(rt::LogLevel::Error),
                      std::vector<std::string>{"Enter a valid package name in inspector view!"});
        } else {
            EXPECT_TRUE(capture.Contains("Package Name IS :com.example.playhouse"));
        }
    }
}

TEST_F(AdsTest, ASecondAdvertisingObjectRemovesItself) {
    ShellRoom& r = Room();
    r.Wake();
    r.Frame();
    MobAdsNetwork* first = r.net;
    rt::Node* second = r.world.CreateNode("Ads");
    // Both nodes have the same name, so after the frame the lookup by name must lead to the first
    // one.
    second->AddComponent<MobAdsNetwork>();
    r.Frame();
    EXPECT_EQ(MobAdsNetwork::instance->Get(), first);
    EXPECT_EQ(r.world.FindByName("Ads"), &first->GetNode());
    // The first object is kept across scene changes. A scene that brings its own copy is then the
    // usual way for a second one to appear, and the copy has to give way.
    EXPECT_TRUE(r.world.IsPersistent(&first->GetNode()));
}

// ---- Formats.

TEST_F(AdsTest, InterstitialUnitsRotateOnEveryClose) {
    ShellRoom& r = Room();
    r.Wake();
    r.Frame();
    StartAds(r);
    // One load at the start and one after each of three closes make four requests, and the two
    // units take turns: a, b, a, b.
    for (int i = 0; i < 3; ++i) {
        r.net->ShowInterstitial();
        r.Frame();
        ASSERT_TRUE(r.ads->FullScreenShowing()) << i;
        r.ads->CloseFullScreenAd();
        // Gives the load that follows the close time to finish, since the next round asserts that
        // an ad is really showing.
        r.Seconds(1.0);
    }
    EXPECT_EQ(Units(r, AdFormat::Interstitial),
              (std::vector<std::string>{"inter-a", "inter-b", "inter-a", "inter-b"}));
}

TEST_F(AdsTest, AFailedInterstitialWaitsForTheNextShowRequest) {
    ShellRoom& r = Room();
    r.Wake();
    r.Frame();
    // Set before the network starts, so that it is the very first interstitial load that fails.
    r.ads->FailNextLoads(AdFormat::Interstitial, 1, "No fill");
    rt::LogCapture capture;
    StartAds(r);
    EXPECT_TRUE(capture.Contains("HandleInterstitialFailedToLoad event received with message: No fill"));
    // The wait shows that there is no automatic reload. The unit list would have grown if a
    // failure had started one.
    r.Seconds(3);
    EXPECT_EQ(Units(r, AdFormat::Interstitial), std::vector<std::string>{"inter-a"})
        << "no reload on its own";
    r.net->ShowInterstitial();  // nothing loaded: loads the next unit instead
    r.Seconds(1.0);
    // The request that found nothing loaded just fetches an ad. It does not show it when it
    // arrives, so the player is not surprised by it later.
    EXPECT_FALSE(r.ads->FullScreenShowing());
    // The rotation moves on after a failure too, so the new request uses the second unit and does
    // not repeat the first.
    EXPECT_EQ(Units(r, AdFormat::Interstitial), (std::vector<std::string>{"inter-a", "inter-b"}));
    EXPECT_TRUE(capture.Contains("HandleInterstitialLoaded event received"));
}

TEST_F(AdsTest, InterstitialHandlersWriteTheirLogLines) {
    ShellRoom& r = Room();
    r.Wake();
    r.Frame();
    rt::LogCapture capture;
    StartAds(r);
    r.net->ShowInterstitial();
    r.Frame();
    r.ads->LeaveApplicationForTest(AdFormat::Interstitial);
    r.Frame();
    r.ads->CloseFullScreenAd();
    r.Frame();
    // Counts instead of just searching, so a handler that was attached twice would fail as well.
    auto has = [&](const char* line) { return capture.Count(line) == 1; };
    EXPECT_TRUE(has("HandleInterstitialLoaded event received"));
    EXPECT_TRUE(has("HandleInterstitialOpened event received"));
    EXPECT_TRUE(has("HandleInterstitialLeftApplication event received"));
    EXPECT_TRUE(has("HandleInterstitialClosed event received"));
    EXPECT_TRUE(has("HandleAdLoaded event received"));
}

TEST_F(AdsTest, OfflineShowRequestsDoNothing) {
    ShellRoom& r = Room();
    r.Wake();
    r.Frame();
    // With the first load failed, a show request would normally load the next unit. That leaves
    // being offline as the reason why no request is made.
    r.ads->FailNextLoads(AdFormat::Interstitial, 1, "No fill");
    StartAds(r);
    r.device->SetReachability(rt::Reachability::NotReachable);
    // Taken after the network started, because the first loads are already in the list.
    size_t before = r.ads->Requests().size();
    r.net->ShowInterstitial();
    r.Seconds(1);
    EXPECT_EQ(r.ads->Requests().size(), before);
}

TEST_F(AdsTest, BannerHiddenBeforeItLoadsStaysHidden) {
    ShellRoom& r = Room();
    r.Wake();
    r.Frame();
    // Called before there is a loaded banner, so the wish to hide has to be remembered until the
    // load is answered.
    r.net->HideBanner();
    StartAds(r);
    // Makes sure the banner did load; otherwise its not being visible would prove nothing.
    ASSERT_TRUE((*MobAdsNetwork::bannerView)->IsLoaded());
    EXPECT_FALSE(r.ads->BannerVisible());
    r.net->showBanner();
    // A single call brings the loaded banner up at once, without waiting for another load.
    EXPECT_TRUE(r.ads->BannerVisible());
}

// The menu asks for the banner as it opens, which on a first run is before the privacy step: no ad may
// be asked for before the network has started; the banner then loads, and shows as asked.
TEST_F(AdsTest, ShowingTheBannerBeforeTheNetworkStartsAsksForNoAd) {
    ShellRoom& r = Room();
    r.Wake();
    r.Frame();
    r.net->showBanner();
    r.Seconds(1.0);
    EXPECT_TRUE(r.ads->Requests().empty());
    EXPECT_FALSE(*MobAdsNetwork::bannerView);
    StartAds(r);
    EXPECT_TRUE(r.ads->BannerVisible());
}

TEST_F(AdsTest, ABannerIsShownOnceItLoads) {
    ShellRoom& r = Room();
    r.Wake();
    r.Frame();
    // No show call is made here: a loaded banner appears by itself unless it was hidden before.
    StartAds(r);
    EXPECT_TRUE(r.ads->BannerVisible());
    EXPECT_EQ(Units(r, AdFormat::Banner), std::vector<std::string>{"sim-test-banner"});
}

TEST_F(AdsTest, RewardedShowWithNothingReadyFailsAtOnceAndLoadsAnew) {
    ShellRoom& r = Room();
    rt::Node* panel = r.world.CreateNode("AdsTestPanel");
    auto* calls = panel->AddComponent<AdsCallingScript>();
    r.Wake();
    r.Frame();
    r.ads->FailNextLoads(AdFormat::Rewarded, 1, "No fill");
    rt::LogCapture capture;
    StartAds(r);
    EXPECT_TRUE(capture.Contains("RewardedAdFailedToLoad event received with message: No fill"));
    // The first load has failed, so there is nothing to show. The fail count and the second load
    // are checked with no frame in between, so both must happen inside this call.
    calls->ShowRewardedAd();
    EXPECT_EQ(calls->fails, 1) << "the fail callback runs at once";
    EXPECT_EQ(calls->success, 0);
    EXPECT_TRUE(capture.Contains("Rewarded ad is not ready yet"));
    EXPECT_EQ(Units(r, AdFormat::Rewarded).size(), 2u) << "and a new load starts";
    r.Seconds(1.0);
    // Watched to the end: the reward, then the close, then a fresh load.
    calls->ShowRewardedAd();
    // Long enough for the reward to be earned; the early close further down waits just one second
    // and earns none.
    r.Seconds(5.5);
    r.ads->CloseFullScreenAd();
    r.Frame();
    EXPECT_EQ(calls->success, 1);
    EXPECT_EQ(calls->fails, 1);
    EXPECT_TRUE(capture.Contains("RewardedAdClosed event received"));
    // One load at the start, one from the failed show and one after the close make three.
    EXPECT_EQ(Units(r, AdFormat::Rewarded).size(), 3u);
    // Closed early: neither callback.
    r.Seconds(1.0);
    calls->ShowRewardedAd();
    r.Seconds(1.0);
    r.ads->CloseFullScreenAd();
    r.Frame();
    EXPECT_EQ(calls->success, 1);
    // The count is still the 1 from the first attempt. Closing early is treated neither as a
    // success nor as a failure, so a caller cannot count on getting a callback for each show.
    EXPECT_EQ(calls->fails, 1);
}

TEST_F(AdsTest, RewardedShowWhileAnotherAdCoversFailsAndReloads) {
    ShellRoom& r = Room();
    rt::Node* panel = r.world.CreateNode("AdsTestPanel");
    auto* calls = panel->AddComponent<AdsCallingScript>();
    r.Wake();
    r.Frame();
    rt::LogCapture capture;
    StartAds(r);
    // The interstitial stays open, so the rewarded show below is refused although its ad had time
    // to load.
    calls->ShowIntersitial();
    r.Frame();
    calls->ShowRewardedAd();
    r.Frame();
    // A refusal at showing time reaches the caller through the same fail callback as a missing ad.
    EXPECT_EQ(calls->fails, 1);
    EXPECT_TRUE(
        capture.Contains("RewardedAdFailedToShow event received with message: Another ad is showing"));
}

TEST_F(AdsTest, RateUsOpensTheStoreOnlyBehindTheGate) {
    ShellRoom& r = Room();
    r.MakeSettings();
    r.Wake();
    r.Frame();
    r.net->RateUs();
    r.Frame();
    EXPECT_TRUE(r.gate->IsOpen());
    EXPECT_TRUE(r.device->OpenedLinks().empty());
    r.AnswerGate();
    EXPECT_EQ(r.device->OpenedLinks(), std::vector<std::string>{"market://details?id=com.example.playhouse"});
}

}  // namespace
}  // namespace game::test
