/*
 * Passes a banner's show and hide calls on to its provider, and does nothing when there is no
 * provider or the ad is destroyed.
 */
#include "runtime/ads/banner_ad.hpp"

#include "runtime/ads/ads_provider.hpp"

namespace rt {

BannerAd::BannerAd(AdsProvider* provider, std::string unitId, AdSize size, AdPosition position)
    : AdUnit(provider, AdFormat::Banner, std::move(unitId)), size_(size), position_(position) {}

void BannerAd::Show() {
    if (provider_ && !IsDestroyed()) provider_->Show(*this);
}

void BannerAd::Hide() {
    if (provider_ && !IsDestroyed()) provider_->Hide(*this);
}

}  // namespace rt
