#include "game/shell/mob_ads_network.hpp"

#include "game/shell/parental_gate.hpp"
#include "game/shell/shell_support.hpp"
#include "runtime/ads/ads_provider.hpp"
#include "runtime/core/log.hpp"
#include "runtime/device/device.hpp"
#include "runtime/store/key_value_store.hpp"

namespace game {

// Static so that other code can look at the current ad without the component, as the loading
// screen does with the interstitial.
rt::ClassStatic<std::shared_ptr<rt::BannerAd>> MobAdsNetwork::bannerView{};
rt::ClassStatic<std::shared_ptr<rt::InterstitialAd>> MobAdsNetwork::interstitial{};
rt::ClassStatic<std::shared_ptr<rt::RewardedAd>> MobAdsNetwork::rewardedAd{};
rt::ClassStatic<rt::Handle<MobAdsNetwork>> MobAdsNetwork::instance{};

// LoadInterstitial has two overloads; the cast registers the one that takes an index.
void MobAdsNetwork::Describe(rt::KindBuilder<MobAdsNetwork>& k) {
    k.Field("statusOfBanner", &MobAdsNetwork::statusOfBanner)
        .Field("BannerID", &MobAdsNetwork::BannerID)
        .Field("RewardedVideoId", &MobAdsNetwork::RewardedVideoId)
        .Field("PackageName", &MobAdsNetwork::PackageName)
        .Field("InterstitialIds", &MobAdsNetwork::InterstitialIds)
        .Field("interstitialCounter", &MobAdsNetwork::interstitialCounter)
        .Field("initialized", &MobAdsNetwork::initialized)
        .Field("initializedCalled", &MobAdsNetwork::initializedCalled)
        .Field("bannerUsed", &MobAdsNetwork::bannerUsed)
        .Field("intersitialUsed", &MobAdsNetwork::intersitialUsed)
        .Field("rewardedAdUsed", &MobAdsNetwork::rewardedAdUsed)
        .Method("InitializeAds", &MobAdsNetwork::InitializeAds)
        .Method("showBanner", &MobAdsNetwork::showBanner)
        .Method("HideBanner", &MobAdsNetwork::HideBanner)
        .Method("ShowInterstitial", &MobAdsNetwork::ShowInterstitial)
        .Method("RateUs", &MobAdsNetwork::RateUs)
        .Method("LoadInterstitial",
                static_cast<void (MobAdsNetwork::*)(int)>(&MobAdsNetwork::LoadInterstitial))
        .Method("loadBanner", &MobAdsNetwork::loadBanner)
        .Method("CreateAndLoadRewardedAd", &MobAdsNetwork::CreateAndLoadRewardedAd)
        .Method("RemoveRewardedEvents", &MobAdsNetwork::RemoveRewardedEvents);
}

void MobAdsNetwork::Awake() {
    MobAdsNetwork* live = instance->Get();
    if (live && live != this) {
        // Destruction is not immediate, so the flag keeps this copy's Start, InitializeAds and
        // OnDestroy from acting in the meantime. In OnDestroy it also protects the ads of the live
        // instance.
        duplicate_ = true;
        GetWorld().Destroy(&GetNode());
        return;
    }
    GetWorld().KeepAcrossLoads(&GetNode());
    instance = rt::Handle<MobAdsNetwork>(this);
}

void MobAdsNetwork::Start() {
    if (duplicate_ || initialized) return;
    if (PackageName.empty())
        rt::Log::Error("Enter a valid package name in inspector view!");
    else
        rt::Log::Debug("Package Name IS :" + PackageName);
}

void MobAdsNetwork::OnDestroy() {
    if (duplicate_) return;
    // The ad objects are class-wide and may outlive this component: take its handlers off them.
    DetachBanner();
    DetachInterstitial();
    RemoveRewardedEvents();
    // Cleared only when it still points here, so that another component's registration is left
    // alone.
    if (instance->Get() == this) instance = rt::Handle<MobAdsNetwork>();
}

rt::AdsProvider* MobAdsNetwork::Provider() {
    rt::AdsProvider* p = rt::AdsProvider::Find(GetWorld());
    // Provider is asked again for every load, so the flag limits the warning to once per
    // component.
    if (!p && !warnedNoProvider_) {
        rt::Log::Warning("MobAdsNetwork: this build has no advertising provider; no ads are shown");
        warnedNoProvider_ = true;
    }
    return p;
}

bool MobAdsNetwork::Online() const {
    auto r = rt::Device::Of(GetWorld()).InternetReachability();
    // Names the two connected states, so any other value counts as offline.
    return r == rt::Reachability::ViaCarrier || r == rt::Reachability::ViaLocalNetwork;
}

void MobAdsNetwork::InitializeAds() {
    if (initialized || duplicate_) return;
    startAsked_ = true;
    // Both privacy components may ask in the same tap; the network is started once.
    if (starting_) return;
    if (!Online()) {
        if (!initialized) DelayedRetry();
        return;
    }
    rt::AdsProvider* provider = Provider();
    if (!provider) return;
    rt::KeyValueStore& prefs = ShellSupport::Prefs();
    if (prefs.Has("ConsentSet")) provider->SetMediationConsent(prefs.Get("ConsentSet") == 1);
    starting_ = true;
    rt::Handle<MobAdsNetwork> self(this);
    provider->Initialize([self] {
        if (MobAdsNetwork* m = self.Get()) m->OnInitialized();
    });
    provider->SetIosAppPauseOnBackground(true);
    // A completion that never comes (the connection went mid-start) must not hold every later start
    // back: after a while the start counts as failed and is tried again.
    if (IsActiveAndEnabled())
        StartSequence(rt::Sequence().WaitRealtime(kStartTimeout).Do([this] {
            if (!starting_ || initialized) return;
            rt::Log::Warning("MobAdsNetwork: the ad network did not finish starting; trying again");
            starting_ = false;
            DelayedRetry();
        }));
}

void MobAdsNetwork::DelayedRetry() {
    if (initializedCalled) return;  // one retry is already pending
    // Real seconds: the retry goes on while the settings panel holds the time scale at 0. Marked as
    // pending only once it is: an inactive object cannot run one (OnEnable takes the start up again).
    if (!IsActiveAndEnabled()) return;
    const rt::SequenceId retry = StartSequence(rt::Sequence().WaitRealtime(5.0f).Do([this] {
        initializedCalled = false;
        InitializeAds();
    }));
    initializedCalled = retry.Valid();
}

void MobAdsNetwork::OnEnable() {
    if (startAsked_ && !initialized && !duplicate_) InitializeAds();
}

void MobAdsNetwork::OnDisable() {
    // The pending retry and the start's time-out stopped with the component.
    initializedCalled = false;
    starting_ = false;
}

void MobAdsNetwork::OnInitialized() {
    starting_ = false;
    if (initialized) return;  // a start that was given up on and tried again answered twice
    initialized = true;
    if (intersitialUsed) LoadInterstitial(0);
    if (bannerUsed) loadBanner();
    if (rewardedAdUsed) CreateAndLoadRewardedAd();
    interstitialCounter = 0;
}

rt::AdRequest MobAdsNetwork::CreateAdRequest() const {
    rt::AdRequest request;
    request.keywords.push_back("game");
    request.childDirected = true;  // a game for small children: every request, whatever the consent
    // Anything but an accepted choice asks for non-personalised ads, so a declined choice and one
    // not yet made are treated alike.
    if (ShellSupport::Prefs().Get("ConsentSet") != 1) request.extras["npa"] = "1";
    return request;
}

// ---- Banner.

void MobAdsNetwork::AttachBanner() {
    // Needs an existing banner; loadBanner creates it just before.
    rt::BannerAd* b = bannerView->get();
    b->loaded.Add(this, &MobAdsNetwork::HandleAdLoaded);
    b->failedToLoad.Add(this, &MobAdsNetwork::HandleFailedToReceiveAd);
    b->opening.Add(this, &MobAdsNetwork::HandleAdOpened);
    b->closed.Add(this, &MobAdsNetwork::HandleAdClosed);
    b->leftApplication.Add(this, &MobAdsNetwork::HandleAdLeftApplication);
}

void MobAdsNetwork::DetachBanner() {
    rt::BannerAd* b = bannerView->get();
    // OnDestroy calls this whether or not a banner was ever created, so null is an expected case.
    if (!b) return;
    b->loaded.Remove(this, &MobAdsNetwork::HandleAdLoaded);
    b->failedToLoad.Remove(this, &MobAdsNetwork::HandleFailedToReceiveAd);
    b->opening.Remove(this, &MobAdsNetwork::HandleAdOpened);
    b->closed.Remove(this, &MobAdsNetwork::HandleAdClosed);
    b->leftApplication.Remove(this, &MobAdsNetwork::HandleAdLeftApplication);
}

void MobAdsNetwork::loadBanner() {
    rt::AdsProvider* provider = Provider();
    if (!provider) return;
    if (*bannerView) {
        // Detached before it is destroyed, so the old banner's last events cannot be taken for
        // those of the new one.
        DetachBanner();
        (*bannerView)->Destroy();
    }
    bannerView = provider->CreateBanner(BannerID, rt::AdSize::SmartBanner, rt::AdPosition::Top);
    // Attached before the request goes out, so that even an immediate answer reaches the handlers.
    AttachBanner();
    (*bannerView)->LoadAd(CreateAdRequest());
}

void MobAdsNetwork::showBanner() {
    statusOfBanner = BannerStatus::Show;
    // Never ask for an ad before the network has started, which waits for the privacy step: the
    // banner loads when it starts and then shows as asked here.
    if (!initialized) return;
    if (!*bannerView)
        loadBanner();
    else if (initialized)
        (*bannerView)->Show();
}

void MobAdsNetwork::HideBanner() {
    statusOfBanner = BannerStatus::Hide;
    // Before initialization or without a banner only the status changes, which is enough to hide
    // the banner once it loads.
    if (initialized && *bannerView) (*bannerView)->Hide();
}

void MobAdsNetwork::HandleAdLoaded() {
    rt::Log::Debug("HandleAdLoaded event received");
    if (statusOfBanner == BannerStatus::Hide)
        HideBanner();
    else
        showBanner();
}

void MobAdsNetwork::HandleFailedToReceiveAd(std::string message) {
    rt::Log::Debug("HandleFailedToReceiveAd event received with message: " + message);
}
void MobAdsNetwork::HandleAdOpened() {
    rt::Log::Debug("HandleAdOpened event received");
}
void MobAdsNetwork::HandleAdClosed() {
    rt::Log::Debug("HandleAdClosed event received");
}
void MobAdsNetwork::HandleAdLeftApplication() {
    rt::Log::Debug("HandleAdLeftApplication event received");
}

// ---- Interstitial.

void MobAdsNetwork::AttachInterstitial() {
    rt::InterstitialAd* a = interstitial->get();
    a->loaded.Add(this, &MobAdsNetwork::HandleInterstitialLoaded);
    a->failedToLoad.Add(this, &MobAdsNetwork::HandleInterstitialFailedToLoad);
    a->opening.Add(this, &MobAdsNetwork::HandleInterstitialOpened);
    a->closed.Add(this, &MobAdsNetwork::HandleInterstitialClosed);
    a->leftApplication.Add(this, &MobAdsNetwork::HandleInterstitialLeftApplication);
}

void MobAdsNetwork::DetachInterstitial() {
    rt::InterstitialAd* a = interstitial->get();
    // Null before the first load, which OnDestroy and the event handlers need not check for
    // themselves.
    if (!a) return;
    a->loaded.Remove(this, &MobAdsNetwork::HandleInterstitialLoaded);
    a->failedToLoad.Remove(this, &MobAdsNetwork::HandleInterstitialFailedToLoad);
    a->opening.Remove(this, &MobAdsNetwork::HandleInterstitialOpened);
    a->closed.Remove(this, &MobAdsNetwork::HandleInterstitialClosed);
    a->leftApplication.Remove(this, &MobAdsNetwork::HandleInterstitialLeftApplication);
}

void MobAdsNetwork::LoadInterstitial(int id) {
    if (id < 0 || id >= static_cast<int>(InterstitialIds.size())) {
        // An index outside the list falls back to the rotation. The two overloads cannot call each
        // other endlessly: the other one returns on an empty list and otherwise passes an index
        // within it.
        LoadInterstitial();
        return;
    }
    rt::AdsProvider* provider = Provider();
    if (!provider) return;
    if (*interstitial) {
        DetachInterstitial();
        (*interstitial)->Destroy();
    }
    interstitial = provider->CreateInterstitial(InterstitialIds[static_cast<size_t>(id)]);
    AttachInterstitial();
    (*interstitial)->LoadAd(CreateAdRequest());
}

void MobAdsNetwork::LoadInterstitial() {
    if (InterstitialIds.empty()) return;  // nothing to rotate through
    interstitialCounter += 1;
    // Wraps round to the first id: with 3 ids, a counter at 2 becomes 3 and then 0. With a single
    // id it is 0 every time.
    if (interstitialCounter >= static_cast<int>(InterstitialIds.size())) interstitialCounter = 0;
    LoadInterstitial(interstitialCounter);
}

void MobAdsNetwork::ShowInterstitial() {
    // Shows an ad only if it is ready now. Otherwise it requests the next id and returns, and that
    // ad is not shown until a later call finds it loaded.
    if (*interstitial && (*interstitial)->IsLoaded()) {
        (*interstitial)->Show();
    } else if (Online() && initialized) {
        LoadInterstitial();
    }
}

void MobAdsNetwork::HandleInterstitialLoaded() {
    rt::Log::Debug("HandleInterstitialLoaded event received");
}

void MobAdsNetwork::HandleInterstitialFailedToLoad(std::string message) {
    rt::Log::Debug("HandleInterstitialFailedToLoad event received with message: " + message);
    DetachInterstitial();
}

void MobAdsNetwork::HandleInterstitialOpened() {
    rt::Log::Debug("HandleInterstitialOpened event received");
}

void MobAdsNetwork::HandleInterstitialClosed() {
    rt::Log::Debug("HandleInterstitialClosed event received");
    DetachInterstitial();
    LoadInterstitial();
}

void MobAdsNetwork::HandleInterstitialLeftApplication() {
    rt::Log::Debug("HandleInterstitialLeftApplication event received");
}

// ---- Rewarded.

void MobAdsNetwork::AttachRewarded() {
    rt::RewardedAd* r = rewardedAd->get();
    r->loaded.Add(this, &MobAdsNetwork::HandleRewardedAdLoaded);
    r->failedToLoad.Add(this, &MobAdsNetwork::HandleRewardedAdFailedToLoad);
    r->opening.Add(this, &MobAdsNetwork::HandleRewardedAdOpening);
    r->failedToShow.Add(this, &MobAdsNetwork::HandleRewardedAdFailedToShow);
    r->earnedReward.Add(this, &MobAdsNetwork::OnSuccess);
    r->closed.Add(this, &MobAdsNetwork::HandleRewardedAdClosed);
}

void MobAdsNetwork::RemoveRewardedEvents() {
    rt::RewardedAd* r = rewardedAd->get();
    // CreateAndLoadRewardedAd calls this before the first ad exists, so null means there is
    // nothing to detach.
    if (!r) return;
    r->loaded.Remove(this, &MobAdsNetwork::HandleRewardedAdLoaded);
    r->failedToLoad.Remove(this, &MobAdsNetwork::HandleRewardedAdFailedToLoad);
    r->opening.Remove(this, &MobAdsNetwork::HandleRewardedAdOpening);
    r->failedToShow.Remove(this, &MobAdsNetwork::HandleRewardedAdFailedToShow);
    r->earnedReward.Remove(this, &MobAdsNetwork::OnSuccess);
    r->closed.Remove(this, &MobAdsNetwork::HandleRewardedAdClosed);
}

void MobAdsNetwork::CreateAndLoadRewardedAd() {
    rt::AdsProvider* provider = Provider();
    if (!provider) return;
    RemoveRewardedEvents();  // the ad it replaces must not call in any more
    rewardedAd = provider->CreateRewarded(RewardedVideoId);
    // As with the other ads, the handlers must be in place before the request is sent.
    AttachRewarded();
    (*rewardedAd)->LoadAd(CreateAdRequest());
}

void MobAdsNetwork::ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail) {
    successAction = std::move(Success);
    failAction = std::move(Fail);
    if (*rewardedAd && (*rewardedAd)->IsLoaded()) {
        (*rewardedAd)->Show();
        return;
    }
    bool existed = static_cast<bool>(*rewardedAd);
    if (Online() && initialized && rewardedAdUsed) CreateAndLoadRewardedAd();
    if (failAction) failAction();
    if (existed) rt::Log::Debug("Rewarded ad is not ready yet");
}

void MobAdsNetwork::HandleRewardedAdLoaded() {
    rt::Log::Debug("RewardedAdLoaded event received");
}

void MobAdsNetwork::HandleRewardedAdFailedToLoad(std::string message) {
    RemoveRewardedEvents();
    rt::Log::Debug("RewardedAdFailedToLoad event received with message: " + message);
}

void MobAdsNetwork::HandleRewardedAdOpening() {
    rt::Log::Debug("RewardedAdOpening event received");
}

void MobAdsNetwork::HandleRewardedAdFailedToShow(std::string message) {
    RemoveRewardedEvents();
    if (failAction) failAction();
    CreateAndLoadRewardedAd();
    rt::Log::Debug("RewardedAdFailedToShow event received with message: " + message);
}

void MobAdsNetwork::OnSuccess() {
    // Runs when the reward is earned, not when the ad closes; the closed event only prepares the
    // next ad.
    if (successAction) successAction();
}

void MobAdsNetwork::HandleRewardedAdClosed() {
    RemoveRewardedEvents();
    CreateAndLoadRewardedAd();
    rt::Log::Debug("RewardedAdClosed event received");
}

void MobAdsNetwork::RateUs() {
    std::string link = "market://details?id=" + PackageName;
    rt::World* world = &GetWorld();
    // The gate holds on to this action, so it captures the world and a copy of the link, not this
    // component, and does not depend on the component still being there.
    ParentalGate::AskThen(*world, [world, link] { rt::Device::Of(*world).OpenLink(link); });
}

}  // namespace game
