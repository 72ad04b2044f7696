/*
 * Hands a full-screen ad's show call to the provider, unless there is none or the ad is destroyed.
 */
#include "runtime/ads/interstitial_ad.hpp"

#include "runtime/ads/ads_provider.hpp"

namespace rt {

InterstitialAd::InterstitialAd(AdsProvider* provider, std::string unitId)
    : AdUnit(provider, AdFormat::Interstitial, std::move(unitId)) {}

void InterstitialAd::Show() {
    if (provider_ && !IsDestroyed()) provider_->Show(*this);
}

}  // namespace rt
