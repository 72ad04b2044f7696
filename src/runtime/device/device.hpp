#pragma once
// Device: what the game asks of the phone it runs on. On the desktop each request is carried out where
// it makes sense and logged where it does not, and every request is counted so tests can assert on it:
// - Vibrate: logged at debug level ("vibrate" and, for a buzz of a given length, its milliseconds: a
//   snap buzzes every time, too often for a normal run's log) and counted.
// - Keep awake: switches SDL's screen saver off (and back on).
// - Quit: a request the app loop reads after the frame (the frame in progress finishes).
// - Open link: logged; http(s) links are handed to xdg-open when one is installed and the device is
//   not headless. Store links (market://) have no desktop opener and are only logged.
// - Reachability: the internet as the phone reports it; local network unless --offline or a test
//   says otherwise.
// - Safe area: the part of the screen free of notches and rounded corners, in screen pixels (origin
//   bottom-left); the whole screen unless set (tests, or --safe-area).
// The app creates it from its options; game components find it with World::FindService<Device>().
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/math.hpp"
#include "runtime/scene/world.hpp"

namespace rt {

enum class Reachability { NotReachable, ViaCarrier, ViaLocalNetwork };

/// "NotReachable", "ViaCarrier", "ViaLocalNetwork".
const char* ReachabilityName(Reachability r);

class Device : public Service {
public:
    struct Options {
        /// No window: links are never handed to the desktop and the screen saver is left alone.
        bool headless = true;
        /// --offline: the internet reads as not reachable.
        bool offline = false;
    };

    Device() = default;
    explicit Device(Options options);
    /// The world's device, added on first use (headless, online).
    static Device& Of(World& world);

    /// The phone's usual vibration (about 0.4 s).
    void Vibrate();
    /// A buzz of about `milliseconds` (a phone rounds it to what its motor can do).
    void Vibrate(int milliseconds);
    int VibrateCount() const { return vibrateCount_; }
    /// The length asked for by the latest Vibrate (the usual one counts as 400 ms); 0 before any.
    int LastVibrationMilliseconds() const { return lastVibrationMs_; }

    void SetKeepAwake(bool keepAwake);
    bool KeepAwake() const { return keepAwake_; }

    /// Asks the app to end after the current frame.
    void RequestQuit();
    bool QuitRequested() const { return quitRequested_; }

    /// Opens a link in the desktop's browser where that makes sense (see above); always logged.
    void OpenLink(std::string_view url);
    /// Every link asked for, in order.
    const std::vector<std::string>& OpenedLinks() const { return openedLinks_; }

    Reachability InternetReachability() const { return reachability_; }
    void SetReachability(Reachability r) { reachability_ = r; }

    /// The safe area in screen pixels: the rectangle set last, else the whole screen.
    Rect SafeArea() const;
    void SetSafeArea(Rect area);
    /// Back to the whole screen.
    void ClearSafeArea() { safeAreaSet_ = false; }
    /// A safe area was set (else SafeArea() is the whole screen).
    bool HasSafeArea() const { return safeAreaSet_; }
    /// The screen size the default safe area covers; the app keeps it current.
    void SetScreenSize(Vec2 pixels) { screenSize_ = pixels; }
    Vec2 ScreenSize() const { return screenSize_; }

private:
    Options options_;
    int vibrateCount_ = 0;
    int lastVibrationMs_ = 0;
    bool keepAwake_ = false;
    bool quitRequested_ = false;
    std::vector<std::string> openedLinks_;
    Reachability reachability_ = Reachability::ViaLocalNetwork;
    Rect safeArea_;
    bool safeAreaSet_ = false;
    Vec2 screenSize_{1280, 720};
};

}  // namespace rt
