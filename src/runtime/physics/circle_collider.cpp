/*
 * Places a circle in the world by transforming its centre as a point and its two local axes as
 * directions, whose projected lengths scale the radius. The setters take values unchecked;
 * ShapeChanged has Problem judge them before a registered collider's shape is rebuilt.
 */
#include "runtime/physics/circle_collider.hpp"

#include <algorithm>
#include <cmath>

#include "runtime/physics/world_shape.hpp"

namespace rt {

void CircleCollider::SetOffset(Vec2 offset) {
    offset_ = offset;
    ShapeChanged();
}

void CircleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

std::string CircleCollider::Problem() const {
    if (!std::isfinite(offset_.x) || !std::isfinite(offset_.y)) return "offset " + Text(offset_) + " is not a number";
    if (!std::isfinite(radius_)) return "radius " + Text(radius_) + " is not a number";
    if (!(radius_ > 0)) return "radius " + Text(radius_) + " is not positive";
    return {};
}

void CircleCollider::BuildWorldShape(const Mat4& m, WorldShape& out) const {
    const Vec2 center = m.TransformPoint({offset_.x, offset_.y, 0}).xy();
    // The projected lengths of the local x and y axes; the larger one scales the radius.
    const float ax = m.TransformVector({1, 0, 0}).xy().Length();
    const float ay = m.TransformVector({0, 1, 0}).xy().Length();
    // Radius 0.5 with axis lengths 3 and 2 gives 1.5; if just one axis is flattened, the other
    // still sets the radius.
    out.SetCircle(center, radius_ * std::max(ax, ay));
}

void CircleCollider::Describe(KindBuilder<CircleCollider>& k) {
    k.Field("offset", &CircleCollider::offset_)
        .Field("radius", &CircleCollider::radius_)
        .Field("isTrigger", &CircleCollider::isTrigger_);
}

}  // namespace rt
