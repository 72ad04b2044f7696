#pragma once
// RewardedAd: a full-screen ad the user chooses to watch for a reward. `earnedReward` comes before
// `closed` when the ad was watched long enough; closing early gives only `closed`.
#include "runtime/ads/ad_unit.hpp"

namespace rt {

class RewardedAd : public AdUnit {
  public:
    RewardedAd(AdsProvider* provider, std::string unitId);
    /// Covers the window; `failedToShow` follows when it is not loaded or another ad covers the window.
    void Show();

    Event<std::string> failedToShow;
    Event<> earnedReward;
};

}  // namespace rt
