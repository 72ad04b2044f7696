#pragma once
// BannerAd: a strip ad at the top or bottom of the screen. It shows as soon as it has loaded unless
// the game hid it; Show and Hide only change whether a loaded banner is drawn.
#include "runtime/ads/ad_unit.hpp"

namespace rt {

class BannerAd : public AdUnit {
  public:
    BannerAd(AdsProvider* provider, std::string unitId, AdSize size, AdPosition position);
    AdSize Size() const { return size_; }
    AdPosition Position() const { return position_; }
    void Show();
    void Hide();

    /// The user left the game through the ad (never raised by the simulated provider's own drawing).
    Event<> leftApplication;

  private:
    AdSize size_;
    AdPosition position_;
};

}  // namespace rt
