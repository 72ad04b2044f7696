#pragma once
// MobAdsNetwork: the game's advertising component. One lives for the whole run (the first to wake
// survives scene loads; a later copy destroys its object). It starts the ad network once a privacy
// step asks it to (retrying every 5 s of real time while offline, with one retry pending at most, and
// again when a start's completion has not come after 10 s or the object was inactive meanwhile),
// then loads a banner (shown on load unless hidden), an interstitial (rotating through
// InterstitialIds, the next one after every close) and a rewarded ad, and turns the stored consent
// into the request options: every request is child-directed, and unless "ConsentSet" is exactly 1
// it asks for non-personalised ads ("npa" = "1").
//
// Talks to: the world's rt::AdsProvider (the network; its reports arrive on the main thread), the
// device (reachability, links), the key-value store ("ConsentSet") and the ParentalGate (RateUs).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/ads/ad_request.hpp"
#include "runtime/core/statics.hpp"
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace rt {
class AdsProvider;
class BannerAd;
class InterstitialAd;
class RewardedAd;
}  // namespace rt

namespace game {

enum class BannerStatus { Show = 0, Hide = 1 };

class MobAdsNetwork : public rt::Behaviour {
    RT_COMPONENT(MobAdsNetwork)

  public:
    MobAdsNetwork() = default;
    MobAdsNetwork(const MobAdsNetwork& other) = default;

    BannerStatus statusOfBanner = BannerStatus::Show;
    std::string BannerID = "sim-test-banner";
    std::string RewardedVideoId = "sim-test-rewarded";
    std::string PackageName;
    std::vector<std::string> InterstitialIds;
    int interstitialCounter = -1;
    static rt::ClassStatic<std::shared_ptr<rt::BannerAd>> bannerView;
    static rt::ClassStatic<std::shared_ptr<rt::InterstitialAd>> interstitial;
    static rt::ClassStatic<std::shared_ptr<rt::RewardedAd>> rewardedAd;
    bool initialized = false;
    bool initializedCalled = false;
    bool bannerUsed = true;
    bool intersitialUsed = true;
    bool rewardedAdUsed = true;
    static rt::ClassStatic<rt::Handle<MobAdsNetwork>> instance;
    std::function<void()> successAction;
    std::function<void()> failAction;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    void InitializeAds();
    void showBanner();
    void HideBanner();
    void ShowInterstitial();
    void ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail);
    void RateUs();
    void LoadInterstitial(int id);
    void LoadInterstitial();
    void loadBanner();
    void CreateAndLoadRewardedAd();
    rt::AdRequest CreateAdRequest() const;
    void RemoveRewardedEvents();

    // Banner handlers.
    void HandleAdLoaded();
    void HandleFailedToReceiveAd(std::string message);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeftApplication();
    // Interstitial handlers.
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(std::string message);
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication();
    // Rewarded handlers.
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(std::string message);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(std::string message);
    void OnSuccess();
    void HandleRewardedAdClosed();

    static void Describe(rt::KindBuilder<MobAdsNetwork>& k);

  private:
    rt::AdsProvider* Provider();
    void DelayedRetry();
    void OnInitialized();
    bool Online() const;
    void AttachBanner();
    void DetachBanner();
    void AttachInterstitial();
    void DetachInterstitial();
    void AttachRewarded();
    bool duplicate_ = false;
    /// How long a start may go without its completion before it counts as failed (real seconds).
    static constexpr float kStartTimeout = 10.0f;
    bool startAsked_ = false;  // a privacy step asked for the network; an enable takes it up again
    bool starting_ = false;    // a start was asked of the network and has not completed yet
    bool warnedNoProvider_ = false;
};

}  // namespace game
