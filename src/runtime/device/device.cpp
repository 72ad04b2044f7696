#include "runtime/device/device.hpp"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "runtime/core/log.hpp"

namespace rt {
namespace {

constexpr int kUsualVibrationMs = 400;

// substr clamps to the length of s, so a text shorter than the prefix simply compares unequal.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Walks the colon-separated PATH and looks for an executable xdg-open in each directory. An unset
// PATH gives false, and empty entries are skipped.
bool HasDesktopOpener() {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string_view rest = path;
    while (!rest.empty()) {
        size_t colon = rest.find(':');
        std::string dir(rest.substr(0, colon));
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        if (!dir.empty() && access((dir + "/xdg-open").c_str(), X_OK) == 0) return true;
    }
    return false;
}

}  // namespace

const char* ReachabilityName(Reachability r) {
    switch (r) {
        case Reachability::NotReachable: return "NotReachable";
        case Reachability::ViaCarrier: return "ViaCarrier";
        case Reachability::ViaLocalNetwork: return "ViaLocalNetwork";
    }
    return "?";
}

// Offline only sets the starting value; SetReachability can change it later.
Device::Device(Options options) : options_(options) {
    if (options_.offline) reachability_ = Reachability::NotReachable;
}

Device& Device::Of(World& world) {
    if (Device* d = world.FindService<Device>()) return *d;
    return world.AddService<Device>();
}

void Device::Vibrate() {
    ++vibrateCount_;
    lastVibrationMs_ = kUsualVibrationMs;
    Log::Debug("vibrate");
}

void Device::Vibrate(int milliseconds) {
    ++vibrateCount_;
    lastVibrationMs_ = std::max(1, milliseconds);
    Log::Debug("vibrate " + std::to_string(lastVibrationMs_) + " ms");
}

void Device::SetKeepAwake(bool keepAwake) {
    keepAwake_ = keepAwake;
    // The screen saver belongs to SDL's video subsystem, so without it only the wish is stored.
    if (options_.headless || !SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (keepAwake) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}

void Device::RequestQuit() {
    // Repeated requests log once; the flag stays set.
    if (!quitRequested_) Log::Info("quit requested");
    quitRequested_ = true;
}

void Device::OpenLink(std::string_view url) {
    if (url.empty()) {
        Log::Error("Device: OpenLink was given an empty link");
        return;
    }
    // Recorded before the tests below, so links that are not opened are listed too. PATH is
    // searched last, only for a web link on a device with a window.
    openedLinks_.emplace_back(url);
    const std::string line = "open link: " + std::string(url);
    if (!StartsWith(url, "http://") && !StartsWith(url, "https://")) {
        Log::Info(line + " (not opened: no desktop program opens this kind of link)");
    } else if (options_.headless) {
        Log::Info(line + " (not opened: headless)");
    } else if (!HasDesktopOpener()) {
        // Uses the stored copy because SDL needs a terminated C string, which a string_view does
        // not promise.
        Log::Info(line + " (not opened: xdg-open is not installed)");
    } else if (SDL_OpenURL(openedLinks_.back().c_str()) != 0) {
        Log::Warning(line + " (xdg-open failed: " + SDL_GetError() + ")");
    } else {
        Log::Info(line + " (handed to xdg-open)");
    }
}

Rect Device::SafeArea() const {
    // A set area stays as it is when the screen size changes, while the default follows the
    // current size.
    if (safeAreaSet_) return safeArea_;
    return {0, 0, screenSize_.x, screenSize_.y};
}

void Device::SetSafeArea(Rect area) {
    // Infinity passes the test for a positive size, hence the finite checks. The origin may be
    // negative. A refused area leaves the earlier one in force.
    if (!(std::isfinite(area.x) && std::isfinite(area.y) && area.w > 0 && area.h > 0 && std::isfinite(area.w) &&
          std::isfinite(area.h))) {
        Log::Error("Device: safe area " + std::to_string(area.x) + "," + std::to_string(area.y) + " " +
                   std::to_string(area.w) + "x" + std::to_string(area.h) + " refused: it needs a positive size");
        return;
    }
    safeArea_ = area;
    safeAreaSet_ = true;
}

}  // namespace rt
