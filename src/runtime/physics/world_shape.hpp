#pragma once
// WorldShape: one collider's shape in world coordinates, as Box2D shapes, with the narrow-phase tests
// the collision queries need. Internal to the physics library: game code never includes this header,
// so Box2D stays behind PhysicsWorld and the collider classes.
//
// A shape is a circle or a convex polygon. Box2D polygons hold at most 8 vertices, so a larger one is
// kept as a fan of convex pieces that share their inner edges; every test asks each piece. Polygons get
// no skin (Box2D's polygon radius): a query sees the exact outline, and touching edges count.
// The extra pieces live in a vector that keeps its capacity, so moving a collider allocates nothing.
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_polygon_shape.h>

#include <span>
#include <vector>

#include "runtime/core/math.hpp"

namespace rt {

class WorldShape {
public:
    enum class Status { Ok, NotFinite, Degenerate };

    /// A circle around `center`. A radius of (almost) zero is degenerate.
    void SetCircle(Vec2 center, float radius);
    /// A convex polygon; either winding. Collinear points are fine; a polygon without area is degenerate.
    void SetPolygon(std::span<const Vec2> points);

    Status GetStatus() const { return status_; }
    bool Ok() const { return status_ == Status::Ok; }
    /// The tight world box (meaningful only when Ok).
    const b2AABB& Aabb() const { return aabb_; }

    /// Edges count as inside.
    bool TestPoint(Vec2 p) const;
    /// Overlap or touch with a circle.
    bool OverlapsCircle(Vec2 center, float radius) const;
    bool Overlaps(const WorldShape& other) const;
    /// The first crossing of the ray origin + t * unitDir for t in [0, maxDistance]; a ray that starts
    /// inside (or on the edge) hits at 0. Returns false when it misses.
    bool RayCast(Vec2 origin, Vec2 unitDir, float maxDistance, float& distance) const;

private:
    b2AABB aabb_{};  // first: the tight-box test of a query reads it before anything else
    Status status_ = Status::Degenerate;
    bool isCircle_ = false;
    b2CircleShape circle_;
    const b2PolygonShape& Piece(int i) const { return i == 0 ? first_ : more_[static_cast<size_t>(i - 1)]; }
    b2PolygonShape& Piece(int i) { return i == 0 ? first_ : more_[static_cast<size_t>(i - 1)]; }

    // The first piece lives inline: nearly every shape is one piece, and a query then reads it
    // without a further jump through memory.
    int pieceCount_ = 0;
    b2PolygonShape first_;
    std::vector<b2PolygonShape> more_;
};

}  // namespace rt
