/*
 * Ties ad objects to a provider through a map of plain pointers keyed by serial. Creating an ad
 * adds it, its destructor takes it out, and the game's shared pointers alone decide how long it
 * lives. Each frame the input hook runs the provider's timers and then the queued reports.
 */
#include "runtime/ads/ads_provider.hpp"

#include "runtime/ads/service_slot.hpp"

namespace rt {

AdsProvider::AdsProvider(World& world) : world_(world) {
    hook_ = world_.AddHook(Stage::Input, [this] {
        // Ticking first lets a report posted by a timer be raised in the same frame.
        Tick();
        queue_.Drain();
    });
}

AdsProvider::~AdsProvider() {
    world_.RemoveHook(hook_);
    // Ads may outlive the provider; without this their destructors would call Untrack on a dead
    // object.
    for (auto& [serial, ad] : live_) ad->provider_ = nullptr;
}

AdsProvider& AdsProvider::Install(World& world, std::unique_ptr<AdsProvider> provider) {
    AdsProvider& ref = *provider;
    world.AddService<ServiceSlot<AdsProvider>>(std::move(provider));
    return ref;
}

AdsProvider* AdsProvider::Find(World& world) {
    auto* slot = world.FindService<ServiceSlot<AdsProvider>>();
    return slot ? slot->Get() : nullptr;
}

std::shared_ptr<BannerAd> AdsProvider::CreateBanner(std::string unitId, AdSize size, AdPosition position) {
    auto ad = std::make_shared<BannerAd>(this, std::move(unitId), size, position);
    Track(*ad);
    return ad;
}

std::shared_ptr<InterstitialAd> AdsProvider::CreateInterstitial(std::string unitId) {
    auto ad = std::make_shared<InterstitialAd>(this, std::move(unitId));
    Track(*ad);
    return ad;
}

std::shared_ptr<RewardedAd> AdsProvider::CreateRewarded(std::string unitId) {
    auto ad = std::make_shared<RewardedAd>(this, std::move(unitId));
    Track(*ad);
    return ad;
}

AdUnit* AdsProvider::FindAd(uint64_t serial) const {
    auto it = live_.find(serial);
    // A destroyed ad stays in the map until its object is freed, so the flag is checked too.
    return it == live_.end() || it->second->IsDestroyed() ? nullptr : it->second;
}

std::shared_ptr<AdUnit> AdsProvider::KeepAd(uint64_t serial) const {
    AdUnit* ad = FindAd(serial);
    return ad ? ad->shared_from_this() : nullptr;
}

void AdsProvider::Track(AdUnit& ad) {
    live_[ad.Serial()] = &ad;
}

void AdsProvider::Untrack(AdUnit& ad) {
    live_.erase(ad.Serial());
    Released(ad.Serial());
}

}  // namespace rt
