// Overlap queries: shapes against points, circles and other shapes, with hand-computed answers;
// which colliders queries see (enabled, active, layers, triggers); result order and buffers.
#include <cmath>
#include <optional>

#include "runtime/core/log.hpp"
#include "runtime/scene/layers.hpp"
#include "physics_fixture.hpp"

namespace rt::testing {
namespace {

// A collider written down as plain data, so that a table row can hold it before any world exists.
// kind decides which fields Build reads: a polygon ignores size and offset, a box or circle
// ignores points.
struct Shape {
    enum Kind { Box, Circle, Polygon } kind;
    Vec2 size{};  // box size; x is the circle's radius
    Vec2 offset{};
    std::vector<Vec2> points{};
    Pose pose{};
};
Shape Box(Vec2 size, Pose pose = {}, Vec2 offset = {}) { return {Shape::Box, size, offset, {}, pose}; }
// The radius travels in size.x; the 0 in size.y is not read.
Shape Circle(float r, Pose pose = {}, Vec2 offset = {}) { return {Shape::Circle, {r, 0}, offset, {}, pose}; }
// Takes no offset, since Build would not apply one to a polygon; shift the points instead.
Shape Poly(std::vector<Vec2> pts, Pose pose = {}) { return {Shape::Polygon, {}, {}, std::move(pts), pose}; }

// Creates a node with the shape's pose and adds the matching collider. The node belongs to the
// world, so the returned pointer is good only while that world lives.
Collider* Build(World& w, const Shape& s, const char* name) {
    Node* n = w.CreateNode(name);
    n->SetLocalPosition(s.pose.position);
    n->SetLocalEuler(s.pose.euler);
    n->SetLocalScale(s.pose.scale);
    // Waking waits until size and offset or points are set, so the collider first enters the tree
    // with its final shape and not with the defaults.
    w.SuspendWaking();
    Collider* c = nullptr;
    if (s.kind == Shape::Box) {
        auto* b = n->AddComponent<BoxCollider>();
        b->SetSize(s.size);
        b->SetOffset(s.offset);
        c = b;
    } else if (s.kind == Shape::Circle) {
        auto* k = n->AddComponent<CircleCollider>();
        k->SetRadius(s.size.x);
        k->SetOffset(s.offset);
        c = k;
    } else {
        auto* p = n->AddComponent<PolygonCollider>();
        p->SetPoints(s.points);
        c = p;
    }
    w.ResumeWaking();
    return c;
}

// Corners run counter-clockwise from (radius, 0). With 10 points they are 36 degrees apart, so one
// lies at (-1, 0) and an edge middle straight up. A unit box centred at x -1.45 reaches right to
// -0.95 and overlaps that corner; at -1.55 it stops at -1.05 and does not.
std::vector<Vec2> RegularPolygon(int n, float radius) {
    std::vector<Vec2> pts;
    for (int i = 0; i < n; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
        pts.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return pts;
}

// What a target is tested with. kind picks the world query, and the fields the query does not need
// keep their defaults.
struct Probe {
    enum Kind { Point, Circle, Shape } kind;
    Vec2 at{};
    float radius = 0;
    // Filled only by Against, and read only for the Shape kind. The name is qualified because
    // inside this struct plain Shape means the enumerator above.
    std::optional<testing::Shape> shape{};
};
// In the TEST_F bodies further down the same name finds the fixture's own helper, which runs a
// query and returns colliders; this one only describes a probe.
Probe AtPoint(Vec2 p) { return {Probe::Point, p}; }
Probe InCircle(Vec2 c, float r) { return {Probe::Circle, c, r}; }
Probe Against(Shape s) { return {Probe::Shape, {}, 0, std::move(s)}; }

struct Case {
    const char* name;
    Shape target;
    Probe probe;
    // Touching counts as a hit, so a row with exactly meeting edges expects true and its
    // neighbour, moved a hair, expects false.
    bool hit;
};

// Box (2, 1) at the origin spans x -1..1, y -0.5..0.5.
const Shape kWide = Box({2, 1});

// Rows mostly come in pairs on both sides of an edge, so an error in scale or offset flips at
// least one of them. The mirrored box shows the order of things: offset 0.5 times scale -2 puts
// the centre at -1, and the width of 2 then spans x -2 to 0, so -1.5 is inside.
const std::vector<Case>& Cases() {
    // More sums behind the rows: the circle scaled (2, 1) has radius 0.5 * 2 = 1, so 0.9 up is
    // inside. Offset (1, 0) turned 90 degrees becomes (0, 1), and radius 0.5 reaches y 1.5. For
    // the moved and scaled triangle, (4.5, 1.2) less (1, 1) and halved is (1.75, 0.1); the sum
    // 1.85 is under 2, so it is inside.
    static const std::vector<Case> cases = {
        {"box: point inside", kWide, AtPoint({0.3f, 0.2f}), true},
        {"box: point on the corner counts", kWide, AtPoint({1, 0.5f}), true},
        {"box: point just outside", kWide, AtPoint({1.001f, 0}), false},
        {"box: circle touching the right edge", kWide, InCircle({1.5f, 0}, 0.5f), true},
        {"box: circle short of the edge", kWide, InCircle({1.5f, 0}, 0.49f), false},
        {"box: circle reaching the corner", kWide, InCircle({1.3f, 0.8f}, 0.5f), true},   // corner 0.424 away
        {"box: circle short of the corner", kWide, InCircle({1.3f, 0.8f}, 0.4f), false},
        {"box: offset moves the shape", Box({1, 1}, {}, {3, 0}), AtPoint({3.4f, 0.4f}), true},
        {"box: offset leaves the origin empty", Box({1, 1}, {}, {3, 0}), AtPoint({0, 0}), false},
        // Turned a quarter about z at (5, 0): spans x 4.5..5.5, y -1..1.
        {"box turned 90: inside its new height", Box({2, 1}, {{5, 0, 0}, {0, 0, 90}}), AtPoint({5, 0.9f}), true},
        {"box turned 90: outside its new width", Box({2, 1}, {{5, 0, 0}, {0, 0, 90}}), AtPoint({5.9f, 0}), false},
        // Square 2x2 turned 45 about z: the diamond |x| + |y| <= sqrt(2).
        {"box turned 45: the diamond's tip", Box({2, 2}, {{}, {0, 0, 45}}), AtPoint({1.2f, 0}), true},
        {"box turned 45: the cut corner", Box({2, 2}, {{}, {0, 0, 45}}), AtPoint({0.8f, 0.8f}), false},
        // Scale (2, 3) with offset (0.5, 0) at (10, 0): spans x 10..12, y -1.5..1.5.
        {"box scaled: far corner", Box({1, 1}, {{10, 0, 0}, {}, {2, 3, 1}}, {0.5f, 0}), AtPoint({11.9f, 1.4f}), true},
        {"box scaled: offset is scaled too", Box({1, 1}, {{10, 0, 0}, {}, {2, 3, 1}}, {0.5f, 0}), AtPoint({9.9f, 0}), false},
        {"box mirrored by a negative scale", Box({1, 1}, {{}, {}, {-2, 1, 1}}, {0.5f, 0}), AtPoint({-1.5f, 0}), true},
        // Turned 60 about y: drawn (and found) half as wide, x -0.5..0.5.
        {"box turned about y: inside the narrowed width", Box({2, 1}, {{}, {0, 60, 0}}), AtPoint({0.45f, 0}), true},
        {"box turned about y: outside the narrowed width", Box({2, 1}, {{}, {0, 60, 0}}), AtPoint({0.6f, 0}), false},
        {"box against box: touching edges", kWide, Against(Box({1, 1}, {{1.5f, 0, 0}})), true},
        {"box against box: a hair apart", kWide, Against(Box({1, 1}, {{1.51f, 0, 0}})), false},
        // A unit square turned 45 at (1.7, 0) reaches left to 1.7 - 0.707 = 0.993.
        {"box against turned box: tip inside", kWide, Against(Box({1, 1}, {{1.7f, 0, 0}, {0, 0, 45}})), true},
        {"box against turned box: tip outside", kWide, Against(Box({1, 1}, {{1.75f, 0, 0}, {0, 0, 45}})), false},
        {"box against circle collider: touching", kWide, Against(Circle(0.5f, {{1.5f, 0.2f, 0}})), true},

        {"circle: point on the rim counts", Circle(0.5f), AtPoint({0.5f, 0}), true},
        {"circle: point past the rim on the diagonal", Circle(0.5f), AtPoint({0.36f, 0.36f}), false},  // 0.509 away
        {"circle: scaled (2, 1) takes the larger scale", Circle(0.5f, {{}, {}, {2, 1, 1}}), AtPoint({0, 0.9f}), true},
        {"circle: offset turns with the object", Circle(0.5f, {{}, {0, 0, 90}}, {1, 0}), AtPoint({0, 1.4f}), true},
        {"circle: offset turned away from x", Circle(0.5f, {{}, {0, 0, 90}}, {1, 0}), AtPoint({1, 0}), false},
        {"circle against circle: touching", Circle(0.5f), InCircle({1, 0}, 0.5f), true},
        {"circle against circle: apart", Circle(0.5f), InCircle({1.01f, 0}, 0.5f), false},
        {"circle against box collider", Circle(0.5f), Against(Box({1, 1}, {{0.8f, 0.8f, 0}})), true},  // corner 0.42 away
        {"circle against box collider: apart", Circle(0.5f), Against(Box({1, 1}, {{1, 1, 0}})), false},  // corner 0.707 away

        {"triangle: point inside", Poly({{0, 0}, {2, 0}, {0, 2}}), AtPoint({0.5f, 0.5f}), true},
        {"triangle: point on the long edge", Poly({{0, 0}, {2, 0}, {0, 2}}), AtPoint({1, 1}), true},
        {"triangle: point past the long edge", Poly({{0, 0}, {2, 0}, {0, 2}}), AtPoint({1.01f, 1.01f}), false},
        {"triangle wound clockwise", Poly({{0, 2}, {2, 0}, {0, 0}}), AtPoint({0.5f, 0.5f}), true},
        {"triangle: circle touching its left edge", Poly({{0, 0}, {2, 0}, {0, 2}}), InCircle({-0.5f, 1}, 0.5f), true},
        {"triangle: circle short of its left edge", Poly({{0, 0}, {2, 0}, {0, 2}}), InCircle({-0.5f, 1}, 0.49f), false},
        {"triangle moved and scaled", Poly({{0, 0}, {2, 0}, {0, 2}}, {{1, 1, 0}, {}, {2, 2, 1}}), AtPoint({4.5f, 1.2f}), true},
        // A regular decagon of radius 1: corners at 1, edge middles at cos 18 = 0.951. More points than
        // one Box2D polygon holds, so the test crosses the pieces it is split into.
        {"decagon: near a corner", Poly(RegularPolygon(10, 1)), AtPoint({0.97f, 0}), true},
        {"decagon: inside an edge middle", Poly(RegularPolygon(10, 1)), AtPoint({0, 0.94f}), true},
        {"decagon: outside an edge middle", Poly(RegularPolygon(10, 1)), AtPoint({0, 0.96f}), false},
        {"decagon: on the far side", Poly(RegularPolygon(10, 1)), AtPoint({-0.94f, -0.1f}), true},
        {"decagon against box", Poly(RegularPolygon(10, 1)), Against(Box({1, 1}, {{-1.45f, 0, 0}})), true},
        {"decagon against box: apart", Poly(RegularPolygon(10, 1)), Against(Box({1, 1}, {{-1.55f, 0, 0}})), false},
    };
    return cases;
}

TEST(OverlapTable, MatchesHandComputedAnswers) {
    for (const Case& tc : Cases()) {
        SCOPED_TRACE(tc.name);
        World w;
        PhysicsWorld& physics = PhysicsWorld::Of(w);
        Collider* target = Build(w, tc.target, "Target");
        // Stops here if the target was refused; otherwise the rows that expect no hit would pass
        // for the wrong reason.
        ASSERT_TRUE(target->InTree());
        std::vector<Collider*> found;
        switch (tc.probe.kind) {
            case Probe::Point:
                physics.OverlapPoint(tc.probe.at, found);
                // The collider's own point test must agree with the world query, so a point row
                // checks both paths.
                EXPECT_EQ(target->OverlapPoint(tc.probe.at), tc.hit);
                break;
            case Probe::Circle: physics.OverlapCircle(tc.probe.at, tc.probe.radius, found); break;
            case Probe::Shape: {
                // Built only for this kind of probe, so in the other rows the target is the only
                // collider in the world.
                Collider* other = Build(w, *tc.probe.shape, "Probe");
                physics.OverlapCollider(*other, found);
                std::vector<Collider*> back;
                // Asks the other way round. A collider leaves itself out, so the only possible
                // result is the probe: one or none.
                physics.OverlapCollider(*target, back);  // overlapping is symmetric
                EXPECT_EQ(back.size(), tc.hit ? 1u : 0u);
                break;
            }
        }
        // Compares the whole list, so a result that held the probe itself or the target twice
        // would fail too.
        EXPECT_EQ(found, tc.hit ? std::vector<Collider*>{target} : std::vector<Collider*>{});
    }
}

TEST(OverlapTable, BoundsAreTheWorldBoxOfTheShape) {
    World w;
    // Turned 90 at (5, 0): x 4.5..5.5, y -1..1; z follows the object.
    Collider* turned = Build(w, Box({2, 1}, {{5, 0, 3}, {0, 0, 90}}), "Turned");
    rt::Bounds b = turned->Bounds();
    ASSERT_FALSE(b.empty);
    // The shape is flat: min and max share the node's z of 3 instead of enclosing any depth.
    EXPECT_TRUE(NearlyEqual(b.min, {4.5f, -1, 3}));
    EXPECT_TRUE(NearlyEqual(b.max, {5.5f, 1, 3}));
    // The point has z 0 while the box lies at z 3, so it passes only because z is left out of the
    // test.
    EXPECT_TRUE(b.ContainsXY({5.5f, 1, 0}));  // the box test counts edges
    // The larger scale wins: radius 0.5 * 2 = 1 around (1, 1) gives 0 to 2 on both axes, a round
    // shape and not an ellipse.
    Collider* circle = Build(w, Circle(0.5f, {{1, 1, 0}, {}, {2, 1, 1}}), "Circle");
    b = circle->Bounds();
    EXPECT_TRUE(NearlyEqual(b.min, {0, 0, 0}));
    EXPECT_TRUE(NearlyEqual(b.max, {2, 2, 0}));
}

using QueryTest = PhysicsTest;

// All three shapes cover the origin, so only the order is in question. Callers may rely on it:
// results follow the registration number, not the tree's layout.
TEST_F(QueryTest, OverlapResultsComeInRegistrationOrder) {
    // Registered C, A, B (not in name order, and spread so the tree does not keep that order).
    AddBox("C", {4, 4}, {{1, 0, 0}});
    AddBox("A", {4, 4}, {{-1, 0, 0}});
    AddCircle("B", 2, {{0, 1, 0}});
    EXPECT_EQ(Names(AtPoint({0, 0})), (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_EQ(Names(InCircle({0, 0}, 0.1f)), (std::vector<std::string>{"C", "A", "B"}));
}

// The number is given once and survives leaving the tree. If enabling handed out a new one, A
// would move behind B and the order of results would depend on past toggling.
TEST_F(QueryTest, RegistrationNumberIsKeptAcrossDisableAndEnable) {
    auto* a = AddBox("A", {1, 1});
    auto* b = AddBox("B", {1, 1});
    uint64_t first = a->RegistrationNumber();
    a->SetEnabled(false);
    a->SetEnabled(true);
    EXPECT_EQ(a->RegistrationNumber(), first);
    EXPECT_LT(a->RegistrationNumber(), b->RegistrationNumber());
    EXPECT_EQ(Names(AtPoint({0, 0})), (std::vector<std::string>{"A", "B"}));
}

TEST_F(QueryTest, DisabledInactiveAndDestroyedCollidersAreNeverFound) {
    auto* disabled = AddBox("Disabled", {1, 1});
    auto* inactive = AddBox("Inactive", {1, 1});
    // The child itself stays active; only its parent is switched off, so the check has to follow
    // the whole chain of parents.
    auto* child = AddBox("InactiveParentChild", {1, 1}, {}, {}, MakeNode("Parent"));
    auto* destroyed = AddBox("Destroyed", {1, 1});
    AddBox("Kept", {1, 1});
    disabled->SetEnabled(false);
    inactive->GetNode().SetActive(false);
    child->GetNode().Parent()->SetActive(false);
    // The pointer may still be used until the next frame carries out the destruction, which is why
    // the loop below runs before world.Frame.
    world.Destroy(&destroyed->GetNode());  // deferred, but gone for queries at once
    EXPECT_EQ(Names(AtPoint({0, 0})), (std::vector<std::string>{"Kept"}));
    EXPECT_EQ(Names(InCircle({0, 0}, 1)), (std::vector<std::string>{"Kept"}));
    // The casts are needed because a braced list in a range-for must have elements of one type,
    // and these pointers include separate ways of being out of use.
    for (Collider* c : {static_cast<Collider*>(disabled), static_cast<Collider*>(inactive), static_cast<Collider*>(child),
                        static_cast<Collider*>(destroyed)}) {
        EXPECT_TRUE(c->Bounds().empty) << c->GetNode().Name();
        EXPECT_FALSE(c->OverlapPoint({0, 0})) << c->GetNode().Name();
    }
    // Back on: found again, in its old place.
    inactive->GetNode().SetActive(true);
    EXPECT_EQ(Names(AtPoint({0, 0})), (std::vector<std::string>{"Inactive", "Kept"}));
    world.Frame(0.02);
    // Of the five boxes, the disabled one, the child of the inactive parent and the destroyed one
    // do not count, which leaves Inactive and Kept.
    EXPECT_EQ(physics.RegisteredCount(), 2u);
}

TEST_F(QueryTest, LayerMaskAndTriggerSwitchFilter) {
    const int props = Layers::Index("Props");
    auto* onDefault = AddBox("OnDefault", {1, 1});
    auto* onProps = AddBox("OnProps", {1, 1});
    auto* ignored = AddBox("IgnoreRaycast", {1, 1});
    auto* trigger = AddBox("Trigger", {1, 1});
    onProps->GetNode().SetLayer(props);
    ignored->GetNode().SetLayer(Layers::Find("Ignore Raycast"));
    trigger->SetTrigger(true);
    (void)onDefault;
    // The default filter leaves out the Ignore Raycast layer but keeps triggers.
    EXPECT_EQ(Names(InCircle({0, 0}, 0.1f)), (std::vector<std::string>{"OnDefault", "OnProps", "Trigger"}));
    // A mask replaces the default set of layers, so only what is named in it is found.
    EXPECT_EQ(Names(InCircle({0, 0}, 0.1f, {Layers::Mask({"Props"})})), (std::vector<std::string>{"OnProps"}));
    // The second filter value switches triggers off. The trigger box was put on no other layer, so
    // this value and not the mask keeps it out.
    EXPECT_EQ(Names(InCircle({0, 0}, 0.1f, {Layers::Mask({"Default"}), false})), (std::vector<std::string>{"OnDefault"}));
    // Everything() is the way to reach Ignore Raycast colliders with a point query.
    EXPECT_EQ(Names(AtPoint({0, 0}, QueryFilter::Everything())),
              (std::vector<std::string>{"OnDefault", "OnProps", "IgnoreRaycast", "Trigger"}));
    // The layer is read from the object when asked, so a change of layer shows at once.
    onProps->GetNode().SetLayer(0);
    EXPECT_TRUE(InCircle({0, 0}, 0.1f, {Layers::Mask({"Props"})}).empty());
}

// Unlike the point and circle queries, this one finds the Ignore Raycast box without being given a
// filter. Code that swaps one query for another must allow for that difference.
TEST_F(QueryTest, OverlapColliderLeavesItselfOutAndFiltersNothingByDefault) {
    auto* self = AddBox("Self", {2, 2});
    auto* ignored = AddBox("IgnoreRaycast", {1, 1});
    ignored->GetNode().SetLayer(Layers::Find("Ignore Raycast"));
    // Spans x 0 to 1, inside Self's -1 to 1, so it must be found although it is a trigger.
    AddCircle("Trigger", 0.5f, {{0.5f, 0, 0}})->SetTrigger(true);
    AddBox("Far", {1, 1}, {{10, 0, 0}});
    std::vector<Collider*> out;
    EXPECT_EQ(physics.OverlapCollider(*self, out), 2);
    EXPECT_EQ(Names(out), (std::vector<std::string>{"IgnoreRaycast", "Trigger"}));
    self->SetEnabled(false);
    EXPECT_EQ(physics.OverlapCollider(*self, out), 0);  // a collider out of the tree finds nothing
}

TEST_F(QueryTest, SpanBufferGetsTheFirstResultsAndTheFullCount) {
    for (const char* n : {"A", "B", "C", "D"}) AddBox(n, {1, 1});
    Collider* buf[2] = {nullptr, nullptr};
    // The return value is the number of hits, not the number written: 4 found, 2 stored. A caller
    // must read no further than the smaller of the count and the buffer's size.
    EXPECT_EQ(physics.OverlapCircle({0, 0}, 0.1f, buf), 4);
    EXPECT_EQ(buf[0]->GetNode().Name(), "A");
    EXPECT_EQ(buf[1]->GetNode().Name(), "B");
    EXPECT_EQ(physics.OverlapPoint({5, 5}, buf), 0);
}

TEST_F(QueryTest, VectorBufferKeepsItsStorageWhenLargeEnough) {
    for (const char* n : {"A", "B", "C"}) AddBox(n, {1, 1});
    std::vector<Collider*> out;
    out.reserve(16);
    // Taken after reserve, so an unchanged pointer later proves that filling in three results did
    // not allocate new storage.
    const Collider* const* storage = out.data();
    EXPECT_EQ(physics.OverlapCircle({0, 0}, 0.1f, out), 3);
    EXPECT_EQ(out.size(), 3u);
    EXPECT_EQ(out.data(), storage);
    // A miss empties the vector, so results of an earlier query cannot be mistaken for new ones
    // when a buffer is reused.
    EXPECT_EQ(physics.OverlapCircle({9, 9}, 0.1f, out), 0);
    EXPECT_TRUE(out.empty());
}

// No frame is run in this test: a query has to bring moved shapes up to date itself, or game code
// that moves an object and asks straight away would get the old place.
TEST_F(QueryTest, QueriesSeeTheCurrentPoseWithoutAFrame) {
    auto* box = AddBox("Box", {1, 1});
    Node* parent = MakeNode("Parent");
    auto* child = AddBox("Child", {1, 1}, {}, {}, parent);
    box->GetNode().SetPosition({3, 0, 0});
    EXPECT_EQ(Names(AtPoint({3, 0})), (std::vector<std::string>{"Box"}));
    EXPECT_TRUE(AtPoint({0, 0}).size() == 1);  // only the child is left at the origin
    parent->SetLocalPosition({0, 5, 0});        // moving a parent moves its children's shapes
    EXPECT_EQ(Names(AtPoint({0, 5})), (std::vector<std::string>{"Child"}));
    EXPECT_TRUE(AtPoint({0, 0}).empty());
    // The parent at (0, 5) with scale 4 makes the child's unit box 4 wide and high: x -2 to 2, y 3
    // to 7. That puts (1.9, 6.9) inside and the upper corner at (2, 7).
    parent->SetLocalScale({4, 4, 1});
    EXPECT_TRUE(child->OverlapPoint({1.9f, 6.9f}));
    EXPECT_TRUE(NearlyEqual(child->Bounds().max, {2, 7, 0}));
    // Setters re-fit the shape at once.
    box->SetSize({4, 1});
    // Width 4 around x 3 spans 1 to 5, so 4.9 is a hit only with the new size.
    EXPECT_EQ(Names(AtPoint({4.9f, 0})), (std::vector<std::string>{"Box"}));
}

// A size of 0 is bad data and logs an error, but a scale of 0 or an edge-on turn is a pose that
// objects pass through. Logging it would fill the log during ordinary animation.
TEST_F(QueryTest, ShapesFlattenedToALineAreLeftOutQuietly) {
    LogCapture log;
    auto* box = AddBox("Box", {1, 1}, {{}, {}, {0, 1, 1}});
    EXPECT_FALSE(box->InTree());
    EXPECT_TRUE(AtPoint({0, 0}).empty());
    box->GetNode().SetLocalScale({1, 1, 1});  // a tween scaling up from zero
    EXPECT_EQ(Names(AtPoint({0, 0})), (std::vector<std::string>{"Box"}));
    // Turning about y narrows the width by the cosine of the angle, and at 90 degrees nothing is
    // left of it.
    box->GetNode().SetLocalEuler({0, 90, 0});  // edge-on to the camera
    EXPECT_TRUE(AtPoint({0, 0}).empty());
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace rt::testing
