/*
 * Turns the device's safe area into anchors on the node's UiRect, working in fractions of the
 * screen so the result does not depend on the canvas scale.
 */
#include "runtime/ui/safe_area_fitter.hpp"

#include "runtime/device/device.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/ui/ui_rect.hpp"
#include "runtime/ui/ui_service.hpp"

namespace rt {

void SafeAreaFitter::Fit(UiRect& rect, Rect safeArea, Vec2 screen) {
    if (!(screen.x > 0 && screen.y > 0)) return;
    // A safe area of {0, 100, 1000, 1800} on a 1000x2000 screen gives anchors (0, 0.05) and (1,
    // 0.95).
    rect.SetAnchors({safeArea.x / screen.x, safeArea.y / screen.y},
                    {(safeArea.x + safeArea.w) / screen.x, (safeArea.y + safeArea.h) / screen.y});
    rect.anchoredPosition = {0, 0};
    rect.sizeDelta = {0, 0};
}

void SafeAreaFitter::Apply(Vec2 screen) {
    UiRect* rect = GetNode().GetComponent<UiRect>();
    if (!rect) return;
    Device* device = GetWorld().FindService<Device>();
    // Without a device or a reported safe area the whole screen is used, giving anchors 0 and 1.
    Rect area = device && device->HasSafeArea() ? device->SafeArea() : Rect{0, 0, screen.x, screen.y};
    Fit(*rect, area, screen);
}

void SafeAreaFitter::OnEnable() { UiService::Of(GetWorld()).Add(this); }

void SafeAreaFitter::OnDisable() {
    if (auto* ui = GetWorld().FindService<UiService>()) ui->Remove(this);
}

}  // namespace rt
