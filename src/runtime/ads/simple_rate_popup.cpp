#include "runtime/ads/simple_rate_popup.hpp"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "runtime/core/log.hpp"
#include "runtime/device/device.hpp"
#include "runtime/input/input_service.hpp"
#include "runtime/render/picture.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/store/key_value_store.hpp"

namespace rt {
namespace {
constexpr int kOverlayOrder = 900;  // above the UI, below a full-screen ad
constexpr int kPointerOrder = -90;
constexpr const char* kPictures[3] = {"art/ui_btn_rate.svg", "art/ui_btn_close.svg", "art/ui_btn_no.svg"};
}  // namespace

SimpleRatePopup::SimpleRatePopup(World& world, KeyValueStore& store, Options options)
    : world_(world), store_(store), options_(std::move(options)), blocker_(world) {
    if (!options_.today) options_.today = &SimpleRatePopup::DeviceToday;
    // Services may be added after the popup; pick them up in the first frame.
    hook_ = world_.AddHook(Stage::Input, [this] {
        Attach();
        blocker_.SetBlocking(showing_);
    });
}

SimpleRatePopup::~SimpleRatePopup() {
    world_.RemoveHook(hook_);
    if (renderer_) renderer_->RemoveOverlayPass(overlayPass_);
    if (input_) input_->RemoveHandler(pointerHandler_);
}

int64_t SimpleRatePopup::DeviceToday() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    using namespace std::chrono;
    year_month_day date{year(local.tm_year + 1900), month(static_cast<unsigned>(local.tm_mon + 1)),
                        day(static_cast<unsigned>(local.tm_mday))};
    return sys_days(date).time_since_epoch().count();
}

void SimpleRatePopup::NoteAppStart() {
    // Counted on the first use of a run: the store is loaded by then, whatever order the app set up in.
    if (countedStart_) return;
    countedStart_ = true;
    store_.Set(kAppStartsKey, store_.Get(kAppStartsKey) + 1);
}

void SimpleRatePopup::CountCustomEvent() {
    NoteAppStart();
    store_.Set(kEventsKey, store_.Get(kEventsKey) + 1);
}

bool SimpleRatePopup::RequestShow() {
    NoteAppStart();
    if (showing_) return true;
    int requests = store_.Get(kRequestsKey) + 1;
    store_.Set(kRequestsKey, requests);
    if (store_.Get(kDoneKey) != 0) return false;
    if (requests < options_.requestsBeforeFirstShow) return false;
    int64_t today = options_.today();
    if (store_.Has(kLastDayKey) && store_.Get(kLastDayKey) == static_cast<int>(today)) return false;
    store_.Set(kLastDayKey, static_cast<int>(today));
    store_.Set(kShownKey, store_.Get(kShownKey) + 1);
    showing_ = true;
    pressed_ = -1;
    blocker_.SetBlocking(true);
    Log::Info("rate popup: shown");
    return true;
}

void SimpleRatePopup::Choose(Choice choice) {
    if (!showing_) return;
    showing_ = false;
    pressed_ = -1;
    blocker_.SetBlocking(false);
    switch (choice) {
        case Choice::Later:
            Log::Info("rate popup: later");
            return;
        case Choice::Never:
            Log::Info("rate popup: never");
            store_.Set(kDoneKey, 2);
            return;
        case Choice::Rate:
            break;
    }
    Log::Info("rate popup: rate");
    if (!gate_) {
        Log::Warning("rate popup: no parental gate is installed, so the store link stays closed");
        return;
    }
    if (storeLink_.empty()) {
        Log::Warning("rate popup: the game gave no store link, so there is nothing to open");
        return;
    }
    World* world = &world_;
    KeyValueStore* store = &store_;
    std::string link = storeLink_;
    gate_([world, store, link] {
        store->Set(kDoneKey, 1);
        Device::Of(*world).OpenLink(link);
    });
}

SimpleRatePopup::Layout SimpleRatePopup::LayoutFor(Vec2 screen) {
    Layout l;
    float pw = std::round(screen.x * 0.6f), ph = std::round(screen.y * 0.5f);
    l.panel = {std::round((screen.x - pw) / 2), std::round((screen.y - ph) / 2), pw, ph};
    float side = std::round(std::min(ph * 0.6f, pw / 4.5f));
    float gap = (pw - 3 * side) / 4;
    float y = l.panel.y + (ph - side) / 2;
    SDL_FRect* buttons[3] = {&l.rate, &l.later, &l.never};
    for (int i = 0; i < 3; ++i) *buttons[i] = {l.panel.x + gap + i * (side + gap), y, side, side};
    return l;
}

Vec2 SimpleRatePopup::ScreenSize() const {
    if (renderer_) return renderer_->ScreenSize();
    if (input_) return input_->ScreenSize();
    return {1280, 720};
}

int SimpleRatePopup::ButtonAt(Vec2 p) const {
    Vec2 screen = ScreenSize();
    Layout l = LayoutFor(screen);
    const SDL_FRect* buttons[3] = {&l.rate, &l.later, &l.never};
    float x = p.x, y = screen.y - p.y;
    for (int i = 0; i < 3; ++i) {
        const SDL_FRect& b = *buttons[i];
        if (x >= b.x && x <= b.x + b.w && y >= b.y && y <= b.y + b.h) return i;
    }
    return -1;
}

void SimpleRatePopup::Attach() {
    if (!renderer_ && (renderer_ = world_.FindService<Renderer>()))
        overlayPass_ = renderer_->AddOverlayPass(kOverlayOrder, [this](Renderer& r) { Draw(r); });
    if (!input_ && (input_ = world_.FindService<InputService>()))
        pointerHandler_ = input_->AddPointerHandler(kPointerOrder, [this] { HandlePointer(); });
}

void SimpleRatePopup::HandlePointer() {
    if (!showing_ || input_->TouchCount() == 0) return;
    const Touch& t = input_->GetTouch(0);
    int at = ButtonAt(t.position);
    if (t.phase == TouchPhase::Began) {
        pressed_ = at;
    } else if (t.phase == TouchPhase::Ended) {
        int was = pressed_;
        pressed_ = -1;
        if (was >= 0 && was == at) Choose(was == 0 ? Choice::Rate : was == 1 ? Choice::Later : Choice::Never);
    } else if (t.phase == TouchPhase::Cancelled) {
        pressed_ = -1;
    }
}

void SimpleRatePopup::Draw(Renderer& r) {
    if (!showing_) return;
    Vec2 screen = r.ScreenSize();
    r.FillRect({0, 0, screen.x, screen.y}, Color{0, 0, 0, 0.55f});
    Layout l = LayoutFor(screen);
    r.FillRect(l.panel, Color::FromHex(0xfdf6e3));
    const SDL_FRect* buttons[3] = {&l.rate, &l.later, &l.never};
    for (int i = 0; i < 3; ++i) {
        if (!pictures_[i]) pictures_[i] = PictureCache::Load(kPictures[i]);
        Color tint = i == pressed_ ? Color{0.8f, 0.8f, 0.8f, 1} : Color::White();
        r.DrawPicture(pictures_[i].get(), *buttons[i], tint);
    }
}

}  // namespace rt
