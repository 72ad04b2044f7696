#pragma once
// PolygonCollider: a convex polygon through `points` (local space, either winding, any number of
// points from 3 up). A new one is the unit square around the origin until its points are set. Scene
// fields: points, isTrigger. Fewer than 3 points, a point that is not a number, coinciding points, no
// area, or a dent (not convex) are refused.
#include <span>
#include <string>
#include <vector>

#include "runtime/physics/collider.hpp"
#include "runtime/scene/registry.hpp"

namespace rt {

class PolygonCollider final : public Collider {
    RT_COMPONENT(PolygonCollider)

public:
    PolygonCollider();
    const std::vector<Vec2>& Points() const { return points_; }
    void SetPoints(std::vector<Vec2> points);
    std::string Problem() const override;
    /// Why this outline cannot be a polygon collider, or empty when it can.
    static std::string CheckOutline(std::span<const Vec2> points);
    static void Describe(KindBuilder<PolygonCollider>& k);

protected:
    void BuildWorldShape(const Mat4& localToWorld, WorldShape& out) const override;

private:
    std::vector<Vec2> points_;
    mutable std::vector<Vec2> worldPoints_;  // reused between re-fits
};

}  // namespace rt
