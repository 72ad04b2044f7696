/*
 * Hands the show call to the provider, unless there is none or the ad is destroyed.
 */
#include "runtime/ads/rewarded_ad.hpp"

#include "runtime/ads/ads_provider.hpp"

namespace rt {

RewardedAd::RewardedAd(AdsProvider* provider, std::string unitId)
    : AdUnit(provider, AdFormat::Rewarded, std::move(unitId)) {}

void RewardedAd::Show() {
    if (provider_ && !IsDestroyed()) provider_->Show(*this);
}

}  // namespace rt
