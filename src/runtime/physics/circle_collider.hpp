#pragma once
// CircleCollider: a circle of `radius` around `offset` in its object's local space. Under a scale that
// differs in x and y the world radius follows the larger of the two (see collider.hpp). Scene fields:
// offset, radius, isTrigger. A radius that is not positive is refused.
#include <string>

#include "runtime/physics/collider.hpp"
#include "runtime/scene/registry.hpp"

namespace rt {

class CircleCollider final : public Collider {
    RT_COMPONENT(CircleCollider)

public:
    CircleCollider() = default;
    Vec2 Offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    std::string Problem() const override;
    static void Describe(KindBuilder<CircleCollider>& k);

protected:
    void BuildWorldShape(const Mat4& localToWorld, WorldShape& out) const override;

private:
    Vec2 offset_{0, 0};
    float radius_ = 0.5f;
};

}  // namespace rt
