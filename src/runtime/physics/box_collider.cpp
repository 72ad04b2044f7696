#include "runtime/physics/box_collider.hpp"

#include <cmath>

#include "runtime/physics/world_shape.hpp"

namespace rt {

void BoxCollider::SetOffset(Vec2 offset) {
    offset_ = offset;
    ShapeChanged();
}

void BoxCollider::SetSize(Vec2 size) {
    size_ = size;
    ShapeChanged();
}

void BoxCollider::SetBox(Vec2 offset, Vec2 size) {
    offset_ = offset;
    size_ = size;
    ShapeChanged();
}

std::string BoxCollider::Problem() const {
    if (!std::isfinite(offset_.x) || !std::isfinite(offset_.y)) return "offset " + Text(offset_) + " is not a number";
    if (!std::isfinite(size_.x) || !std::isfinite(size_.y)) return "size " + Text(size_) + " is not a number";
    if (!(size_.x > 0 && size_.y > 0)) return "size " + Text(size_) + " is not positive";
    return {};
}

void BoxCollider::BuildWorldShape(const Mat4& m, WorldShape& out) const {
    const Vec2 h = size_ * 0.5f;
    // The corners run round the rectangle from the lower left: offset (1, 0) and size (2, 1) give
    // (0, -0.5), (2, -0.5), (2, 0.5), (0, 0.5).
    const Vec2 local[4] = {{offset_.x - h.x, offset_.y - h.y},
                           {offset_.x + h.x, offset_.y - h.y},
                           {offset_.x + h.x, offset_.y + h.y},
                           {offset_.x - h.x, offset_.y + h.y}};
    Vec2 world[4];
    for (int i = 0; i < 4; ++i) world[i] = m.TransformPoint({local[i].x, local[i].y, 0}).xy();
    out.SetPolygon(world);
}

void BoxCollider::Describe(KindBuilder<BoxCollider>& k) {
    k.Field("offset", &BoxCollider::offset_).Field("size", &BoxCollider::size_).Field("isTrigger", &BoxCollider::isTrigger_);
}

}  // namespace rt
