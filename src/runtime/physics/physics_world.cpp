/*
 * Keeps the world shapes of enabled colliders in a Box2D dynamic tree and answers point, circle,
 * collider and ray queries, pointer presses and trigger events from it. Shapes are refreshed
 * lazily: queries and the trigger step first call SyncTransforms, which refits the colliders on
 * moved nodes and puts them on moved_. Queries filter tree candidates by tight box, then exact
 * shape, and sort the result in shared scratch vectors. StepTriggers, run after each fixed step,
 * uses moved_ to update the sorted pair list, empties it, and only then delivers enter, stay and
 * exit, since callbacks may change colliders.
 */
#include "runtime/physics/physics_world.hpp"

#include <box2d/b2_dynamic_tree.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "runtime/core/log.hpp"
#include "runtime/physics/world_shape.hpp"
#include "runtime/scene/node.hpp"

namespace rt {

// The tree and, by proxy id, the world shape of each collider in it (its tight box first) and its
// trigger flag. They sit beside the tree in one array, so a query tests a candidate with one jump
// through memory and touches the collider and its object only for the colliders it keeps.
struct PhysicsWorld::Tree {
    // A slot outlives its collider: RemoveFromTree only nulls the pointer, and the slot is filled
    // again when the tree hands out the same id.
    struct Proxy {
        Collider* collider = nullptr;
        bool trigger = false;
        WorldShape shape;
    };
    b2DynamicTree tree;
    std::vector<Proxy> proxies;
    WorldShape spare;  // where a shape that is not in the tree yet is built
    // The reference lasts until proxies grows, which happens only in PlaceInTree when a new proxy
    // gets an id past the end.
    Proxy& At(int id) { return proxies[static_cast<size_t>(id)]; }
    const Proxy& At(int id) const { return proxies[static_cast<size_t>(id)]; }
};

namespace {

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// (snprintf rather than "(" + ...: GCC 12 at -O3 warns falsely about such concatenations.)
std::string Text(Vec2 v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%g, %g)", static_cast<double>(v.x), static_cast<double>(v.y));
    return buf;
}

std::string Text(Vec3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%g, %g, %g)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return buf;
}

// Numbers come from one rising counter and are not reused, so this order is total and does not
// depend on memory addresses. The pair merge in StepTriggers relies on that.
bool SeqLess(const Collider* a, const Collider* b) { return a->RegistrationNumber() < b->RegistrationNumber(); }

// b2DynamicTree calls back into these with each proxy whose fat box meets the query.
template <class F>
struct QueryVisitor {
    F fn;
    // Returning true tells Box2D to go on; false would end the query at the first candidate.
    bool QueryCallback(int32 proxy) {
        fn(proxy);
        return true;
    }
};
template <class F>
void ForEachInBox(const b2DynamicTree& tree, const b2AABB& box, F fn) {
    QueryVisitor<F> v{fn};
    tree.Query(&v, box);
}

template <class F>
struct RayVisitor {
    F fn;
    float RayCastCallback(const b2RayCastInput& in, int32 proxy) {
        fn(proxy);
        return in.maxFraction;  // keep going without shortening: we want every hit
    }
};

}  // namespace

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

// Refits a collider whose node has moved since its shape was built. A refused one is skipped
// because no pose can mend a bad local shape, while one that is merely out of the tree is tried
// again, as its scale may have come back.
void PhysicsWorld::EnsureCurrent(Collider& c) {
    if (c.physics_ != this || c.state_ == Collider::State::Refused || c.state_ == Collider::State::Off) return;
    if (c.GetNode().WorldVersion() == c.cachedVersion_) return;
    Rebuild(c);
    // Marked even when a query between steps caused the refresh; otherwise the next trigger step
    // would see a matching version and keep an outdated touching result.
    MarkMoved(c);
}

// Builds the world shape for the node's current matrix and lets its status decide whether the
// collider is in the tree. The caller must have ruled out a bad local shape.
void PhysicsWorld::Rebuild(Collider& c) {
    const Node& node = c.GetNode();
    const Mat4& m = node.LocalToWorld();
    c.cachedVersion_ = node.WorldVersion();
    c.z_ = m.Translation().z;
    // In the tree the shape is rebuilt where it lives; otherwise in the spare one first.
    const bool wasInTree = c.proxy_ >= 0;
    WorldShape& shape = wasInTree ? tree_->At(c.proxy_).shape : tree_->spare;
    // Read before BuildWorldShape overwrites the shape in place. A centre going from (1, 0) to
    // (1.5, 0) gives PlaceInTree a displacement of (0.5, 0).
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
                Log::Error(c.Describe() + ": world transform is not a number (position " + Text(m.Translation()) +
                           "); left out of collision until it is");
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
    // The extent only grows: removing or moving a collider does not shrink it. Raycast needs no
    // more than an outer bound, so a stale, larger one costs a longer search but loses no hit.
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
        // Ids index the array directly, so id 4 with three slots grows it to five. Growing moves
        // the slots, but shape is then the spare, which lives outside the array.
        if (tree_->proxies.size() <= static_cast<size_t>(c.proxy_)) tree_->proxies.resize(static_cast<size_t>(c.proxy_) + 1);
        std::swap(tree_->At(c.proxy_).shape, shape);  // shape was the spare
    } else if (tree.MoveProxy(c.proxy_, box, displacement)) {
        // The move since the last fit stretches the fat box ahead of the motion, as Box2D's broad
        // phase does; a box that left its fat box is re-inserted and may meet new partners.
        c.fatChanged_ = true;
    }
    // Written on every fit, not just the first, because SetTrigger comes through here and the
    // trigger step reads the copy of the flag beside the shape.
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

int PhysicsWorld::OverlapCircle(Vec2 center, float radius, std::span<Collider*> out, const QueryFilter& filter) {
    scratch_.clear();
    // A radius of 0 is allowed; a negative one would turn the box below inside out.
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
        if (p.shape.OverlapsCircle(center, radius) && Eligible(*p.collider, filter)) scratch_.push_back(p.collider);
    });
    return Finish(out);
}

int PhysicsWorld::OverlapCollider(const Collider& shape, std::span<Collider*> out, const QueryFilter& filter) {
    scratch_.clear();
    SyncTransforms();
    if (!Live(shape)) return 0;
    EnsureCurrent(const_cast<Collider&>(shape));
    // Checked again because EnsureCurrent may have just taken the collider out of the tree,
    // leaving no proxy to index.
    if (!Live(shape)) return 0;
    const WorldShape& probe = tree_->At(shape.proxy_).shape;
    ForEachInBox(tree_->tree, probe.Aabb(), [&](int id) {
        const Tree::Proxy& p = tree_->At(id);
        // The probe is in the tree itself and would otherwise always find itself.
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
    // Written as a negated comparison so that a NaN length is refused too. An infinite maxDistance
    // is allowed, because the limit below cuts it down.
    if (!Finite(origin) || !Finite(direction) || !(length > 0) || std::isnan(maxDistance) || maxDistance < 0) {
        Log::Error("Raycast: refused the ray from " + Text(origin) + " along " + Text(direction) + " up to " +
                   Num(maxDistance) + " (it needs a finite origin, a direction of non-zero length and a distance of 0 or more)");
        return 0;
    }
    SyncTransforms();
    // Nothing has ever been placed, so the extent holds no usable values yet.
    if (extentEmpty_) return 0;
    const Vec2 unit = direction / length;
    // An unlimited ray stops a little past everything the tree has ever held.
    const float dx = std::max(std::fabs(origin.x - extentMin_.x), std::fabs(origin.x - extentMax_.x));
    // The farthest corner of the extent bounds the ray. From origin (0, 0) with an extent of (1,
    // 0) to (3, 4), dx is 3 and dy is 4, so the limit is 5 + 1 = 6.
    const float dy = std::max(std::fabs(origin.y - extentMin_.y), std::fabs(origin.y - extentMax_.y));
    const float limit = std::min(maxDistance, std::sqrt(dx * dx + dy * dy) + 1.0f);
    b2RayCastInput in;
    in.p1 = {origin.x, origin.y};
    // The segment is one unit long, so a fraction along it equals a distance. Direction (0, 5)
    // becomes (0, 1), and a limit of 10 lets the ray reach 10 units from the origin.
    in.p2 = {origin.x + unit.x, origin.y + unit.y};
    in.maxFraction = std::max(limit, 1e-6f);  // the tree takes a zero fraction as "stop"
    auto visit = [&](int id) {
        const Tree::Proxy& p = tree_->At(id);
        Collider* c = p.collider;
        float d = 0;
        // Compares with the real limit, not the raised fraction above, so a ray of length 0 does
        // not gain hits from that small extra reach.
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

int PhysicsWorld::OverlapCircle(Vec2 center, float radius, std::vector<Collider*>& out, const QueryFilter& filter) {
    int n = OverlapCircle(center, radius, std::span<Collider*>(), filter);
    out.assign(scratch_.begin(), scratch_.end());
    return n;
}

int PhysicsWorld::OverlapCollider(const Collider& shape, std::vector<Collider*>& out, const QueryFilter& filter) {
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

// ------------------------------------------------------------------------------------------ pointer

void PhysicsWorld::DeliverPointer(Collider& c, PointerPhase phase) {
    if (!c.HasNode()) return;
    Node& node = c.GetNode();
    const size_t count = node.ComponentCount();
    // Components added by a callback lie past the first count and are not called; the second test
    // covers a list that has become shorter. Each one's enabled state is read just before its
    // turn, so a callback can switch off those after it.
    for (size_t i = 0; i < count && i < node.ComponentCount(); ++i) {
        Component* comp = node.ComponentAt(i);
        if (!comp->IsActiveAndEnabled()) continue;
        switch (phase) {
            case PointerPhase::Began: World::Guard(comp, "OnPointerDown", [&] { comp->OnPointerDown(); }); break;
            case PointerPhase::Held: World::Guard(comp, "OnPointerDrag", [&] { comp->OnPointerDrag(); }); break;
            case PointerPhase::Ended: World::Guard(comp, "OnPointerUp", [&] { comp->OnPointerUp(); }); break;
        }
    }
}

// A press belongs to the collider it began on: Held goes there wherever the pointer is now, and
// worldPoint matters only for Began.
void PhysicsWorld::FeedPointer(PointerPhase phase, Vec2 worldPoint) {
    if (phase == PointerPhase::Held) {
        if (Collider* c = pressed_.Get()) DeliverPointer(*c, PointerPhase::Held);
        return;
    }
    // A new press or a lift ends the press in hand (a lift we never heard of counts as one).
    if (Collider* c = pressed_.Get()) {
        // Reset before the callback, so a nested call made from OnPointerUp cannot end the same
        // press twice.
        pressed_.Reset();
        DeliverPointer(*c, PointerPhase::Ended);
    }
    pressed_.Reset();
    if (phase != PointerPhase::Began) return;
    if (!Finite(worldPoint)) {
        Log::Error("FeedPointer: refused a press at " + Text(worldPoint) + " (not a number)");
        return;
    }
    OverlapPoint(worldPoint, pointerScratch_, QueryFilter{});
    Collider* best = nullptr;
    for (Collider* c : pointerScratch_) {
        if (!best) best = c;
        else if (inFront_ ? inFront_(*c, *best) : c->seq_ > best->seq_) best = c;
    }
    if (!best) return;
    // Stored before the callback, so that if OnPointerDown destroys the collider, Forget can still
    // clear the press.
    pressed_ = best;
    DeliverPointer(*best, PointerPhase::Began);
}

// ----------------------------------------------------------------------------------------- triggers

void PhysicsWorld::Deliver(Collider& self, Collider& other, EventKind kind) {
    if (!self.HasNode()) return;
    Node& node = self.GetNode();
    // Walks the components under the same rules as DeliverPointer.
    const size_t count = node.ComponentCount();
    for (size_t i = 0; i < count && i < node.ComponentCount(); ++i) {
        Component* comp = node.ComponentAt(i);
        if (!comp->IsActiveAndEnabled()) continue;
        switch (kind) {
            case EventKind::Enter: World::Guard(comp, "OnTriggerEnter", [&] { comp->OnTriggerEnter(other); }); break;
            case EventKind::Stay: World::Guard(comp, "OnTriggerStay", [&] { comp->OnTriggerStay(other); }); break;
            case EventKind::Exit: World::Guard(comp, "OnTriggerExit", [&] { comp->OnTriggerExit(other); }); break;
        }
    }
}

// Ends one pair but leaves its entry in place, because events_ refers to pairs by index; the next
// step erases it.
void PhysicsWorld::EndPair(size_t index, bool tell) {
    Pair& k = pairs_[index];
    if (!k.alive) return;
    // Cleared before any callback: an exit handler that disables the other collider comes back
    // here for the same pair and must find it already ended.
    k.alive = false;
    --k.a->pairCount_;
    --k.b->pairCount_;
    if (!tell) return;
    // Handles: an exit callback may destroy things, and the vector entry is not ours to hold on to.
    Handle<Collider> a(k.a), b(k.b);
    // Only a side that was sent its enter gets an exit. The flags are copied now because k is not
    // read again once callbacks run, and both handles are looked up anew before the second
    // delivery.
    const bool toA = k.enteredA, toB = k.enteredB;
    if (toA)
        if (Collider* ca = a.Get())
            if (Collider* cb = b.Get()) Deliver(*ca, *cb, EventKind::Exit);
    if (toB)
        if (Collider* ca = a.Get())
            if (Collider* cb = b.Get()) Deliver(*cb, *ca, EventKind::Exit);
}

size_t PhysicsWorld::ContactCount() const {
    size_t n = 0;
    for (const Pair& k : pairs_) n += k.alive && k.touching ? 1 : 0;
    return n;
}

// Both colliders must be in the tree, since their proxy ids are used unchecked.
bool PhysicsWorld::Touching(const Collider& a, const Collider& b) const {
    const WorldShape& sa = tree_->At(a.proxy_).shape;
    const WorldShape& sb = tree_->At(b.proxy_).shape;
    return b2TestOverlap(sa.Aabb(), sb.Aabb()) && sa.Overlaps(sb);
}

void PhysicsWorld::StepTriggers() {
    // A nested call from a callback would rebuild pairs_ while the outer call still delivers
    // events by index into it.
    if (stepping_) return;
    stepping_ = true;
    SyncTransforms();
    // Erasing keeps the rest in order, which the merge below needs. The pair counts were already
    // lowered by EndPair.
    std::erase_if(pairs_, [](const Pair& k) { return !k.alive; });
    const b2DynamicTree& tree = tree_->tree;

    // New pairs can only involve a collider whose fat box was (re-)inserted since the last step.
    candidates_.clear();
    for (Collider* m : moved_) {
        if (!m->fatChanged_ || !Live(*m)) continue;
        ForEachInBox(tree, tree.GetFatAABB(m->proxy_), [&](int id) {
            const Tree::Proxy& p = tree_->At(id);
            Collider* o = p.collider;
            // A pair needs at least one trigger and two different objects, so colliders on one
            // node never report each other.
            if (o == m || (!m->isTrigger_ && !p.trigger) || !Live(*o) || &o->GetNode() == &m->GetNode()) return;
            // The lower number goes first. If colliders 3 and 7 both moved, each finds the other,
            // but both entries read (3, 7), and unique leaves one after the sort.
            if (SeqLess(m, o)) candidates_.emplace_back(m, o);
            else candidates_.emplace_back(o, m);
        });
    }
    auto pairLess = [](const std::pair<Collider*, Collider*>& x, const std::pair<Collider*, Collider*>& y) {
        if (x.first != y.first) return SeqLess(x.first, y.first);
        return SeqLess(x.second, y.second);
    };
    std::sort(candidates_.begin(), candidates_.end(), pairLess);
    candidates_.erase(std::unique(candidates_.begin(), candidates_.end()), candidates_.end());

    // Merge the standing pairs with the candidates, both sorted by pair, and note what changed.
    nextPairs_.clear();
    events_.clear();
    size_t i = 0, j = 0;
    while (i < pairs_.size() || j < candidates_.size()) {
        bool takeOld, takeNew;
        if (i == pairs_.size()) takeOld = false, takeNew = true;
        else if (j == candidates_.size()) takeOld = true, takeNew = false;
        else {
            std::pair<Collider*, Collider*> old{pairs_[i].a, pairs_[i].b};
            // Takes the smaller pair, or both when they are equal. With (1, 4) standing and (1, 3)
            // as candidate, only the candidate is taken and goes in front; for equal pairs the
            // standing one is kept with its flags and the candidate is skipped.
            takeOld = !pairLess(candidates_[j], old);
            takeNew = !pairLess(old, candidates_[j]);
        }
        if (takeOld) {
            Pair k = pairs_[i++];
            if (takeNew) ++j;
            // A pair lasts while the fat boxes meet, even if the shapes are apart, so shapes that
            // part and touch again within them need no new search. The Live tests come first
            // because the fat box lookup needs valid proxies.
            bool keep = Live(*k.a) && Live(*k.b) && (k.a->isTrigger_ || k.b->isTrigger_) &&
                        b2TestOverlap(tree.GetFatAABB(k.a->proxy_), tree.GetFatAABB(k.b->proxy_));
            if (!keep) {
                // Lowered here and not through EndPair, which would run callbacks in the middle of
                // the merge. The pair is not carried over, so its exit event holds the colliders
                // themselves instead of an index.
                --k.a->pairCount_;
                --k.b->pairCount_;
                if (k.touching) events_.push_back({EventKind::Exit, 0, k.a, k.b, k.enteredA, k.enteredB});
                continue;
            }
            const bool was = k.touching;
            // If neither collider moved, the last result still holds and the exact test is
            // skipped.
            if (k.a->movedIndex_ >= 0 || k.b->movedIndex_ >= 0) k.touching = Touching(*k.a, *k.b);
            if (was && !k.touching) {
                events_.push_back({EventKind::Exit, 0, k.a, k.b, k.enteredA, k.enteredB});
                // Cleared so that a later touch in the same pair starts again with no side told.
                k.enteredA = k.enteredB = false;
            }
            nextPairs_.push_back(k);
            if (k.touching) events_.push_back({was ? EventKind::Stay : EventKind::Enter, nextPairs_.size() - 1, {}, {}, true, true});
        } else {
            auto [a, b] = candidates_[j++];
            ++a->pairCount_;
            ++b->pairCount_;
            // Kept even when the shapes do not touch yet, so that a later move inside the fat
            // boxes is tested without another search.
            nextPairs_.push_back({a, b, Touching(*a, *b), false, false, true});
            if (nextPairs_.back().touching) events_.push_back({EventKind::Enter, nextPairs_.size() - 1, {}, {}, true, true});
        }
    }
    // Swapped before delivery, so event indexes point into pairs_ and an Unregister made from a
    // callback finds the pairs of this step.
    pairs_.swap(nextPairs_);
    // Emptied before the callbacks, so that whatever they move is marked anew and seen by the next
    // step.
    for (Collider* m : moved_) {
        m->movedIndex_ = -1;
        m->fatChanged_ = false;
    }
    moved_.clear();

    // Deliver. Callbacks may disable colliders (which ends their pairs at once, see Unregister),
    // move or add them (seen next step); pairs_ keeps its size until the next step.
    for (size_t e = 0; e < events_.size(); ++e) {
        const Event ev = events_[e];
        if (ev.kind == EventKind::Exit) {
            Collider* a = ev.a.Get();
            Collider* b = ev.b.Get();
            // An exit is dropped if either collider no longer exists, as there is then nobody to
            // tell or nothing to pass along.
            if (!a || !b) continue;
            if (ev.toA) Deliver(*a, *b, EventKind::Exit);
            if (ev.toB && (a = ev.a.Get()) && (b = ev.b.Get())) Deliver(*b, *a, EventKind::Exit);
            continue;
        }
        // An earlier callback in this loop may have ended the pair, and then neither side hears of
        // it any more.
        if (!pairs_[ev.pair].alive) continue;
        Collider* a = pairs_[ev.pair].a;
        Collider* b = pairs_[ev.pair].b;
        // Set before the callback: if OnTriggerEnter on a disables one of the two, EndPair must
        // already know that a is owed an exit. Side b has then been told nothing, and the check
        // after the delivery keeps its enter from being sent late.
        if (ev.kind == EventKind::Enter) pairs_[ev.pair].enteredA = true;
        Deliver(*a, *b, ev.kind);
        if (!pairs_[ev.pair].alive) continue;
        if (ev.kind == EventKind::Enter) pairs_[ev.pair].enteredB = true;
        Deliver(*b, *a, ev.kind);
    }
    stepping_ = false;
}

}  // namespace rt
