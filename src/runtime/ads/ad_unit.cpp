/*
 * Forwards each operation to the provider while the link to it is set and the ad is not destroyed;
 * otherwise loading does nothing and IsLoaded is false.
 */
#include "runtime/ads/ad_unit.hpp"

#include "runtime/ads/ads_provider.hpp"

namespace rt {

namespace {
uint64_t NextSerial() {
    static uint64_t last = 0;  // process-wide counter of ad objects; order only, never reset
    return ++last;
}
}  // namespace

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
    }
    return "?";
}

AdUnit::AdUnit(AdsProvider* provider, AdFormat format, std::string unitId)
    : provider_(provider), format_(format), unitId_(std::move(unitId)), serial_(NextSerial()) {}

AdUnit::~AdUnit() {
    // The provider holds a plain pointer to this ad, which must be removed before the memory goes.
    if (provider_) provider_->Untrack(*this);
}

void AdUnit::LoadAd(const AdRequest& request) {
    if (provider_ && !destroyed_) provider_->Load(*this, request);
}

bool AdUnit::IsLoaded() const {
    return provider_ && !destroyed_ && provider_->IsLoaded(*this);
}

void AdUnit::Destroy() {
    if (destroyed_) return;
    if (provider_) provider_->Destroy(*this);
    // Set last, because FindAd hides destroyed ads and the provider may still need this one during
    // its own Destroy.
    destroyed_ = true;
}

}  // namespace rt
