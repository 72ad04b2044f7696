#include "runtime/ads/simulated_ads_provider.hpp"

#include <algorithm>

#include "runtime/ads/ad_placeholder.hpp"
#include "runtime/core/log.hpp"
#include "runtime/device/device.hpp"
#include "runtime/input/input_service.hpp"
#include "runtime/render/renderer.hpp"

namespace rt {
namespace {
// Above every UI pass: the placeholder covers the game as a real ad's own window would.
constexpr int kOverlayOrder = 1000;
// Before the UI reads the pointer.
constexpr int kPointerOrder = -100;
}  // namespace

SimulatedAdsProvider::SimulatedAdsProvider(World& world, Options options)
    : AdsProvider(world),
      options_(options),
      blocker_(world),
      bannerBlocker_(world, "BannerBlocker", OverlayBlocker::kSortingOrder - 1) {
    options_.closeButtonDelay = std::clamp(options_.closeButtonDelay, 0.0f, kMaxCloseButtonDelay);
}

SimulatedAdsProvider::~SimulatedAdsProvider() {
    // Both registered callbacks capture this, so they are removed before the provider goes away.
    if (renderer_) renderer_->RemoveOverlayPass(overlayPass_);
    if (input_) input_->RemoveHandler(pointerHandler_);
}

double SimulatedAdsProvider::Now() const {
    return GetWorld().GetTime().realtime;
}

void SimulatedAdsProvider::After(float seconds, std::function<void()> fire) {
    // A load asked for at 10.0 with a 0.5 s delay is answered by the first Tick at or after 10.5.
    timers_.push_back({Now() + seconds, std::move(fire)});
}

void SimulatedAdsProvider::Tick() {
    Attach();
    // Timers due now post their reports; the base drains them right after, still in this frame.
    double now = Now();
    std::vector<Timer> due;
    for (size_t i = 0; i < timers_.size();) {
        if (timers_[i].due <= now) {
            due.push_back(std::move(timers_[i]));
            timers_.erase(timers_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    for (auto& t : due) t.fire();
    blocker_.SetBlocking(showing_.has_value());
    // A real banner is a view of its own over the game: taps on it are the ad's, never the game's.
    const std::optional<SDL_FRect> strip = BannerStrip();
    bannerBlocker_.SetBlocking(strip.has_value());
    if (strip) bannerBlocker_.Cover(*strip, ScreenSize());
}

void SimulatedAdsProvider::Attach() {
    // The app may add the renderer and the input after the provider; pick them up once they exist.
    if (!renderer_) {
        if ((renderer_ = GetWorld().FindService<Renderer>()))
            overlayPass_ = renderer_->AddOverlayPass(kOverlayOrder, [this](Renderer& r) { Draw(r); });
    }
    if (!input_) {
        if ((input_ = GetWorld().FindService<InputService>()))
            pointerHandler_ = input_->AddPointerHandler(kPointerOrder, [this] { HandlePointer(); });
    }
}

bool SimulatedAdsProvider::Offline() const {
    Device* d = GetWorld().FindService<Device>();
    return d && d->InternetReachability() == Reachability::NotReachable;
}

void SimulatedAdsProvider::Initialize(std::function<void()> onComplete) {
    ++initializeCount_;
    if (droppedInitializes_ > 0) {
        --droppedInitializes_;
        return;
    }
    After(options_.initDelay, [this, done = std::move(onComplete)]() mutable {
        Post([this, done = std::move(done)] {
            initialized_ = true;
            if (done) done();
        });
    });
}

void SimulatedAdsProvider::FailNextLoads(AdFormat format, int count, std::string message) {
    // Replaces what is left of an earlier script for this format instead of adding to it.
    scriptedFailures_[format] = {count, std::move(message)};
}

void SimulatedAdsProvider::Load(AdUnit& ad, const AdRequest& request) {
    AdRequest sent = request;
    if (!sent.childDirected) {
        // The warning is logged once per provider, but the correction below applies to each
        // unmarked request.
        if (!warnedUnmarked_)
            Log::Warning("ads: a " + std::string(AdFormatName(ad.Format())) + " request for '" + ad.UnitId() +
                         "' was not marked child-directed; served as child-directed");
        warnedUnmarked_ = true;
        sent.childDirected = true;
    }
    requests_.push_back({ad.Format(), ad.UnitId(), sent});

    AdState& state = ads_[ad.Serial()];
    state.format = ad.Format();
    if (auto* b = dynamic_cast<BannerAd*>(&ad)) state.position = b->Position();
    state.load = LoadState::Loading;
    // Makes older answers stale: if a second load raises the token from 1 to 2 before the first is
    // answered, the first report finds 2 and is dropped.
    uint64_t token = ++state.loadToken;

    // The answer is settled now (a network sees the connection as it is when asked) and told later.
    std::string failure;
    if (Offline()) {
        failure = "Network error: the device is offline";
    } else if (auto it = scriptedFailures_.find(ad.Format());
               it != scriptedFailures_.end() && it->second.first > 0) {
        failure = it->second.second;
        // An offline load takes the branch above and so does not use up a scripted failure.
        --it->second.first;
    }
    uint64_t serial = ad.Serial();
    After(options_.loadDelay, [this, serial, token, failure] {
        Post([this, serial, token, failure] {
            auto unit = KeepAd(serial);
            auto it = ads_.find(serial);
            if (!unit || it == ads_.end() || it->second.loadToken != token) return;
            if (failure.empty()) {
                // Set before the event, so a handler that calls Show or asks whether the ad is
                // loaded sees the new state. The iterator is not used after raising, as a handler
                // may remove the entry.
                it->second.load = LoadState::Loaded;
                unit->loaded.Raise();
            } else {
                it->second.load = LoadState::Failed;
                unit->failedToLoad.Raise(failure);
            }
        });
    });
}

bool SimulatedAdsProvider::IsLoaded(const AdUnit& ad) const {
    auto it = ads_.find(ad.Serial());
    return it != ads_.end() && it->second.load == LoadState::Loaded;
}

void SimulatedAdsProvider::Show(AdUnit& ad) {
    // Creates the entry for an ad that was never loaded; its state is None, so a full-screen ad is
    // refused below as not ready.
    AdState& state = ads_[ad.Serial()];
    state.format = ad.Format();
    if (ad.Format() == AdFormat::Banner) {
        state.bannerHidden = false;
        if (auto* b = dynamic_cast<BannerAd*>(&ad)) state.position = b->Position();
        return;
    }
    uint64_t serial = ad.Serial();
    std::string refusal;
    if (state.load != LoadState::Loaded)
        refusal = "The ad is not ready";
    else if (showing_)
        refusal = "Another ad is showing";
    if (!refusal.empty()) {
        if (ad.Format() == AdFormat::Rewarded) {
            // Posted, so the failure is reported through the same queue as the other events.
            // Interstitials have no such event and get only a log line.
            Post([this, serial, refusal] {
                if (auto r = As<RewardedAd>(serial)) r->failedToShow.Raise(refusal);
            });
        } else {
            Log::Warning("ads: interstitial '" + ad.UnitId() + "' not shown: " + refusal);
        }
        return;
    }
    // One load pays for one showing; another Show is refused until a new load succeeds.
    state.load = LoadState::UsedUp;
    showing_ = Showing{serial, ad.Format(), Now()};
    closePressed_ = false;
    // Blocks at once instead of waiting for the next Tick.
    blocker_.SetBlocking(true);
    Post([this, serial] {
        if (auto u = KeepAd(serial)) u->opening.Raise();
    });
}

void SimulatedAdsProvider::Hide(AdUnit& ad) {
    AdState& state = ads_[ad.Serial()];
    state.format = ad.Format();
    // Kept apart from the load state, so a banner hidden while still loading stays hidden once
    // loaded.
    state.bannerHidden = true;
}

void SimulatedAdsProvider::Destroy(AdUnit& ad) {
    Released(ad.Serial());
}

void SimulatedAdsProvider::Released(uint64_t serial) {
    ads_.erase(serial);
    // Releasing the ad on screen ends its showing without a closed event or a reward.
    if (showing_ && showing_->serial == serial) showing_.reset();
}

bool SimulatedAdsProvider::CloseButtonVisible() const {
    return showing_ && Now() - showing_->shownAt >= options_.closeButtonDelay;
}

bool SimulatedAdsProvider::BannerVisible() const {
    if (showing_) return false;
    for (auto& [serial, s] : ads_)
        if (s.format == AdFormat::Banner && s.load == LoadState::Loaded && !s.bannerHidden) return true;
    return false;
}

bool SimulatedAdsProvider::CloseFullScreenAd() {
    if (!showing_) return false;
    FinishShow(true);
    return true;
}

void SimulatedAdsProvider::FinishShow(bool) {
    // Copied because showing_ is emptied before the report runs, so a closed handler can already
    // show another ad.
    Showing s = *showing_;
    showing_.reset();
    closePressed_ = false;
    blocker_.SetBlocking(false);
    // Watching time is settled at closing: with the default 5 s, closing a rewarded ad after 4 s
    // gives only closed, and after 6 s the reward as well.
    bool rewarded = s.format == AdFormat::Rewarded && Now() - s.shownAt >= options_.rewardAfter;
    Post([this, s, rewarded] {
        auto u = KeepAd(s.serial);
        if (!u) return;
        if (rewarded)
            if (auto* r = dynamic_cast<RewardedAd*>(u.get())) r->earnedReward.Raise();
        // Checked again because the reward handler may have destroyed the ad.
        if (!u->IsDestroyed()) u->closed.Raise();
    });
}

void SimulatedAdsProvider::LeaveApplicationForTest(AdFormat format) {
    for (auto& [serial, s] : ads_) {
        if (s.format != format) continue;
        uint64_t id = serial;
        Post([this, id] {
            if (auto b = As<BannerAd>(id))
                b->leftApplication.Raise();
            else if (auto i = As<InterstitialAd>(id))
                i->leftApplication.Raise();
        });
        return;
    }
}

Vec2 SimulatedAdsProvider::ScreenSize() const {
    // The renderer's size comes first, then the input's, then the device's; the fixed size serves
    // a world with none of them.
    if (renderer_) return renderer_->ScreenSize();
    if (input_) return input_->ScreenSize();
    if (Device* d = GetWorld().FindService<Device>()) return d->ScreenSize();
    return {1280, 720};
}

SDL_FRect SimulatedAdsProvider::CloseButton() const {
    return AdPlaceholder::CloseButtonRect(ScreenSize());
}

std::optional<SDL_FRect> SimulatedAdsProvider::BannerStrip() const {
    if (showing_) return std::nullopt;
    for (auto& [serial, s] : ads_)
        if (s.format == AdFormat::Banner && s.load == LoadState::Loaded && !s.bannerHidden)
            return AdPlaceholder::BannerRect(ScreenSize(), s.position);
    return std::nullopt;
}

void SimulatedAdsProvider::HandlePointer() {
    if (!showing_ && input_->TouchCount() > 0 && input_->GetTouch(0).phase == TouchPhase::Began)
        if (auto strip = BannerStrip();
            strip && AdPlaceholder::Hits(*strip, input_->GetTouch(0).position, ScreenSize())) {
            // The simulated banner opens nothing: nothing in it ever leaves the game.
            ++bannerTaps_;
            Log::Debug("ads: the banner was tapped");
        }
    if (!showing_ || input_->TouchCount() == 0) {
        closePressed_ = false;
        return;
    }
    const Touch& t = input_->GetTouch(0);
    bool inside = CloseButtonVisible() && AdPlaceholder::Hits(CloseButton(), t.position, ScreenSize());
    switch (t.phase) {
        case TouchPhase::Began:
            closePressed_ = inside;
            break;
        case TouchPhase::Ended:
            // Like every phone button: a press that lifts inside the button it began on.
            if (closePressed_ && inside) FinishShow(true);
            closePressed_ = false;
            break;
        case TouchPhase::Cancelled:
            closePressed_ = false;
            break;
        default:
            break;
    }
}

void SimulatedAdsProvider::Draw(Renderer& r) {
    Vec2 screen = r.ScreenSize();
    if (showing_) {
        SDL_FRect all{0, 0, screen.x, screen.y};
        AdPlaceholder::DrawStripes(r, all);
        SDL_FRect close = CloseButton();
        AdPlaceholder::DrawBadge(r, close.y, close.y, close.h * 0.6f);
        if (showing_->format == AdFormat::Rewarded) {
            // The lower bound keeps a zero rewardAfter from dividing by zero. With 5 s, 2.5 s of
            // watching gives 0.5.
            float watched =
                static_cast<float>((Now() - showing_->shownAt) / std::max(0.01f, options_.rewardAfter));
            AdPlaceholder::DrawProgress(r, {screen.x * 0.2f, screen.y - close.y - 24, screen.x * 0.6f, 24},
                                        watched);
        }
        if (CloseButtonVisible()) AdPlaceholder::DrawCloseButton(r, close);
        return;
    }
    // The map is ordered by serial, so among several visible banners the one with the lowest
    // serial is drawn.
    for (auto& [serial, s] : ads_) {
        if (s.format != AdFormat::Banner || s.load != LoadState::Loaded || s.bannerHidden) continue;
        SDL_FRect strip = AdPlaceholder::BannerRect(screen, s.position);
        AdPlaceholder::DrawStripes(r, strip);
        AdPlaceholder::DrawBadge(r, strip.x + strip.h * 0.2f, strip.y + strip.h * 0.2f, strip.h * 0.6f);
        break;  // one ad at a time
    }
}

}  // namespace rt
