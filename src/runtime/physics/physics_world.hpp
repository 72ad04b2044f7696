#pragma once
// PhysicsWorld: the world's 2D collision service. It keeps every registered collider in a dynamic
// bounding-volume tree (Box2D's b2DynamicTree: fattened boxes let a collider move a little without a
// tree update) and answers queries in logarithmic time; it reports trigger overlaps in the fixed step
// and routes presses of the pointer to the collider under them. No dynamics: nothing is ever stepped
// or pushed apart. Colliders register themselves (see collider.hpp); game code talks to this class
// and the collider classes only, never to Box2D.
//
// Queries. Each takes a QueryFilter (physics layers, and whether triggers count) and writes into a
// caller-supplied buffer: it returns how many colliders it found, which may be more than the buffer
// holds; the buffer then gets the first ones. The std::vector forms fill a caller-owned vector and
// reallocate only when its capacity is too small. A query sees the current pose of every object.
// Order is part of the contract:
//   - overlap results come in registration order (RegistrationNumber());
//   - ray hits come by distance, equal distances in registration order.
// Touching counts as overlapping everywhere. Bad arguments (not a number, a negative radius, a zero
// direction) are logged once per call and find nothing.
//
// Triggers. In Stage::AfterFixedStep the service finds the pairs of colliders that overlap where at
// least one is a trigger (layers do not matter; two colliders on the same object never pair). The
// components of both objects get OnTriggerEnter(other) on the first step of a pair, OnTriggerStay on
// each later step, and OnTriggerExit once when the pair stops overlapping. Disabling a collider or
// deactivating its object delivers the exit at once (from its OnDisable); a collider being destroyed
// counts as gone from that moment, and its exit reaches the other side in the next step (or at the
// end of the frame, whichever comes first); the components of a destroyed or inactive object get
// nothing. Deliveries go by pair, in the order of the pair's two registration numbers, lower side
// first; only active and enabled components are told (started or not yet), each call guarded.
// Overlaps are looked at once per fixed step: shapes that meet and part between two steps never pair.
//
// Pointer. The input service (or the app, or a test) calls FeedPointer once a frame in Stage::Input
// with the primary pointer's phase and world position:
//   Began: the front-most collider under the point (triggers included, layers a query sees by default)
//          gets OnPointerDown on the components of its object;
//   Held:  that same collider's object gets OnPointerDrag every frame, wherever the pointer is;
//   Ended: it gets OnPointerUp, wherever the pointer is, and the press is over.
// A Began while a press is held releases that press first. A press whose collider is destroyed
// simply ends (its object's components are going and hear nothing). Deliveries go to the active and
// enabled components of the collider's object, each call guarded.
// Front-most is decided by a settable ordering (SetInFront): the drawing service installs its draw
// order (sorting layer, order in layer, z, creation). Without one, the later registration is in front.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "runtime/core/math.hpp"
#include "runtime/physics/collider.hpp"
#include "runtime/scene/layers.hpp"
#include "runtime/scene/world.hpp"

struct b2Vec2;

namespace rt {

enum class PointerPhase : uint8_t { Began, Held, Ended };

struct QueryFilter {
    LayerMask layers = Layers::DefaultQueryMask();
    bool includeTriggers = true;
    /// All layers, triggers included.
    static QueryFilter Everything() { return {kAllLayers, true}; }
    bool operator==(const QueryFilter&) const = default;
};

struct RayHit {
    Collider* collider = nullptr;
    Vec2 point;          // where the ray enters the shape (its origin when it starts inside)
    float distance = 0;  // along the ray, in world units
};

class PhysicsWorld : public Service {
public:
    /// True when `a` is drawn in front of `b`.
    using InFrontFn = std::function<bool(const Collider& a, const Collider& b)>;
    static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    /// The world's physics service, added on first use.
    static PhysicsWorld& Of(World& world);

    // Queries.
    int OverlapPoint(Vec2 point, std::span<Collider*> out, const QueryFilter& filter = {});
    int OverlapPoint(Vec2 point, std::vector<Collider*>& out, const QueryFilter& filter = {});
    int OverlapCircle(Vec2 center, float radius, std::span<Collider*> out, const QueryFilter& filter = {});
    int OverlapCircle(Vec2 center, float radius, std::vector<Collider*>& out, const QueryFilter& filter = {});
    /// Colliders overlapping the world shape of `shape` (itself left out). By default nothing is
    /// filtered: all layers, triggers included. A collider that is not in the tree finds nothing.
    int OverlapCollider(const Collider& shape, std::span<Collider*> out,
                        const QueryFilter& filter = QueryFilter::Everything());
    int OverlapCollider(const Collider& shape, std::vector<Collider*>& out,
                        const QueryFilter& filter = QueryFilter::Everything());
    /// Every collider the ray origin + t * direction (t in [0, maxDistance]) crosses; the direction
    /// need not be of unit length. A ray that starts inside a shape hits it at distance 0.
    int Raycast(Vec2 origin, Vec2 direction, std::span<RayHit> out, float maxDistance = kUnlimited,
                const QueryFilter& filter = {});
    int Raycast(Vec2 origin, Vec2 direction, std::vector<RayHit>& out, float maxDistance = kUnlimited,
                const QueryFilter& filter = {});

    // Pointer.
    void FeedPointer(PointerPhase phase, Vec2 worldPoint);
    /// Installs the front-most ordering; null restores "later registration in front".
    void SetInFront(InFrontFn inFront) { inFront_ = std::move(inFront); }
    /// The collider holding the current press, or null.
    Collider* PressedCollider() const { return pressed_.Get(); }

    // Triggers.
    /// One trigger step: brings the tree up to date and delivers enter / stay / exit. The world runs
    /// it after each fixed step; tests may call it directly.
    void StepTriggers();
    /// Trigger pairs whose shapes currently overlap.
    size_t ContactCount() const;

    /// Brings every moved collider's tree entry up to date. Queries and StepTriggers do it themselves.
    void SyncTransforms();
    /// Colliders registered (enabled and active), whether or not their shape is in the tree.
    size_t RegisteredCount() const { return registered_.size(); }

private:
    friend class Collider;
    struct Tree;
    // A pair of colliders (at least one a trigger, on different objects) whose fattened boxes meet.
    // It lives as long as they do, so a pair is looked for only when a box is re-inserted (rarely);
    // whether the shapes touch is re-tested each step one of them moved.
    struct Pair {
        Collider* a = nullptr;  // lower registration number
        Collider* b = nullptr;
        bool touching = false;
        bool enteredA = false;  // whether each side got its enter (an exit goes only where an enter went)
        bool enteredB = false;
        bool alive = true;
    };
    enum class EventKind : uint8_t { Enter, Stay, Exit };
    struct Event {
        EventKind kind;
        size_t pair;            // index in pairs_ for Enter and Stay
        Handle<Collider> a, b;  // for Exit: the pair as it was
        bool toA = true, toB = true;
    };

    // Called by Collider.
    void Register(Collider& c);
    void Unregister(Collider& c, bool tellContacts);
    void Forget(Collider& c);
    void Refit(Collider& c);          // the local shape or the trigger flag changed
    void EnsureCurrent(Collider& c);  // re-fit when its node moved

    void Rebuild(Collider& c);
    void PlaceInTree(Collider& c, WorldShape& shape, b2Vec2 displacement);
    const WorldShape* ShapeOf(const Collider& c) const;  // null when not in the tree
    void RemoveFromTree(Collider& c);
    void MarkMoved(Collider& c);
    void UnmarkMoved(Collider& c);
    bool Eligible(const Collider& c, const QueryFilter& f) const;
    bool Live(const Collider& c) const;
    bool Touching(const Collider& a, const Collider& b) const;
    int Finish(std::span<Collider*> out);
    int FinishHits(std::span<RayHit> out);
    void Deliver(Collider& self, Collider& other, EventKind kind);
    void DeliverPointer(Collider& c, PointerPhase phase);
    void EndPair(size_t index, bool tell);

    World& world_;
    int hook_ = 0;
    std::unique_ptr<Tree> tree_;
    uint64_t lastSeq_ = 0;
    uint64_t syncedEpoch_ = 0;
    std::vector<Collider*> registered_;
    std::vector<Handle<Node>> movedNodes_;  // reused each sync
    std::vector<Collider*> moved_;  // moved, re-fitted or arrived since the last trigger step
    std::vector<Collider*> scratch_;  // query results before sorting
    std::vector<RayHit> hitScratch_;
    std::vector<Collider*> pointerScratch_;
    std::vector<Pair> pairs_;  // sorted by (a, b) registration numbers
    std::vector<Pair> nextPairs_;
    std::vector<std::pair<Collider*, Collider*>> candidates_;
    std::vector<Event> events_;
    bool stepping_ = false;
    Handle<Collider> pressed_;
    InFrontFn inFront_;
    // A box that holds every shape ever put in the tree; it only grows. Unlimited rays are cut to it.
    Vec2 extentMin_{}, extentMax_{};
    bool extentEmpty_ = true;
};

}  // namespace rt
