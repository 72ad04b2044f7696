// Bad shapes and poses are refused with one clear error and never reach the tree; the kinds are
// registered for scene data; copies register on their own; the world's transform epoch.
#include <cmath>
#include <functional>

#include "runtime/core/log.hpp"
#include "runtime/physics/physics_registration.hpp"
#include "runtime/scene/registry.hpp"
#include "physics_fixture.hpp"

namespace rt::testing {
namespace {

using ColliderTest = PhysicsTest;

struct BadShape {
    const char* name;
    std::function<Collider*(Node&)> make;  // adds the collider with its bad fields, before it wakes
    // The full log line. The part after the first ": " must also be what Problem() returns.
    const char* error;
};

// Turns a function that spoils a collider of kind C into the maker a table row needs, so the rows
// can differ in kind and still share one type.
template <class C>
std::function<Collider*(Node&)> Make(std::function<void(C&)> set) {
    // set is captured by copy because the parameter is gone when Make returns, while the table
    // calls the maker later.
    return [set](Node& n) {
        auto* c = n.AddComponent<C>();
        set(*c);
        return c;
    };
}

// A refused collider must show it everywhere: one log line, not in the tree, empty bounds, and
// unseen by overlap and ray queries. An error text that changes in the code must change in this
// table too.
TEST_F(ColliderTest, BadShapesAreRefusedWithOneErrorAndNeverReachTheTree) {
    const std::vector<BadShape> cases = {
        {"negative box", Make<BoxCollider>([](BoxCollider& c) { c.SetSize({-1, 2}); }),
         "BoxCollider on 'Bad': size (-1, 2) is not positive"},
        {"flat box", Make<BoxCollider>([](BoxCollider& c) { c.SetSize({0, 1}); }),
         "BoxCollider on 'Bad': size (0, 1) is not positive"},
        {"box offset not a number", Make<BoxCollider>([](BoxCollider& c) { c.SetOffset({NAN, 0}); }),
         "BoxCollider on 'Bad': offset (nan, 0) is not a number"},
        {"negative radius", Make<CircleCollider>([](CircleCollider& c) { c.SetRadius(-0.5f); }),
         "CircleCollider on 'Bad': radius -0.5 is not positive"},
        {"radius not a number", Make<CircleCollider>([](CircleCollider& c) { c.SetRadius(NAN); }),
         "CircleCollider on 'Bad': radius nan is not a number"},
        {"two points", Make<PolygonCollider>([](PolygonCollider& c) { c.SetPoints({{0, 0}, {1, 0}}); }),
         "PolygonCollider on 'Bad': polygon has 2 points; it needs at least 3"},
        {"no points", Make<PolygonCollider>([](PolygonCollider& c) { c.SetPoints({}); }),
         "PolygonCollider on 'Bad': polygon has 0 points; it needs at least 3"},
        {"dented", Make<PolygonCollider>([](PolygonCollider& c) { c.SetPoints({{-1, -1}, {1, -1}, {0, 0}, {1, 1}, {-1, 1}}); }),
         "PolygonCollider on 'Bad': polygon is not convex"},
        // Every turn of a star goes the same way; it is still no convex polygon.
        {"star", Make<PolygonCollider>([](PolygonCollider& c) {
             // Steps of 0.8 pi are 144 degrees, so the corners lie at 0, 144, 288, 72 and 216
             // degrees. The outline goes round twice, turning 720 degrees in all, where a convex
             // one turns 360; checking the sign of the turns alone would accept it.
             std::vector<Vec2> pts;
             for (int i = 0; i < 5; ++i) pts.push_back({std::cos(kPi * 0.8f * i), std::sin(kPi * 0.8f * i)});
             c.SetPoints(pts);
         }),
         "PolygonCollider on 'Bad': polygon is not convex"},
        {"collinear", Make<PolygonCollider>([](PolygonCollider& c) { c.SetPoints({{0, 0}, {1, 0}, {2, 0}}); }),
         "PolygonCollider on 'Bad': polygon has no area"},
        {"repeated point", Make<PolygonCollider>([](PolygonCollider& c) { c.SetPoints({{0, 0}, {1, 0}, {1, 0}, {0, 1}}); }),
         "PolygonCollider on 'Bad': points 1 and 2 coincide"},
        {"point not a number", Make<PolygonCollider>([](PolygonCollider& c) { c.SetPoints({{0, 0}, {NAN, 0}, {0, 1}}); }),
         "PolygonCollider on 'Bad': point 1 (nan, 0) is not a number"},
    };
    for (const BadShape& tc : cases) {
        SCOPED_TRACE(tc.name);
        World w;
        PhysicsWorld& p = PhysicsWorld::Of(w);
        // A good box at the origin, so the queries below must find exactly one collider. Without
        // it an empty result could also mean that the query itself is broken.
        Node* control = w.CreateNode("Control");
        control->AddComponent<BoxCollider>();
        Node* bad = w.CreateNode("Bad");
        LogCapture log;
        // With waking held back, the bad field is in place before the collider first wakes, so the
        // message comes from waking and not from a later change.
        w.SuspendWaking();
        Collider* c = tc.make(*bad);
        // Problem() can be asked before the collider wakes. The + 2 skips the colon and the space,
        // leaving for example "size (-1, 2) is not positive".
        EXPECT_EQ(c->Problem(), std::string(tc.error).substr(std::string(tc.error).find(": ") + 2));
        w.ResumeWaking();
        EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{tc.error});
        EXPECT_FALSE(c->InTree());
        EXPECT_TRUE(c->Bounds().empty);
        std::vector<Collider*> found;
        p.OverlapCircle({0, 0}, 2, found);
        EXPECT_EQ(found, std::vector<Collider*>{control->GetComponent<Collider>()});
        std::vector<RayHit> hits;
        // The ray drops from (0, 5) through the origin, where both nodes stand; the count of 1 is
        // the control box alone.
        EXPECT_EQ(p.Raycast({0, 5}, {0, -1}, hits), 1);
        // Switching it off and on does not repeat the message.
        c->SetEnabled(false);
        c->SetEnabled(true);
        EXPECT_EQ(log.Lines().size(), 1u);
    }
}

TEST_F(ColliderTest, AFixedShapeJoinsTheTree) {
    LogCapture log;
    auto* box = AddBox("Box", {-1, 1});
    // The bad size is reported while the box is being added. An assert, because the rest of the
    // test builds on that first refusal.
    ASSERT_EQ(log.Lines().size(), 1u);
    // The setter checks the shape again and puts it in the tree at once, with no frame in between.
    // A 1x1 box reaches 0.5 from its centre, so (0.4, 0.4) is inside.
    box->SetSize({1, 1});
    EXPECT_TRUE(box->InTree());
    EXPECT_EQ(Names(AtPoint({0.4f, 0.4f})), (std::vector<std::string>{"Box"}));
    box->SetSize({1, -3});  // breaking it again logs again and takes it out
    EXPECT_TRUE(AtPoint({0, 0}).empty());
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"BoxCollider on 'Box': size (-1, 1) is not positive",
                                        "BoxCollider on 'Box': size (1, -3) is not positive"}));
}

TEST_F(ColliderTest, APositionThatIsNotANumberIsLoggedOnceAndLeftOutUntilMended) {
    auto* lost = AddBox("Lost", {1, 1});
    AddBox("Other", {1, 1});
    LogCapture log;
    // The shape is good and already in the tree; only the pose goes bad. That must take the box
    // out without disturbing the other one at the same place.
    lost->GetNode().SetPosition({NAN, 0, 0});
    EXPECT_EQ(Names(InCircle({0, 0}, 0.1f)), (std::vector<std::string>{"Other"}));
    EXPECT_TRUE(lost->Bounds().empty);
    // Another frame and another query meet the same bad pose; the exact log comparison below would
    // fail if either reported it again.
    world.Frame(0.02);
    EXPECT_EQ(Names(InCircle({0, 0}, 0.1f)), (std::vector<std::string>{"Other"}));
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "BoxCollider on 'Lost': world transform is not a number (position (nan, 0, 0)); left out of "
                  "collision until it is"}));
    lost->GetNode().SetPosition({0, 0, 0});
    // Back in the tree without a new error, and listed before Other again, because it was
    // registered first.
    EXPECT_EQ(Names(InCircle({0, 0}, 0.1f)), (std::vector<std::string>{"Lost", "Other"}));
}

// The box lies at the origin, so a query that went ahead regardless might find it. By the message
// a radius of 0 is allowed; only negative and non-number values are refused.
TEST_F(ColliderTest, BadQueriesAreLoggedAndFindNothing) {
    AddBox("Box", {1, 1});
    LogCapture log;
    EXPECT_TRUE(InCircle({0, 0}, -1).empty());
    EXPECT_TRUE(InCircle({0, NAN}, 1).empty());
    EXPECT_TRUE(AtPoint({INFINITY, 0}).empty());
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "OverlapCircle: refused the circle at (0, 0) with radius -1 (the centre must be a number and the "
                  "radius 0 or more)",
                  "OverlapCircle: refused the circle at (0, nan) with radius 1 (the centre must be a number and the "
                  "radius 0 or more)",
                  "OverlapPoint: refused the point (inf, 0) (not a number)"}));
}

TEST_F(ColliderTest, KindsAreRegisteredWithTheirSceneFields) {
    RegisterPhysicsComponents();
    ComponentRegistry& reg = ComponentRegistry::Instance();
    // An unknown kind gives an empty list, so a kind that was not registered fails as a readable
    // mismatch instead of a null pointer. Names are compared in order, with isTrigger last for the
    // three kinds.
    auto fieldNames = [&](const char* kind) {
        std::vector<std::string> out;
        const KindInfo* k = reg.Find(kind);
        if (!k) return out;
        for (const FieldInfo* f : reg.AllFields(*k)) out.push_back(f->name);
        return out;
    };
    EXPECT_EQ(fieldNames("BoxCollider"), (std::vector<std::string>{"offset", "size", "isTrigger"}));
    EXPECT_EQ(fieldNames("CircleCollider"), (std::vector<std::string>{"offset", "radius", "isTrigger"}));
    EXPECT_EQ(fieldNames("PolygonCollider"), (std::vector<std::string>{"points", "isTrigger"}));

    // As the loader does it: make the kind, write its fields, then let it wake.
    const KindInfo* box = reg.Find("BoxCollider");
    Node* n = world.CreateNode("Loaded");
    // The fields are written below through raw pointers, past the setters that would re-fit the
    // shape, so this has to happen before the collider wakes and builds it.
    world.SuspendWaking();
    Component* c = n->AddComponent(box->create());
    *reg.FindField(*box, "size")->Get<Vec2>(*c) = {4, 1};
    *reg.FindField(*box, "isTrigger")->Get<bool>(*c) = true;
    world.ResumeWaking();
    auto* loaded = dynamic_cast<BoxCollider*>(c);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->IsTrigger());
    // Width 4 reaches from -2 to 2, so a hit at 1.9 shows that the written size was used. The
    // filter's false leaves triggers out, which proves the same for isTrigger.
    EXPECT_EQ(Names(AtPoint({1.9f, 0})), (std::vector<std::string>{"Loaded"}));
    EXPECT_TRUE(AtPoint({1.9f, 0}, {kAllLayers, false}).empty());
}

TEST_F(ColliderTest, ACopyRegistersOnItsOwnWithTheSameFields) {
    auto* original = AddBox("Crate", {2, 1});
    original->SetTrigger(true);
    Node* copyNode = world.Instantiate(original->GetNode());
    auto* copy = copyNode->GetComponent<BoxCollider>();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->InTree());
    EXPECT_TRUE(copy->IsTrigger());
    EXPECT_EQ(copy->Size(), (Vec2{2, 1}));
    // The copy registers as a collider of its own, after the original, and so comes second in
    // results.
    EXPECT_GT(copy->RegistrationNumber(), original->RegistrationNumber());
    EXPECT_EQ(AtPoint({0.9f, 0}), (std::vector<Collider*>{original, copy}));
    original->SetEnabled(false);  // the copy does not share the original's place in the tree
    EXPECT_EQ(AtPoint({0.9f, 0}), (std::vector<Collider*>{copy}));
    // Moved to 5, the copy spans x 4 to 6, so 5.9 is inside. A shape still tied to the original's
    // pose would not be found there.
    copyNode->SetPosition({5, 0, 0});
    EXPECT_EQ(AtPoint({5.9f, 0}), (std::vector<Collider*>{copy}));
}

TEST(TransformEpoch, MovesBumpItAndReadsDoNot) {
    World w;
    Node* parent = w.CreateNode("Parent");
    Node* child = w.CreateNode("Child", parent);
    (void)child->Position();
    // Taken after a first read of the child, so that whatever that read settles is not counted
    // against the reads that follow.
    uint64_t e0 = w.TransformEpoch();
    (void)child->LocalToWorld();
    (void)parent->Rotation();
    EXPECT_EQ(w.TransformEpoch(), e0);
    // Moving a parent must count as a change even though the child's own local values stay as they
    // were; code that watches the epoch would otherwise keep stale child poses.
    parent->SetLocalPosition({1, 0, 0});  // the child moves with it
    uint64_t e1 = w.TransformEpoch();
    EXPECT_GT(e1, e0);
    uint64_t childVersion = child->WorldVersion();
    (void)child->Position();
    child->SetLocalScale({2, 2, 2});
    EXPECT_GT(w.TransformEpoch(), e1);
    // The child's own version has to rise as well as the world's epoch, so a change can be pinned
    // to one node.
    EXPECT_GT(child->WorldVersion(), childVersion);
}

}  // namespace
}  // namespace rt::testing
