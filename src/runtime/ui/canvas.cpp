#include "runtime/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "runtime/scene/node.hpp"
#include "runtime/ui/ui_service.hpp"

namespace rt {

Canvas::Canvas(const Canvas& other)
    : Component(other),
      referenceResolution(other.referenceResolution),
      matchWidthOrHeight(other.matchWidthOrHeight),
      expand(other.expand),
      sortingOrder(other.sortingOrder),
      overrideSorting(other.overrideSorting) {}

Canvas::~Canvas() = default;

float Canvas::ScaleFor(Vec2 screen) const {
    if (!(screen.x > 0 && screen.y > 0 && referenceResolution.x > 0 && referenceResolution.y > 0)) return 1.0f;
    if (expand) return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
    // Blending in log space keeps a 2x wider screen and a 2x taller one symmetric.
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    return std::exp2(Lerp(logW, logH, m));
}

void Canvas::OnEnable() { UiService::Of(GetWorld()).Add(this); }
void Canvas::OnDisable() {
    if (auto* ui = GetWorld().FindService<UiService>()) ui->Remove(this);
}

void Canvas::Describe(KindBuilder<Canvas>& k) {
    k.Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("expand", &Canvas::expand)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting);
}

}  // namespace rt
