#pragma once
// BoxCollider: a rectangle of `size` centred at `offset` in its object's local space; it turns, scales
// and moves with the object (see collider.hpp for the world shape). Scene fields: offset, size,
// isTrigger. A size that is not positive in both axes is refused.
//
// Resizing works in place (SetSize, SetOffset, SetBox): the collider keeps its registration number, the
// handles that point at it and the trigger contacts it still touches, so fitting a box to a new picture
// neither re-enters the triggers it lies in nor moves it to the back of the overlap order, as taking it
// off and adding a new one would.
#include <string>

#include "runtime/physics/collider.hpp"
#include "runtime/scene/registry.hpp"

namespace rt {

class BoxCollider final : public Collider {
    RT_COMPONENT(BoxCollider)

public:
    BoxCollider() = default;
    Vec2 Offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 size);
    /// Offset and size at once, with one re-fit.
    void SetBox(Vec2 offset, Vec2 size);
    std::string Problem() const override;
    static void Describe(KindBuilder<BoxCollider>& k);

protected:
    void BuildWorldShape(const Mat4& localToWorld, WorldShape& out) const override;

private:
    Vec2 offset_{0, 0};
    Vec2 size_{1, 1};
};

}  // namespace rt
