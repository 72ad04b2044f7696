#pragma once
// AdUnit: one ad object the game made through an AdsProvider (a banner, an interstitial or a rewarded
// ad), with the events every format reports. The object only forwards its operations to the provider
// that made it; the provider decides what happens and raises the events, always on the main thread in
// a frame stage (see AdsProvider), so handlers may touch the scene freely.
//
// The game owns its ad objects (shared pointers). An ad outliving its provider turns inert: every
// operation does nothing and IsLoaded answers false. A provider holds the ad while it raises one of
// its events, so a handler may drop the game's last reference to it (replacing it with a new one).
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/ads/ad_request.hpp"
#include "runtime/core/event.hpp"

namespace rt {

class AdsProvider;

enum class AdFormat { Banner, Interstitial, Rewarded };
/// "banner", "interstitial", "rewarded".
const char* AdFormatName(AdFormat format);

class AdUnit : public std::enable_shared_from_this<AdUnit> {
  public:
    virtual ~AdUnit();
    AdUnit(const AdUnit&) = delete;
    AdUnit& operator=(const AdUnit&) = delete;

    AdFormat Format() const { return format_; }
    const std::string& UnitId() const { return unitId_; }
    /// Unique per ad made in this process.
    uint64_t Serial() const { return serial_; }

    /// Starts loading with `request`; `loaded` or `failedToLoad` follows later.
    void LoadAd(const AdRequest& request);
    /// Loaded and not yet shown (a shown full-screen ad is used up; a banner stays loaded).
    bool IsLoaded() const;
    /// After this the ad raises nothing more and cannot be loaded or shown again.
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }

    Event<> loaded;
    Event<std::string> failedToLoad;
    Event<> opening;
    Event<> closed;

  protected:
    AdUnit(AdsProvider* provider, AdFormat format, std::string unitId);
    AdsProvider* provider_;

  private:
    friend class AdsProvider;
    AdFormat format_;
    std::string unitId_;
    uint64_t serial_;
    bool destroyed_ = false;
};

}  // namespace rt
