// Ray casts: every hit, nearest first, ties in registration order; rays that start inside; limits,
// filters and bad rays.
#include <cmath>

#include "runtime/core/log.hpp"
#include "physics_fixture.hpp"

namespace rt::testing {
namespace {

using RaycastTest = PhysicsTest;

// Returns the hits by value so a test can cast and check in one expression. The defaults give an
// unlimited ray with the default filter.
std::vector<RayHit> Cast(PhysicsWorld& p, Vec2 origin, Vec2 dir, float maxDistance = PhysicsWorld::kUnlimited,
                         const QueryFilter& f = {}) {
    std::vector<RayHit> hits;
    p.Raycast(origin, dir, hits, maxDistance, f);
    return hits;
}

TEST_F(RaycastTest, DownwardRayReturnsEveryFloorNearestFirst) {
    // Floor lines 0.2 thick, registered far to near; their tops are at -4.9, -0.9 and -2.9.
    AddBox("Far", {4, 0.2f}, {{0, -5, 0}});
    AddBox("Near", {4, 0.2f}, {{0, -1, 0}});
    AddBox("Middle", {4, 0.2f}, {{0, -3, 0}});
    // Spans x from 4.5 to 5.5, so the ray down x = 0 misses it.
    AddBox("Aside", {1, 1}, {{5, -2, 0}});
    auto hits = Cast(physics, {0, 0}, {0, -3});  // the length of the direction does not matter
    ASSERT_EQ(HitNames(hits), (std::vector<std::string>{"Near", "Middle", "Far"}));
    // Distances are in world units, not multiples of the direction passed in: with (0, -3), the
    // latter would give 0.3 here.
    EXPECT_NEAR(hits[0].distance, 0.9f, 1e-5f);
    EXPECT_NEAR(hits[1].distance, 2.9f, 1e-5f);
    EXPECT_NEAR(hits[2].distance, 4.9f, 1e-5f);
    EXPECT_NEAR(hits[1].point.x, 0, 1e-5f);
    EXPECT_NEAR(hits[1].point.y, -2.9f, 1e-5f);
}

TEST_F(RaycastTest, EqualDistancesKeepRegistrationOrder) {
    // Different widths and centres, the same top edge at y = -1.5.
    AddBox("Second", {1, 1}, {{-0.3f, -2, 0}});
    // Covers x from -0.5 to 5.5 and Second covers -0.8 to 0.2, so the ray at x = 0.1 meets both
    // top edges. Above lies behind the origin and must not appear.
    AddBox("Wide", {6, 1}, {{2.5f, -2, 0}});
    AddCircle("Above", 0.5f, {{0, 3, 0}});
    auto hits = Cast(physics, {0.1f, 0.37f}, {0, -1});
    ASSERT_EQ(HitNames(hits), (std::vector<std::string>{"Second", "Wide"}));
    // Compared exactly on purpose. If rounding made the two distances differ in the last bit,
    // sorting by distance would decide the order and the tie rule would not be tested.
    EXPECT_EQ(hits[0].distance, hits[1].distance);
}

TEST_F(RaycastTest, StartingInsideHitsAtDistanceZero) {
    AddBox("Below", {2, 1}, {{0, -4, 0}});
    // Registered after Below yet expected first: its distance of 0 sorts ahead of Below's 4 (from
    // y = 0.5 to the top at -3.5).
    AddBox("Around", {2, 2});
    auto hits = Cast(physics, {0.5f, 0.5f}, {0, -1});
    ASSERT_EQ(HitNames(hits), (std::vector<std::string>{"Around", "Below"}));
    EXPECT_EQ(hits[0].distance, 0);
    // The hit point is the ray's origin itself, not a point on the outline.
    EXPECT_EQ(hits[0].point, (Vec2{0.5f, 0.5f}));
    // Starting on an edge counts as inside too.
    hits = Cast(physics, {1, 0}, {1, 0});
    ASSERT_EQ(HitNames(hits), (std::vector<std::string>{"Around"}));
    // The ray starts on the right edge and points away from the box, and still reports it.
    EXPECT_EQ(hits[0].distance, 0);
}

TEST_F(RaycastTest, HitsOnTurnedRoundAndManySidedShapes) {
    AddCircle("Circle", 1, {{0, -5, 0}});
    AddBox("Diamond", {2, 2}, {{0, 5, 0}, {0, 0, 45}});  // lowest tip at 5 - sqrt(2)
    std::vector<Vec2> decagon;
    // Corners lie 36 degrees apart on a unit circle, counter-clockwise from angle 0; i = 4 and i =
    // 5 give the edge used below.
    for (int i = 0; i < 10; ++i) decagon.push_back({std::cos(kPi * i / 5), std::sin(kPi * i / 5)});
    AddPolygon("Decagon", decagon, {{10, 0, 0}});
    auto down = Cast(physics, {0, 0}, {0, -1});
    ASSERT_EQ(HitNames(down), (std::vector<std::string>{"Circle"}));
    EXPECT_NEAR(down[0].distance, 4, 1e-5f);
    auto up = Cast(physics, {0, 0}, {0, 1});
    ASSERT_EQ(HitNames(up), (std::vector<std::string>{"Diamond"}));
    EXPECT_NEAR(up[0].distance, 5 - std::sqrt(2.0f), 1e-4f);
    auto right = Cast(physics, {0, 0.5f}, {2, 0});  // enters the decagon on an edge left of its centre
    ASSERT_EQ(HitNames(right), (std::vector<std::string>{"Decagon"}));
    // The edge between the corners at 144 and 180 degrees, crossed at y = 0.5.
    Vec2 p{std::cos(kPi * 0.8f), std::sin(kPi * 0.8f)}, q{-1, 0};
    // Fraction of the way from p to q at which the edge reaches y = 0.5. With p about (-0.809,
    // 0.588) it is about 0.149, so x is about -0.838 from the centre and the expected distance
    // about 9.162.
    float t = (0.5f - p.y) / (q.y - p.y);
    EXPECT_NEAR(right[0].distance, 10 + p.x + t * (q.x - p.x), 1e-4f);
    AddBox("Square", {2, 2}, {{3, 3, 0}});
    auto diagonal = Cast(physics, {0, 0}, {1, 1});  // distances are along the ray: the corner (2, 2)
    ASSERT_EQ(HitNames(diagonal), (std::vector<std::string>{"Square"}));
    // About 2.83. A result of 2 would mean that the direction (1, 1) had been used without being
    // normalised.
    EXPECT_NEAR(diagonal[0].distance, 2 * std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(diagonal[0].point.x, 2, 1e-4f);
}

TEST_F(RaycastTest, MaxDistanceCutsTheRayAndUnlimitedReachesFar) {
    AddBox("Near", {1, 1}, {{0, 2, 0}});
    AddBox("VeryFar", {1, 1}, {{0, 5000, 0}});
    // Near's lower edge is at y = 1.5, so a limit of 1.4 falls short, while a limit of exactly 1.5
    // still counts as a hit.
    EXPECT_EQ(HitNames(Cast(physics, {0, 0}, {0, 1}, 1.4f)), (std::vector<std::string>{}));
    EXPECT_EQ(HitNames(Cast(physics, {0, 0}, {0, 1}, 1.5f)), (std::vector<std::string>{"Near"}));
    auto all = Cast(physics, {0, 0}, {0, 1});
    ASSERT_EQ(HitNames(all), (std::vector<std::string>{"Near", "VeryFar"}));
    // The tolerance is wider here because neighbouring floats near 5000 are about 0.0005 apart,
    // too coarse for the 1e-5 used at short range.
    EXPECT_NEAR(all[1].distance, 4999.5f, 1e-2f);
    // From far outside everything, unlimited still means unlimited.
    EXPECT_EQ(HitNames(Cast(physics, {0, -20000}, {0, 1})), (std::vector<std::string>{"Near", "VeryFar"}));
    // A limit of 0 is a valid ray that finds only colliders containing its origin: y = 0.7 is
    // outside Near (1.5 to 2.5), y = 1.7 is inside.
    EXPECT_EQ(HitNames(Cast(physics, {0, 0.7f}, {0, 1}, 0)), (std::vector<std::string>{}));
    EXPECT_EQ(HitNames(Cast(physics, {0, 1.7f}, {0, 1}, 0)), (std::vector<std::string>{"Near"}));
}

TEST_F(RaycastTest, FiltersAndSpanBuffer) {
    AddBox("Solid", {1, 1}, {{0, -2, 0}});
    AddBox("Trigger", {1, 1}, {{0, -4, 0}})->SetTrigger(true);
    AddBox("Ignored", {1, 1}, {{0, -6, 0}})->GetNode().SetLayer(Layers::Find("Ignore Raycast"));
    EXPECT_EQ(HitNames(Cast(physics, {0, 0}, {0, -1})), (std::vector<std::string>{"Solid", "Trigger"}));
    // This filter admits every layer but leaves triggers out, so Ignored appears and Trigger goes,
    // the reverse of the default filter's result above.
    EXPECT_EQ(HitNames(Cast(physics, {0, 0}, {0, -1}, PhysicsWorld::kUnlimited, {kAllLayers, false})),
              (std::vector<std::string>{"Solid", "Ignored"}));
    RayHit one[1];
    // The return value counts all the hits, even those that do not fit: 3 are found, and the one
    // slot holds the nearest. A caller must not use it unchecked as the number of filled entries.
    EXPECT_EQ(physics.Raycast({0, 0}, {0, -1}, one, PhysicsWorld::kUnlimited, QueryFilter::Everything()), 3);
    EXPECT_EQ(one[0].collider->GetNode().Name(), "Solid");
}

TEST_F(RaycastTest, BadRaysAreLoggedAndFindNothing) {
    // Covers the origin, so the zero-length and negative-distance casts would hit it at distance 0
    // if they were not refused.
    AddBox("Box", {1, 1});
    LogCapture log;
    EXPECT_TRUE(Cast(physics, {0, 0}, {0, 0}).empty());
    EXPECT_TRUE(Cast(physics, {NAN, 0}, {0, 1}).empty());
    // Below zero is refused, unlike a limit of exactly 0.
    EXPECT_TRUE(Cast(physics, {0, 0}, {0, 1}, -1).empty());
    // One message per refused cast, in call order. The unlimited default prints as inf.
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "Raycast: refused the ray from (0, 0) along (0, 0) up to inf (it needs a finite origin, a direction "
                  "of non-zero length and a distance of 0 or more)",
                  "Raycast: refused the ray from (nan, 0) along (0, 1) up to inf (it needs a finite origin, a "
                  "direction of non-zero length and a distance of 0 or more)",
                  "Raycast: refused the ray from (0, 0) along (0, 1) up to -1 (it needs a finite origin, a direction "
                  "of non-zero length and a distance of 0 or more)"}));
}

}  // namespace
}  // namespace rt::testing
