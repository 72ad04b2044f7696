/*
 * Converts the safe area from pixels into anchor fractions, once on waking and then through an
 * event subscription that lasts only while the panel is enabled.
 */
#include "game/shell/safe_area_panel.hpp"

#include "game/shell/safe_area_detection.hpp"
#include "runtime/device/device.hpp"
#include "runtime/ui/ui_rect.hpp"

namespace game {

void SafeAreaPanel::Describe(rt::KindBuilder<SafeAreaPanel>& k) {
    k.Field("_rectTransform", &SafeAreaPanel::_rectTransform);
}

void SafeAreaPanel::Awake() {
    _rectTransform = rt::Handle<rt::UiRect>(GetNode().GetComponent<rt::UiRect>());
    RefreshPanel(rt::Device::Of(GetWorld()).SafeArea());
}

void SafeAreaPanel::OnEnable() {
    SafeAreaDetection::OnSafeAreaChanged->Add(this, &SafeAreaPanel::RefreshPanel);
}

void SafeAreaPanel::OnDisable() {
    SafeAreaDetection::OnSafeAreaChanged->Remove(this, &SafeAreaPanel::RefreshPanel);
}

void SafeAreaPanel::RefreshPanel(rt::Rect safeArea) {
    rt::UiRect* r = _rectTransform.Get();
    rt::Vec2 screen = rt::Device::Of(GetWorld()).ScreenSize();
    // Without a known screen size the division has no meaning, so the old anchors stay.
    if (!r || screen.x <= 0 || screen.y <= 0) return;
    // On a 1000 by 2000 screen, an area at (0, 100) sized 1000 by 1800 gives anchors (0, 0.05) and
    // (1, 0.95).
    r->anchorMin = {safeArea.x / screen.x, safeArea.y / screen.y};
    r->anchorMax = {(safeArea.x + safeArea.w) / screen.x, (safeArea.y + safeArea.h) / screen.y};
}

}  // namespace game
