/*
 * Converts a rectangle in a node's own space to screen corners and a bounding box, and tests
 * screen points against it. The UiRect methods pass on the rectangle stored by the last layout,
 * while UiCorners and UiContains take any rectangle and read the node's world matrix at the time
 * of the call.
 */
#include "runtime/ui/ui_rect.hpp"

#include <algorithm>

#include "runtime/scene/node.hpp"

namespace rt {

void UiRect::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

void UiRect::ScreenCorners(Vec2 out[4]) const { UiCorners(GetNode(), rect_, out); }

Rect UiRect::ScreenRect() const {
    Vec2 c[4];
    ScreenCorners(c);
    // Takes the extremes over all four corners, since under rotation corner 0 need not be the
    // leftmost or lowest.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool UiRect::ContainsScreenPoint(Vec2 screen) const { return UiContains(GetNode(), rect_, screen); }

void UiRect::Describe(KindBuilder<UiRect>& k) {
    k.Field("anchorMin", &UiRect::anchorMin)
        .Field("anchorMax", &UiRect::anchorMax)
        .Field("pivot", &UiRect::pivot)
        .Field("anchoredPosition", &UiRect::anchoredPosition)
        .Field("sizeDelta", &UiRect::sizeDelta);
}

void UiCorners(const Node& node, const Rect& r, Vec2 out[4]) {
    const Mat4& m = node.LocalToWorld();
    out[0] = m.TransformPoint({r.x, r.y, 0}).xy();
    out[1] = m.TransformPoint({r.x + r.w, r.y, 0}).xy();
    out[2] = m.TransformPoint({r.x + r.w, r.y + r.h, 0}).xy();
    out[3] = m.TransformPoint({r.x, r.y + r.h, 0}).xy();
}

bool UiContains(const Node& node, const Rect& r, Vec2 screen) {
    const Mat4& m = node.LocalToWorld();
    // Screen points have no depth: undo the node's transform in the xy plane only. The x and y axes
    // of the world matrix, projected onto the screen, span the rectangle's parallelogram.
    Vec3 o = m.Translation();
    Vec2 ax{m.m[0][0], m.m[0][1]};
    Vec2 ay{m.m[1][0], m.m[1][1]};
    float det = ax.x * ay.y - ax.y * ay.x;
    if (std::fabs(det) < 1e-12f) return false;  // squashed flat: nothing to hit
    Vec2 d{screen.x - o.x, screen.y - o.y};
    // Solves d = lx * ax + ly * ay by Cramer's rule. With axes (2, 0) and (0, 2), det is 4, and d
    // = (10, 6) gives lx = 20 / 4 = 5 and ly = 12 / 4 = 3.
    float lx = (d.x * ay.y - d.y * ay.x) / det;
    float ly = (ax.x * d.y - ax.y * d.x) / det;
    const float eps = 1e-4f;
    return lx >= r.x - eps && lx <= r.x + r.w + eps && ly >= r.y - eps && ly <= r.y + r.h + eps;
}

}  // namespace rt
