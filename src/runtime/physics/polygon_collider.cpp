/*
 * Holds a convex outline in the object's local space and turns it into a world-space polygon on
 * request. SetPoints stores whatever it is given and then calls ShapeChanged; the outline is
 * judged separately, by Problem, which returns a message or an empty string when CheckOutline
 * finds nothing wrong. BuildWorldShape does not repeat that check.
 */
#include "runtime/physics/polygon_collider.hpp"

#include <algorithm>
#include <cmath>

#include "runtime/physics/world_shape.hpp"

namespace rt {
namespace {
// Positive when b lies left of the line from o to a; the size is the length of o-a times b's
// distance from that line.
double Cross(Vec2 o, Vec2 a, Vec2 b) {
    return static_cast<double>(a.x - o.x) * (b.y - o.y) - static_cast<double>(a.y - o.y) * (b.x - o.x);
}
}  // namespace

PolygonCollider::PolygonCollider() : points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}} {}

void PolygonCollider::SetPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    ShapeChanged();
}

std::string PolygonCollider::Problem() const { return CheckOutline(points_); }

std::string PolygonCollider::CheckOutline(std::span<const Vec2> p) {
    const size_t n = p.size();
    if (n < 3) return "polygon has " + std::to_string(n) + " point" + (n == 1 ? "" : "s") + "; it needs at least 3";
    for (size_t i = 0; i < n; ++i)
        if (!std::isfinite(p[i].x) || !std::isfinite(p[i].y))
            return "point " + std::to_string(i) + " " + Text(p[i]) + " is not a number";
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (Vec2 v : p) {
        minX = std::min(minX, v.x); maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y); maxY = std::max(maxY, v.y);
    }
    // Tolerances scale with the larger side of the bounding box, so tiny and huge outlines are
    // judged alike.
    const double extent = std::max(maxX - minX, maxY - minY);
    for (size_t i = 0; i < n; ++i) {
        size_t j = (i + 1) % n;
        if ((p[j] - p[i]).Length() <= extent * 1e-6)
            return "points " + std::to_string(i) + " and " + std::to_string(j) + " coincide";
    }
    double area2 = 0;
    // Sums to twice the signed area, positive for counter-clockwise: the default unit square gives
    // 4 * 0.5 = 2. Either winding is accepted.
    for (size_t i = 0; i < n; ++i) area2 += Cross({0, 0}, p[i], p[(i + 1) % n]);
    if (!(std::fabs(area2) > 1e-6 * extent * extent)) return "polygon has no area";
    // Convex and simple: every point lies on the inner side of every edge (or on its line). This also
    // refuses star shapes, whose turns all go the same way.
    const double sign = area2 > 0 ? 1.0 : -1.0;
    for (size_t i = 0; i < n; ++i) {
        size_t j = (i + 1) % n;
        // Cross carries the edge length as a factor, so this lets a point stray 1e-6 of the extent
        // outside an edge: 0.00001 for a polygon 10 wide.
        const double tol = 1e-6 * (p[j] - p[i]).Length() * extent;
        for (size_t k = 0; k < n; ++k) {
            if (k == i || k == j) continue;
            if (sign * Cross(p[i], p[j], p[k]) < -tol) return "polygon is not convex";
        }
    }
    return {};
}

void PolygonCollider::BuildWorldShape(const Mat4& m, WorldShape& out) const {
    // The buffer is a member reused between calls, so calls on one collider must not overlap.
    worldPoints_.resize(points_.size());
    for (size_t i = 0; i < points_.size(); ++i) worldPoints_[i] = m.TransformPoint({points_[i].x, points_[i].y, 0}).xy();
    out.SetPolygon(worldPoints_);
}

void PolygonCollider::Describe(KindBuilder<PolygonCollider>& k) {
    k.Field("points", &PolygonCollider::points_).Field("isTrigger", &PolygonCollider::isTrigger_);
}

}  // namespace rt
