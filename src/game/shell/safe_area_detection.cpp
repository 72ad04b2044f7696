/*
 * Compares the device's safe area with the last one seen on each Update and raises the event only
 * on a difference; Awake's first reading raises nothing.
 */
#include "game/shell/safe_area_detection.hpp"

#include "runtime/device/device.hpp"

namespace game {

rt::ClassStatic<rt::Event<rt::Rect>> SafeAreaDetection::OnSafeAreaChanged{};

void SafeAreaDetection::Awake() {
    _safeArea = rt::Device::Of(GetWorld()).SafeArea();
}

void SafeAreaDetection::Update() {
    rt::Rect now = rt::Device::Of(GetWorld()).SafeArea();
    if (now == _safeArea) return;
    _safeArea = now;
    if (!OnSafeAreaChanged->Empty()) OnSafeAreaChanged->Raise(now);
}

}  // namespace game
