#pragma once
// SimulatedAdsProvider: an advertising network that behaves like a real one without any network.
// - Start and loads complete after short delays of real time (they go on at a time scale of 0).
// - A load fails when the device is offline when it is asked for, or when a test scripts a failure.
// - One ad at a time: a full-screen ad (interstitial or rewarded) covers the window with a grey,
//   striped placeholder marked "AD", and a second one is refused while it shows; the banner is not
//   drawn meanwhile. A loaded banner is a striped strip at the top (or bottom) of the screen.
// - The full-screen placeholder's only button is its close button, shown after closeButtonDelay
//   (never more than 5 s). Tapping anywhere else does nothing; nothing in it ever leaves the game.
// - Every request is child-directed; one that is not marked so is logged and served as if it were.
// - Reports (start complete, loaded, failed, opening, closed, reward) are posted from the provider's
//   timers and raised on the main thread in the Input stage (see AdsProvider).
// It draws through the Renderer's overlay pass (above the UI) and reads taps from the InputService;
// both are optional, so tests without a window drive it through CloseFullScreenAd. While a full-screen
// ad shows, an OverlayBlocker keeps the game's UI and touch handlers from hearing the taps on it;
// another one covers just the banner's strip while a banner is on the screen.
#include <SDL.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/ads/ads_provider.hpp"
#include "runtime/ads/overlay_blocker.hpp"

namespace rt {

class Renderer;
class InputService;

class SimulatedAdsProvider : public AdsProvider {
  public:
    struct Options {
        float initDelay = 0.3f;         // real seconds from Initialize to its completion
        float loadDelay = 0.5f;         // real seconds from a load to its answer
        float closeButtonDelay = 1.0f;  // real seconds before the close button shows (capped at 5)
        float rewardAfter = 5.0f;       // real seconds of watching that earn the reward
    };
    /// The longest a full-screen ad may go without a visible close button.
    static constexpr float kMaxCloseButtonDelay = 5.0f;

    explicit SimulatedAdsProvider(World& world) : SimulatedAdsProvider(world, Options()) {}
    SimulatedAdsProvider(World& world, Options options);
    ~SimulatedAdsProvider() override;

    void Initialize(std::function<void()> onComplete) override;
    void SetIosAppPauseOnBackground(bool pause) override { iosPause_ = pause; }
    void SetMediationConsent(bool consent) override { mediationConsent_ = consent; }

    // What happened, for tests and the log.
    struct SentRequest {
        AdFormat format;
        std::string unitId;
        AdRequest request;
    };
    /// Every load asked for, in order, as the network received it.
    const std::vector<SentRequest>& Requests() const { return requests_; }
    int InitializeCount() const { return initializeCount_; }
    bool Initialized() const { return initialized_; }
    bool IosAppPauseOnBackground() const { return iosPause_; }
    /// Unset until the game gives the partner's consent flag.
    std::optional<bool> MediationConsent() const { return mediationConsent_; }
    /// A full-screen ad covers the window.
    bool FullScreenShowing() const { return showing_.has_value(); }
    /// The format of the full-screen ad showing (meaningful while FullScreenShowing).
    AdFormat ShowingFormat() const { return showing_ ? showing_->format : AdFormat::Interstitial; }
    bool CloseButtonVisible() const;
    /// A loaded banner is on the screen (not hidden, not covered by a full-screen ad).
    bool BannerVisible() const;
    /// Taps that landed on the banner (it takes them, as a real one does, and opens nothing).
    int BannerTaps() const { return bannerTaps_; }
    /// Whether the world's device reports the internet as unreachable (no device: online).
    bool Offline() const;

    // Scripting, for tests.
    /// The next Initialize never completes, as a start cut off by a lost connection.
    void DropNextInitialize() { ++droppedInitializes_; }
    /// The next `count` loads of `format` fail with `message`.
    void FailNextLoads(AdFormat format, int count, std::string message);
    /// Closes the showing full-screen ad as its close button does; false when none shows.
    bool CloseFullScreenAd();
    /// Raises "left application" on the showing ad or the banner, as a network would after a tap
    /// that its own page leads out of the game. Nothing in this provider's drawing does that.
    void LeaveApplicationForTest(AdFormat format);

    /// The close button's rectangle on this screen (SDL pixels, origin top-left).
    SDL_FRect CloseButton() const;
    Vec2 ScreenSize() const;

  protected:
    void Load(AdUnit& ad, const AdRequest& request) override;
    bool IsLoaded(const AdUnit& ad) const override;
    void Show(AdUnit& ad) override;
    void Hide(AdUnit& ad) override;
    void Destroy(AdUnit& ad) override;
    void Released(uint64_t serial) override;
    void Tick() override;

  private:
    enum class LoadState { None, Loading, Loaded, Failed, UsedUp };
    struct AdState {
        AdFormat format = AdFormat::Banner;
        LoadState load = LoadState::None;
        uint64_t loadToken = 0;  // a newer load makes older answers stale
        bool bannerHidden = false;
        AdPosition position = AdPosition::Top;
    };
    struct Showing {
        uint64_t serial;
        AdFormat format;
        double shownAt;
    };
    struct Timer {
        double due;
        std::function<void()> fire;
    };
    double Now() const;
    void After(float seconds, std::function<void()> fire);
    void Attach();
    void Draw(Renderer& renderer);
    void HandlePointer();
    void FinishShow(bool closedByUser);
    /// Where the banner is drawn (SDL pixels), when one is on the screen.
    std::optional<SDL_FRect> BannerStrip() const;
    template <class A>
    std::shared_ptr<A> As(uint64_t serial) const {
        return std::dynamic_pointer_cast<A>(KeepAd(serial));
    }

    Options options_;
    bool initialized_ = false;
    int initializeCount_ = 0;
    int droppedInitializes_ = 0;
    bool iosPause_ = false;
    std::optional<bool> mediationConsent_;
    std::vector<SentRequest> requests_;
    std::map<uint64_t, AdState> ads_;
    std::optional<Showing> showing_;
    std::vector<Timer> timers_;
    std::map<AdFormat, std::pair<int, std::string>> scriptedFailures_;
    bool closePressed_ = false;
    bool warnedUnmarked_ = false;
    int overlayPass_ = 0;
    int pointerHandler_ = 0;
    Renderer* renderer_ = nullptr;
    InputService* input_ = nullptr;
    OverlayBlocker blocker_;
    OverlayBlocker bannerBlocker_;
    int bannerTaps_ = 0;
};

}  // namespace rt
