#pragma once
// AdsProvider: the game's view of a mobile advertising network. It starts the network, makes ad
// objects (BannerAd, InterstitialAd, RewardedAd) and carries out what they ask for. Whatever the
// network reports (start complete, loaded, failed, opened, closed, reward) is posted to an
// AdEventQueue and raised on the main thread in the frame's Input stage, so game handlers run like any
// other frame step.
//
// One provider serves a World; the app installs it (Install) and game components find it (Find). This
// build ships only SimulatedAdsProvider: no network and no third-party ad code.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "runtime/ads/ad_event_queue.hpp"
#include "runtime/ads/banner_ad.hpp"
#include "runtime/ads/interstitial_ad.hpp"
#include "runtime/ads/rewarded_ad.hpp"
#include "runtime/scene/world.hpp"

namespace rt {

class AdsProvider {
  public:
    explicit AdsProvider(World& world);
    virtual ~AdsProvider();
    AdsProvider(const AdsProvider&) = delete;
    AdsProvider& operator=(const AdsProvider&) = delete;

    /// Makes `provider` the world's provider. Add it after the Renderer and the InputService, so it
    /// goes before them when the world ends. Returns it.
    static AdsProvider& Install(World& world, std::unique_ptr<AdsProvider> provider);
    /// The world's provider, or null when the app installed none.
    static AdsProvider* Find(World& world);

    /// Starts the network; `onComplete` runs on the main thread once it reports it is ready.
    virtual void Initialize(std::function<void()> onComplete) = 0;
    /// iOS: pause the game while a full-screen ad covers it. Kept as a flag elsewhere.
    virtual void SetIosAppPauseOnBackground(bool pause) = 0;
    /// The consent flag of the one mediation partner network the game uses.
    virtual void SetMediationConsent(bool consent) = 0;

    std::shared_ptr<BannerAd> CreateBanner(std::string unitId, AdSize size, AdPosition position);
    std::shared_ptr<InterstitialAd> CreateInterstitial(std::string unitId);
    std::shared_ptr<RewardedAd> CreateRewarded(std::string unitId);

    World& GetWorld() const { return world_; }
    /// Posts a report to be raised on the main thread (thread-safe).
    void Post(std::function<void()> report) { queue_.Post(std::move(report)); }

  protected:
    friend class AdUnit;
    friend class BannerAd;
    friend class InterstitialAd;
    friend class RewardedAd;
    // What the ad objects forward to.
    virtual void Load(AdUnit& ad, const AdRequest& request) = 0;
    virtual bool IsLoaded(const AdUnit& ad) const = 0;
    virtual void Show(AdUnit& ad) = 0;
    /// Banners only.
    virtual void Hide(AdUnit& ad) = 0;
    virtual void Destroy(AdUnit& ad) = 0;
    /// The ad object is gone; forget whatever was kept for it.
    virtual void Released(uint64_t serial) = 0;
    /// Runs each frame before the reports are raised (timers of the network).
    virtual void Tick() {}
    /// The live ad with this serial, or null (destroyed ads count as gone).
    AdUnit* FindAd(uint64_t serial) const;
    /// The same, shared: hold it while raising an event whose handlers may drop the game's reference.
    std::shared_ptr<AdUnit> KeepAd(uint64_t serial) const;

  private:
    void Track(AdUnit& ad);
    void Untrack(AdUnit& ad);
    World& world_;
    int hook_ = 0;
    AdEventQueue queue_;
    std::map<uint64_t, AdUnit*> live_;
};

}  // namespace rt
