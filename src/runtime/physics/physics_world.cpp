#include "runtime/physics/physics_world.hpp"

#include <algorithm>
#include <cmath>

#include "runtime/core/log.hpp"
#include "runtime/physics/physics_tree.hpp"
#include "runtime/physics/world_shape.hpp"
#include "runtime/scene/node.hpp"

namespace rt {

using namespace physics_detail;

PhysicsWorld::PhysicsWorld(World& world) : world_(world), tree_(std::make_unique<Tree>()) {
    hook_ = world_.AddHook(Stage::AfterFixedStep, [this] { StepTriggers(); });
    // Earlier moves need no catching up, because each collider is fitted to its node's current
    // matrix when it registers.
    syncedEpoch_ = world_.TransformEpoch();
}

// Colliders may outlive this service, so their links back are cleared. With physics_ null, a later
// OnDisable or destructor does not call into freed memory. The registration number is left alone.
PhysicsWorld::~PhysicsWorld() {
    world_.RemoveHook(hook_);
    for (Collider* c : registered_) {
        c->physics_ = nullptr;
        c->proxy_ = -1;
        c->registeredIndex_ = c->movedIndex_ = -1;
        c->pairCount_ = 0;
        c->fatChanged_ = false;
        c->state_ = Collider::State::Off;
    }
}

PhysicsWorld& PhysicsWorld::Of(World& world) {
    if (PhysicsWorld* p = world.FindService<PhysicsWorld>()) return *p;
    return world.AddService<PhysicsWorld>(world);
}

// ------------------------------------------------------------------------------------- registration

void PhysicsWorld::Register(Collider& c) {
    // A collider that is already registered stays as it is, so enabling it twice cannot list it
    // twice.
    if (c.physics_) return;
    c.physics_ = this;
    if (c.seq_ == 0) c.seq_ = ++lastSeq_;
    c.registeredIndex_ = static_cast<int>(registered_.size());
    registered_.push_back(&c);
    world_.WatchTransform(c.GetNode());
    c.state_ = Collider::State::OutOfTree;
    Refit(c);
}

// Takes the collider out of every list that points at it, then ends its trigger pairs. The node
// must still be reachable for UnwatchTransform. With tellContacts false the pairs end without any
// exit callback.
void PhysicsWorld::Unregister(Collider& c, bool tellContacts) {
    if (c.physics_ != this) return;
    world_.UnwatchTransform(c.GetNode());
    RemoveFromTree(c);
    UnmarkMoved(c);
    size_t i = static_cast<size_t>(c.registeredIndex_);
    // The last entry fills the gap, so removal needs no shifting: taking slot 1 out of four moves
    // the collider from slot 3 to slot 1 and corrects its index. If c is itself the last, it is
    // written onto itself, which is why its own index is set to -1 only afterwards.
    registered_[i] = registered_.back();
    registered_[i]->registeredIndex_ = static_cast<int>(i);
    registered_.pop_back();
    c.registeredIndex_ = -1;
    c.state_ = Collider::State::Off;
    // Cleared before the exit callbacks run, so a callback that enables this collider again
    // registers it afresh instead of being turned away by Register.
    c.physics_ = nullptr;
    // Out of the tree first, so that queries made from the exit callbacks no longer see it.
    for (size_t k = 0; k < pairs_.size() && c.pairCount_ > 0; ++k) {
        const Pair& p = pairs_[k];
        if (p.alive && (p.a == &c || p.b == &c)) EndPair(k, tellContacts);
    }
}

// Drops the press without sending OnPointerUp, so a collider being destroyed gets no further
// pointer calls.
void PhysicsWorld::Forget(Collider& c) {
    if (pressed_ == &c) pressed_.Reset();
}

// Refits after a change of the local shape or the trigger flag. A refused collider keeps its pairs
// for now; the next StepTriggers finds it no longer live and sends the exits. The same problem
// text is logged once, until the shape has been sound in between.
void PhysicsWorld::Refit(Collider& c) {
    std::string problem = c.Problem();
    if (!problem.empty()) {
        RemoveFromTree(c);
        c.state_ = Collider::State::Refused;
        if (problem != c.loggedProblem_) {
            Log::Error(c.Describe() + ": " + problem);
            c.loggedProblem_ = std::move(problem);
        }
        return;
    }
    c.loggedProblem_.clear();
    Rebuild(c);
    MarkMoved(c);
    c.fatChanged_ = true;  // the trigger flag may have changed: look for pairs anew
}

void PhysicsWorld::EnsureCurrent(Collider& c) {
    if (c.physics_ != this || c.state_ == Collider::State::Refused || c.state_ == Collider::State::Off)
        return;
    if (c.GetNode().WorldVersion() == c.cachedVersion_) return;
    Rebuild(c);
    MarkMoved(c);
}

void PhysicsWorld::Rebuild(Collider& c) {
    const Node& node = c.GetNode();
    const Mat4& m = node.LocalToWorld();
    c.cachedVersion_ = node.WorldVersion();
    c.z_ = m.Translation().z;
    // In the tree the shape is rebuilt where it lives; otherwise in the spare one first.
    const bool wasInTree = c.proxy_ >= 0;
    WorldShape& shape = wasInTree ? tree_->At(c.proxy_).shape : tree_->spare;
    const b2Vec2 before = wasInTree ? shape.Aabb().GetCenter() : b2Vec2(0, 0);
    c.BuildWorldShape(m, shape);
    switch (shape.GetStatus()) {
        case WorldShape::Status::Ok:
            c.poseProblemLogged_ = false;
            PlaceInTree(c, shape, wasInTree ? shape.Aabb().GetCenter() - before : b2Vec2(0, 0));
            c.state_ = Collider::State::InTree;
            break;
        case WorldShape::Status::NotFinite:
            if (!c.poseProblemLogged_) {
                Log::Error(c.Describe() + ": world transform is not a number (position " +
                           Text(m.Translation()) + "); left out of collision until it is");
                c.poseProblemLogged_ = true;
            }
            RemoveFromTree(c);
            c.state_ = Collider::State::OutOfTree;
            break;
        case WorldShape::Status::Degenerate:
            RemoveFromTree(c);  // flattened (scale 0 or edge-on): no area, nothing to find
            c.state_ = Collider::State::OutOfTree;
            break;
    }
}

void PhysicsWorld::PlaceInTree(Collider& c, WorldShape& shape, b2Vec2 displacement) {
    const b2AABB box = shape.Aabb();
    if (extentEmpty_) {
        extentMin_ = {box.lowerBound.x, box.lowerBound.y};
        extentMax_ = {box.upperBound.x, box.upperBound.y};
        extentEmpty_ = false;
    } else {
        extentMin_ = {std::min(extentMin_.x, box.lowerBound.x), std::min(extentMin_.y, box.lowerBound.y)};
        extentMax_ = {std::max(extentMax_.x, box.upperBound.x), std::max(extentMax_.y, box.upperBound.y)};
    }
    b2DynamicTree& tree = tree_->tree;
    if (c.proxy_ < 0) {
        c.proxy_ = tree.CreateProxy(box, &c);
        c.fatChanged_ = true;
        if (tree_->proxies.size() <= static_cast<size_t>(c.proxy_))
            tree_->proxies.resize(static_cast<size_t>(c.proxy_) + 1);
        std::swap(tree_->At(c.proxy_).shape, shape);  // shape was the spare
    } else if (tree.MoveProxy(c.proxy_, box, displacement)) {
        // The move since the last fit stretches the fat box ahead of the motion, as Box2D's broad
        // phase does; a box that left its fat box is re-inserted and may meet new partners.
        c.fatChanged_ = true;
    }
    Tree::Proxy& p = tree_->At(c.proxy_);
    p.collider = &c;
    p.trigger = c.isTrigger_;
}

const WorldShape* PhysicsWorld::ShapeOf(const Collider& c) const {
    return c.proxy_ >= 0 ? &tree_->At(c.proxy_).shape : nullptr;
}

// Leaves pairs_ and moved_ untouched. The proxy id must be reset, since the tree may give the same
// id to another collider later.
void PhysicsWorld::RemoveFromTree(Collider& c) {
    if (c.proxy_ < 0) return;
    tree_->tree.DestroyProxy(c.proxy_);
    tree_->At(c.proxy_).collider = nullptr;
    c.proxy_ = -1;
}

// A movedIndex_ of 0 or more means already listed, so several moves between two steps give one
// entry.
void PhysicsWorld::MarkMoved(Collider& c) {
    if (c.movedIndex_ >= 0) return;
    c.movedIndex_ = static_cast<int>(moved_.size());
    moved_.push_back(&c);
}

void PhysicsWorld::UnmarkMoved(Collider& c) {
    if (c.movedIndex_ < 0) return;
    size_t i = static_cast<size_t>(c.movedIndex_);
    // Same gap filling as in Unregister, here for the moved list.
    moved_[i] = moved_.back();
    moved_[i]->movedIndex_ = static_cast<int>(i);
    moved_.pop_back();
    c.movedIndex_ = -1;
    c.fatChanged_ = false;
}

// The epoch check makes a query cheap when nothing has moved. Handles to nodes that are gone are
// skipped, and EnsureCurrent ignores colliders that are not registered here.
void PhysicsWorld::SyncTransforms() {
    const uint64_t epoch = world_.TransformEpoch();
    if (epoch == syncedEpoch_) return;
    syncedEpoch_ = epoch;
    // Only the nodes of colliders that moved since the last look, not every collider.
    world_.TakeMovedNodes(movedNodes_);
    for (const Handle<Node>& h : movedNodes_) {
        Node* n = h.Get();
        if (!n) continue;
        for (size_t i = 0; i < n->ComponentCount(); ++i)
            if (auto* c = dynamic_cast<Collider*>(n->ComponentAt(i))) EnsureCurrent(*c);
    }
}

// A live collider has a valid proxy_, so code that indexes the tree by it must check this first.
bool PhysicsWorld::Live(const Collider& c) const {
    return c.physics_ == this && c.state_ == Collider::State::InTree && !c.IsBeingDestroyed();
}

bool PhysicsWorld::Eligible(const Collider& c, const QueryFilter& f) const {
    if (!Live(c)) return false;
    if (!f.includeTriggers && c.isTrigger_) return false;
    const int layer = c.Layer();
    // Layer 3 passes a mask of 8, since 8 >> 3 is 1. The range test comes first because shifting
    // by a negative or too large count is undefined; a layer outside 0 to 31 is never found.
    return layer >= 0 && layer < 32 && ((f.layers >> layer) & 1u) != 0;
}

// ------------------------------------------------------------------------------------------ queries

int PhysicsWorld::Finish(std::span<Collider*> out) {
    // Returns how many were found, not how many were copied. With five hits and room for three,
    // out gets the three lowest registration numbers and the result is 5, which tells the caller
    // its buffer was short.
    std::sort(scratch_.begin(), scratch_.end(), SeqLess);
    const size_t n = std::min(out.size(), scratch_.size());
    std::copy_n(scratch_.begin(), n, out.begin());
    return static_cast<int>(scratch_.size());
}

int PhysicsWorld::OverlapPoint(Vec2 point, std::span<Collider*> out, const QueryFilter& filter) {
    // Cleared before the check, so that after a refused point the vector overload hands back an
    // empty list and not the hits of an earlier query.
    scratch_.clear();
    if (!Finite(point)) {
        Log::Error("OverlapPoint: refused the point " + Text(point) + " (not a number)");
        return 0;
    }
    SyncTransforms();
    b2AABB box;
    box.lowerBound = box.upperBound = {point.x, point.y};
    ForEachInBox(tree_->tree, box, [&](int id) {
        const Tree::Proxy& p = tree_->At(id);
        // The tree compares only fat boxes, which are larger than the shapes. The tight box
        // removes most false candidates before the exact test, and Eligible comes last because it
        // has to visit the collider.
        if (!b2TestOverlap(p.shape.Aabb(), box)) return;
        if (p.shape.TestPoint(point) && Eligible(*p.collider, filter)) scratch_.push_back(p.collider);
    });
    return Finish(out);
}

int PhysicsWorld::OverlapCircle(Vec2 center, float radius, std::span<Collider*> out,
                                const QueryFilter& filter) {
    scratch_.clear();
    if (!Finite(center) || !std::isfinite(radius) || radius < 0) {
        Log::Error("OverlapCircle: refused the circle at " + Text(center) + " with radius " + Num(radius) +
                   " (the centre must be a number and the radius 0 or more)");
        return 0;
    }
    SyncTransforms();
    b2AABB box;
    box.lowerBound = {center.x - radius, center.y - radius};
    box.upperBound = {center.x + radius, center.y + radius};
    ForEachInBox(tree_->tree, box, [&](int id) {
        const Tree::Proxy& p = tree_->At(id);
        if (!b2TestOverlap(p.shape.Aabb(), box)) return;
        if (p.shape.OverlapsCircle(center, radius) && Eligible(*p.collider, filter))
            scratch_.push_back(p.collider);
    });
    return Finish(out);
}

int PhysicsWorld::OverlapCollider(const Collider& shape, std::span<Collider*> out,
                                  const QueryFilter& filter) {
    scratch_.clear();
    SyncTransforms();
    if (!Live(shape)) return 0;
    EnsureCurrent(const_cast<Collider&>(shape));
    if (!Live(shape)) return 0;
    const WorldShape& probe = tree_->At(shape.proxy_).shape;
    ForEachInBox(tree_->tree, probe.Aabb(), [&](int id) {
        const Tree::Proxy& p = tree_->At(id);
        if (p.collider == &shape || !b2TestOverlap(p.shape.Aabb(), probe.Aabb())) return;
        if (p.shape.Overlaps(probe) && Eligible(*p.collider, filter)) scratch_.push_back(p.collider);
    });
    return Finish(out);
}

int PhysicsWorld::FinishHits(std::span<RayHit> out) {
    std::sort(hitScratch_.begin(), hitScratch_.end(), [](const RayHit& a, const RayHit& b) {
        // Nearest first; equal distances fall back to the registration number, so the order does
        // not depend on how the tree was walked.
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->RegistrationNumber() < b.collider->RegistrationNumber();
    });
    const size_t n = std::min(out.size(), hitScratch_.size());
    std::copy_n(hitScratch_.begin(), n, out.begin());
    return static_cast<int>(hitScratch_.size());
}

int PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, std::span<RayHit> out, float maxDistance,
                          const QueryFilter& filter) {
    hitScratch_.clear();
    const float length = direction.Length();
    if (!Finite(origin) || !Finite(direction) || !(length > 0) || std::isnan(maxDistance) ||
        maxDistance < 0) {
        Log::Error("Raycast: refused the ray from " + Text(origin) + " along " + Text(direction) + " up to " +
                   Num(maxDistance) +
                   " (it needs a finite origin, a direction of non-zero length and a distance of 0 or more)");
        return 0;
    }
    SyncTransforms();
    if (extentEmpty_) return 0;
    const Vec2 unit = direction / length;
    // An unlimited ray stops a little past everything the tree has ever held.
    const float dx = std::max(std::fabs(origin.x - extentMin_.x), std::fabs(origin.x - extentMax_.x));
    const float dy = std::max(std::fabs(origin.y - extentMin_.y), std::fabs(origin.y - extentMax_.y));
    const float limit = std::min(maxDistance, std::sqrt(dx * dx + dy * dy) + 1.0f);
    b2RayCastInput in;
    in.p1 = {origin.x, origin.y};
    in.p2 = {origin.x + unit.x, origin.y + unit.y};
    in.maxFraction = std::max(limit, 1e-6f);  // the tree takes a zero fraction as "stop"
    auto visit = [&](int id) {
        const Tree::Proxy& p = tree_->At(id);
        Collider* c = p.collider;
        float d = 0;
        if (p.shape.RayCast(origin, unit, limit, d) && d <= limit && Eligible(*c, filter))
            hitScratch_.push_back({c, origin + unit * d, d});
    };
    RayVisitor<decltype(visit)> v{visit};
    tree_->tree.RayCast(&v, in);
    return FinishHits(out);
}

// The empty span makes the other overload copy nothing, but it still leaves the full sorted result
// in scratch_, which is taken over at once, before another query can clear it. The other vector
// overloads work the same way.
int PhysicsWorld::OverlapPoint(Vec2 point, std::vector<Collider*>& out, const QueryFilter& filter) {
    int n = OverlapPoint(point, std::span<Collider*>(), filter);
    out.assign(scratch_.begin(), scratch_.end());
    return n;
}

int PhysicsWorld::OverlapCircle(Vec2 center, float radius, std::vector<Collider*>& out,
                                const QueryFilter& filter) {
    int n = OverlapCircle(center, radius, std::span<Collider*>(), filter);
    out.assign(scratch_.begin(), scratch_.end());
    return n;
}

int PhysicsWorld::OverlapCollider(const Collider& shape, std::vector<Collider*>& out,
                                  const QueryFilter& filter) {
    int n = OverlapCollider(shape, std::span<Collider*>(), filter);
    out.assign(scratch_.begin(), scratch_.end());
    return n;
}

int PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, std::vector<RayHit>& out, float maxDistance,
                          const QueryFilter& filter) {
    int n = Raycast(origin, direction, std::span<RayHit>(), maxDistance, filter);
    out.assign(hitScratch_.begin(), hitScratch_.end());
    return n;
}

}  // namespace rt
