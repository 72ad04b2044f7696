#include "runtime/physics/collider.hpp"

#include <cstdio>

#include "runtime/physics/physics_world.hpp"
#include "runtime/physics/world_shape.hpp"
#include "runtime/scene/node.hpp"

namespace rt {

Collider::Collider() = default;

Collider::Collider(const Collider& other) : Component(other), isTrigger_(other.isTrigger_) {}

Collider::~Collider() {
    // Normally OnDisable has already left the tree; this only guards against a collider torn down
    // some other way, and tells nobody (its object is going away under it).
    if (physics_) physics_->Unregister(*this, false);
}

void Collider::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    if (physics_) physics_->Refit(*this);
}

int Collider::Layer() const { return HasNode() ? GetNode().Layer() : 0; }

rt::Bounds Collider::Bounds() const {
    rt::Bounds b;
    if (!physics_ || IsBeingDestroyed()) return b;
    physics_->EnsureCurrent(const_cast<Collider&>(*this));  // the cache is refreshed, not the collider
    const WorldShape* shape = physics_->ShapeOf(*this);
    if (state_ != State::InTree || !shape) return b;
    const b2AABB& box = shape->Aabb();
    b.min = {box.lowerBound.x, box.lowerBound.y, z_};
    b.max = {box.upperBound.x, box.upperBound.y, z_};
    b.empty = false;
    return b;
}

bool Collider::OverlapPoint(Vec2 point) const {
    return InTree() && physics_->ShapeOf(*this)->TestPoint(point);
}

bool Collider::InTree() const {
    if (!physics_ || IsBeingDestroyed()) return false;
    physics_->EnsureCurrent(const_cast<Collider&>(*this));
    return state_ == State::InTree;
}

void Collider::OnEnable() { PhysicsWorld::Of(GetWorld()).Register(*this); }

void Collider::OnDisable() {
    if (physics_) physics_->Unregister(*this, true);
}

void Collider::OnDestroy() {
    if (PhysicsWorld* p = GetWorld().FindService<PhysicsWorld>()) p->Forget(*this);
}

void Collider::ShapeChanged() {
    if (physics_) physics_->Refit(*this);
}

std::string Collider::Text(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

std::string Collider::Text(Vec2 v) {
    char buf[64];  // (not "(" + ...: GCC 12 at -O3 warns falsely about that concatenation)
    std::snprintf(buf, sizeof buf, "(%g, %g)", static_cast<double>(v.x), static_cast<double>(v.y));
    return buf;
}

}  // namespace rt
