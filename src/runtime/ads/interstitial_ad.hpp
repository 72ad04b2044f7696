#pragma once
// InterstitialAd: a full-screen ad shown between scenes. Showing uses it up: after it closes the game
// loads a new one.
#include "runtime/ads/ad_unit.hpp"

namespace rt {

class InterstitialAd : public AdUnit {
  public:
    InterstitialAd(AdsProvider* provider, std::string unitId);
    /// Covers the window until the user closes it; does nothing (with a warning) when not loaded.
    void Show();

    /// The user left the game through the ad (never raised by the simulated provider's own drawing).
    Event<> leftApplication;
};

}  // namespace rt
