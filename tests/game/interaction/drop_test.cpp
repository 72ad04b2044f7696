// Drop resolution: where a released object ends up, and that the drag lock is free once it rests.
#include <gtest/gtest.h>

#include "../core/playroom.hpp"
#include "game/core/item_mover.hpp"
#include "game/interaction/interactable.hpp"
#include "game/interaction/placing_object_data.hpp"
#include "runtime/anim/animator.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"

namespace game::test {
namespace {

// Each test gets a fresh room, so occupied points and changed areas do not carry over.
class DropTest : public PlayroomTest {
  protected:
    rt::Node& Cup() { return room.cup->GetNode(); }
    rt::Node& Ball() { return room.ball->GetNode(); }
    rt::Node& Point(PlacingObjectData* area, int i) {
        return *area->arrayOfPoints[static_cast<size_t>(i)].Get();
    }
    /// A plain node sitting on a snap point, so the point counts as taken.
    rt::Node* Occupy(rt::Node& point) { return room.world.CreateNode("Occupant", &point); }
    /// The ball is not scaled while dragged, so positions read simply.
    void DragCup(rt::Vec3 to) { room.Drag(Cup().Position(), to); }
    // Tests the drag lock by its effect: a press on n must select it. The answer is read before
    // the release, which ends the selection, and the room is settled so the caller can go on from
    // an idle scene.
    bool NextPressLifts(rt::Node& n) {
        room.Press(n.Position());
        bool lifted = ItemMover::selectedItem->Get() == &n;
        room.Release();
        room.Settle();
        return lifted;
    }

    Playroom room;
};

// One row of the nearest-point test: whether P1, the closest point, is taken, and the name of the
// point that should win.
struct PointCase {
    bool secondTaken;
    const char* expected;
};

// Has no room member, since the setup depends on the parameter, which the test body reads.
class NearestPointTest : public PlayroomTest, public ::testing::WithParamInterface<PointCase> {};

TEST_P(NearestPointTest, TheNearestFreePointWins) {
    const PointCase c = GetParam();
    Playroom r([&](Playroom& p) {
        // Points 0.8, 0.3 and 0.5 away from the drop point (0, 0).
        auto* counter = p.MakeArea("Counter", {0, 0, 0}, {3, 2}, {}, p.room);
        // The points are added by hand below, so their indices follow the order of the at array.
        counter->isAutoGet = false;
        const rt::Vec3 at[] = {{-0.8f, 0, 0}, {0.3f, 0, 0}, {0, 0.5f, 0}};
        for (int i = 0; i < 3; ++i) {
            rt::Node* pt = p.world.CreateNode("Counter_P" + std::to_string(i), &counter->GetNode());
            pt->SetLocalPosition(at[i]);
            counter->arrayOfPoints.emplace_back(pt);
        }
        if (c.secondTaken) p.world.CreateNode("Occupant", counter->arrayOfPoints[1].Get());
        // The counter becomes the one area the cup can collide with, so the room's other areas
        // cannot take the drop.
        p.cup->arrayOfAreasToCollideWith = {counter->GetNode().GetComponent<rt::Collider>()};
        p.mover->isScalingEffectUse = false;
    });
    r.Drag(r.cup->GetNode().Position(), {0, 0, 0});
    EXPECT_EQ(ParentName(r.cup->GetNode()), c.expected);
}

// With P1 taken, P2 at 0.5 beats P0 at 0.8; with P1 free, its 0.3 is the shortest.
INSTANTIATE_TEST_SUITE_P(Points, NearestPointTest,
                         ::testing::Values(PointCase{true, "Counter_P2"}, PointCase{false, "Counter_P1"}));

TEST_F(DropTest, ADropWithoutADragOntoItsOwnPointStaysThere) {
    // The cup hangs on P0 but stands nearer P1: its own point scores -1 and beats every other.
    Cup().SetParent(&Point(room.tableArea, 0));
    // The points are 1 apart, so 0.9 along from P0 leaves the cup 0.1 from P1. By distance alone
    // P1 would win.
    Cup().SetLocalPosition({0.9f, 0, 0});
    // A direct call stands for a drop without a drag. The parent is right at once, while the
    // position is checked after the room has settled.
    room.cup->InteractedWith();
    EXPECT_EQ(ParentName(Cup()), "TableArea_P0");
    room.Settle();
    EXPECT_TRUE(rt::NearlyEqual(Cup().Position(), Point(room.tableArea, 0).Position()));
}

TEST_F(DropTest, AnObjectParentedElsewhereNeverTakesAnOccupiedPoint) {
    // As an item handed over from a character's hand: still the child of the hand, over the table,
    // nearest to P1, which another object holds.
    rt::Node* hand = room.world.CreateNode("Hand", room.room);
    // At x -4.1 the hand is 0.1 from P1, so a search that ignored the occupant would choose that
    // point.
    hand->SetPosition({-4.1f, -1.2f, 0});
    Cup().SetParent(hand);
    Cup().SetLocalPosition({});
    rt::Node* occupant = Occupy(Point(room.tableArea, 1));
    EXPECT_EQ(room.cup->FindNearestAvailableChildPointInArea(0), 0) << "P0, 0.9 away; P2 is 1.1 away";
    room.cup->InteractedWith();
    room.Settle();
    EXPECT_EQ(ParentName(Cup()), "TableArea_P0");
    // One child, and still the occupant, shows that the cup was not added and nothing was pushed
    // out.
    EXPECT_EQ(Point(room.tableArea, 1).ChildCount(), 1u);
    EXPECT_EQ(Point(room.tableArea, 1).Child(0), occupant);
}

// A snap point whose object was destroyed is never chosen, however far the free points are: with P0
// moved 200 units away, the gone P1 and P2 used to outscore it and the drop went to a missing point.
TEST_F(DropTest, ASnapPointThatIsGoneIsNeverChosen) {
    Point(room.tableArea, 0).SetLocalPosition({200, 0, 0});
    room.world.Destroy(&Point(room.tableArea, 1));
    room.world.Destroy(&Point(room.tableArea, 2));
    room.Frame();
    ASSERT_EQ(room.tableArea->arrayOfPoints[1].Get(), nullptr);
    Cup().SetPosition({-4, -1.25f, 0});
    EXPECT_EQ(room.cup->FindNearestAvailableChildPointInArea(0), 0);
    room.cup->InteractedWith();
    room.Settle(6);
    EXPECT_EQ(ParentName(Cup()), "TableArea_P0");
    EXPECT_FALSE(*ItemMover::stop);
}

TEST_F(DropTest, AllPointsTakenWithAFloorLineUnderTheFingerLeavesItThere) {
    for (int i = 0; i < 3; ++i) Occupy(Point(room.tableArea, i));
    room.Hold();
    room.MakeGround("TableTop", {-4, -1.35f, 0}, 3, room.table);
    room.Wake();
    room.mover->isScalingEffectUse = false;
    // The drop is 0.05 above the new line at -1.35. The cup becomes a child of the line's parent
    // and keeps its exact height instead of snapping to the line.
    DragCup({-4.2f, -1.3f, 0});
    EXPECT_EQ(ParentName(Cup()), "Table");
    EXPECT_TRUE(Near(Cup().Position().xy(), rt::Vec2{-4.2f, -1.3f}));
    // No area took the cup, so the flag stays false although the cup now hangs under the table.
    EXPECT_FALSE(room.cup->ChildOfPAO);
    EXPECT_FALSE(*ItemMover::stop);
}

TEST_F(DropTest, AllPointsTakenAndOnlyAFloorFurtherDownMeansAFall) {
    for (int i = 0; i < 3; ++i) Occupy(Point(room.tableArea, i));
    room.Press(Cup().Position());
    room.MoveTo({-4, -1.2f, 0});
    room.Release();
    // The selection outlasts the release for a while, so the loop runs frames until it clears; the
    // times below count from there.
    room.Seconds(0.05);
    while (ItemMover::selectedItem->Get()) room.Frame();
    EXPECT_EQ(ParentName(Cup()), "Room") << "the floor's parent";
    room.Seconds(0.25);
    // After 0.25 s the cup is between the drop height -1.2 and the floor at -3.5, and the lock is
    // still held. Another 0.3 s brings it down and frees the lock.
    EXPECT_GT(Cup().Position().y, -3.5f);
    EXPECT_LT(Cup().Position().y, -1.2f);
    EXPECT_TRUE(*ItemMover::stop) << "still falling";
    room.Seconds(0.3);
    EXPECT_FLOAT_EQ(Cup().Position().y, -3.5f);
    EXPECT_FLOAT_EQ(Cup().Position().x, -4.0f);
    EXPECT_FALSE(*ItemMover::stop);
}

TEST_F(DropTest, NothingAtOrBelowSendsItHome) {
    // At x 25 there is no area and no floor below. Going home restores the parent, position, scale
    // and sorting layer together.
    room.Drag(Ball().Position(), {25, 0, 0});
    EXPECT_EQ(ParentName(Ball()), "Room");
    EXPECT_TRUE(rt::NearlyEqual(Ball().Position(), rt::Vec3{1.5f, -3.1f, 0}));
    EXPECT_EQ(Ball().LocalScale(), rt::Vec3::One());
    EXPECT_EQ(Ball().GetComponent<rt::SpriteRenderer>()->sortingLayerName, "Default");
    EXPECT_FALSE(*ItemMover::stop);
}

TEST_F(DropTest, WithoutTheDownwardCheckItFallsStraightToTheFloorAndStaysARoot) {
    room.ball->isCheckDownwards = false;
    room.mover->isScalingEffectUse = false;
    room.Drag(Ball().Position(), {-7, 2, 0});
    // Unlike a fall after the downward check, this one gives the ball no new parent, so it stays
    // at the top level of the scene. It keeps x -7 and drops from 2 to -3.5.
    EXPECT_EQ(Ball().Parent(), nullptr);
    EXPECT_TRUE(Near(Ball().Position().xy(), rt::Vec2{-7, -3.5f}));
}

TEST_F(DropTest, WithoutTheDownwardCheckAndNoFloorBelowItStaysWhereDropped) {
    room.ball->isCheckDownwards = false;
    room.mover->isScalingEffectUse = false;
    room.Drag(Ball().Position(), {25, 2, 0});
    EXPECT_TRUE(Near(Ball().Position().xy(), rt::Vec2{25, 2}));
    EXPECT_EQ(log.Texts(rt::LogLevel::Warning),
              std::vector<std::string>{
                  "Interactable on 'Ball': no floor line within 100 units below; left where it was dropped"});
    // With no fall to wait for, the lock has to be freed at once. Lifting the cup confirms that
    // the next drag can start.
    EXPECT_FALSE(*ItemMover::stop);
    EXPECT_TRUE(NextPressLifts(room.cup->GetNode()));
}

TEST_F(DropTest, AResettingAreaSendsTheObjectHomeAfterItShrinks) {
    DragCup({5.3f, 1, 0});
    // Settle ran the shrink and the reset.
    EXPECT_EQ(ParentName(Cup()), "Room");
    EXPECT_TRUE(rt::NearlyEqual(Cup().Position(), rt::Vec3{-1, -3.1f, 0}));
    EXPECT_EQ(Cup().LocalScale(), rt::Vec3::One());
    EXPECT_FALSE(*ItemMover::stop);
}

TEST_F(DropTest, TheShrinkIntoAResettingAreaTakesAQuarterSecond) {
    room.Press(Cup().Position());
    room.MoveTo({5.3f, 1, 0});
    room.Release();
    room.Seconds(0.05);
    while (ItemMover::selectedItem->Get()) room.Frame();
    // The cup hangs on the shelf's point while it shrinks; the reset moves it back to the room
    // afterwards.
    EXPECT_EQ(ParentName(Cup()), "Shelf_P1");
    // At 0.15 s the scale is between 0 and 1. At 0.30 s the quarter second is over and the cup is
    // home.
    room.Seconds(0.15);
    EXPECT_LT(Cup().LocalScale().x, 1.0f);
    EXPECT_GT(Cup().LocalScale().x, 0.0f);
    room.Seconds(0.15);
    EXPECT_EQ(ParentName(Cup()), "Room");
}

TEST_F(DropTest, ADisabledAreaIsIgnoredButItsColliderCanStillBeGround) {
    // Disabling the component leaves the collider in place, and the tag turns that collider into a
    // floor line.
    room.tableArea->SetEnabled(false);
    room.tableArea->GetNode().SetTag("Ground");
    room.mover->isScalingEffectUse = false;
    DragCup({-4.2f, -1.2f, 0});
    EXPECT_EQ(ParentName(Cup()), "Table") << "a sibling of the ground line";
    EXPECT_TRUE(Near(Cup().Position().xy(), rt::Vec2{-4.2f, -1.2f}));
}

// Let go a little above or below an area without points, the object stands at the area's height.
TEST_F(DropTest, AnAreaWithoutPointsTakesTheObjectAndStandsItAtItsHeight) {
    room.mover->isScalingEffectUse = false;
    DragCup({2.2f, -1.1f, 0});
    EXPECT_EQ(ParentName(Cup()), "Plate");
    EXPECT_TRUE(Near(Cup().Position().xy(), rt::Vec2{2.2f, -1.25f}));
    EXPECT_TRUE(room.cup->ChildOfPAO);
    EXPECT_EQ(room.cup->lastInteractedWithObject.Get(), &room.plateArea->GetNode());
}

// Areas reach past what they draw, so they may overlap: the one whose spot is sideways nearest wins,
// a free point (the table's right one, P2, at x -3) or the middle of an area without points (the plate,
// moved to x -2.2 so that its box overlaps the table's from -2.9 to -2.5).
TEST_F(DropTest, OverlappingAreasGiveTheDropToTheSpotSidewaysNearest) {
    struct Case {
        float x;
        const char* parent;
    };
    for (Case c : {Case{-2.7f, "TableArea_P2"}, Case{-2.55f, "Plate"}}) {
        room.mover->isScalingEffectUse = false;
        room.plateArea->GetNode().SetPosition({-2.2f, -1.25f, 0});
        DragCup({c.x, -1.2f, 0});
        EXPECT_EQ(ParentName(Cup()), c.parent) << "let go at x " << c.x;
        room.Drag(Cup().Position(), {-1, -3.1f, 0});  // back to the floor for the next case
    }
}

TEST_F(DropTest, AnAreaWithoutPointsBelowTheDropTakesItInHalfASecond) {
    room.mover->isScalingEffectUse = false;
    room.Press(Cup().Position());
    room.MoveTo({2.2f, 1, 0});
    room.Release();
    room.Seconds(0.05);
    while (ItemMover::selectedItem->Get()) room.Frame();
    EXPECT_EQ(ParentName(Cup()), "Plate");
    EXPECT_TRUE(*ItemMover::stop) << "held until it lands";
    EXPECT_FALSE(room.cup->ChildOfPAO);
    room.Seconds(0.55);
    EXPECT_TRUE(Near(Cup().Position().xy(), rt::Vec2{2.2f, -1.25f}));
    EXPECT_TRUE(room.cup->ChildOfPAO);
    EXPECT_FALSE(*ItemMover::stop);
}

TEST_F(DropTest, AnAreaBelowTheDropWithPointsTakesItOnItsNearestPoint) {
    std::vector<std::string> placed;
    room.tableArea->OnObjectPlaced.Add([&](rt::Node* p) { placed.push_back(p->Name()); });
    room.mover->isScalingEffectUse = false;
    // The drop is 3.2 above the points and 0.1 from P2 in x, so P2 is the nearest.
    DragCup({-3.1f, 2, 0});
    EXPECT_EQ(ParentName(Cup()), "TableArea_P2");
    EXPECT_TRUE(rt::NearlyEqual(Cup().LocalPosition(), rt::Vec3{}));
    // The event passes the point and not the cup, and the single entry shows that it fired once.
    EXPECT_EQ(placed, std::vector<std::string>{"TableArea_P2"});
    EXPECT_EQ(room.Plays("table_place.wav"), 1);
}

TEST_F(DropTest, TheAreasClipPlaysOnTheObjectOrOnTheAreasOwner) {
    // The object's own animator.
    auto* cupAnimator = Cup().AddComponent<rt::Animator>();
    cupAnimator->clips = {Playroom::Animation("Idle"), Playroom::Animation("Sit")};
    room.tableArea->clipToPlay = Playroom::Animation("Sit");
    room.mover->isScalingEffectUse = false;
    DragCup({-4, -1.2f, 0});
    EXPECT_EQ(cupAnimator->CurrentState(), "Sit");

    // The owner's animator, whose interactable may no longer change its animation on pick-up.
    room.Hold();
    Interactable* sofa = room.MakeItem("Sofa", {-8, 3, 0}, 1, 1, 1, room.room);
    auto* sofaAnimator = sofa->GetNode().AddComponent<rt::Animator>();
    sofaAnimator->clips = {Playroom::Animation("Empty"), Playroom::Animation("Sat")};
    room.Wake();
    room.Frame();
    room.shelfArea->isTouchedObjectReset = false;
    room.shelfArea->UseAnimattorOfParent = true;
    room.shelfArea->MyParent = sofaAnimator;
    room.shelfArea->clipToPlay = Playroom::Animation("Sat");
    room.Drag(Ball().Position(), {4.6f, 1, 0});
    EXPECT_EQ(ParentName(Ball()), "Shelf_P0");
    EXPECT_EQ(sofaAnimator->CurrentState(), "Sat");
    EXPECT_FALSE(sofa->isAllowToChangeAnimation);
    EXPECT_FALSE(room.shelfArea->ForOnceTimeCalling);

    // The first point empties: the owner goes back to its first state in the next frame.
    room.Press(Ball().Position());
    room.Frame();
    EXPECT_EQ(sofaAnimator->CurrentState(), "Empty");
    EXPECT_TRUE(sofa->isAllowToChangeAnimation);
    EXPECT_EQ(log.Count("Calling From Placing Area"), 1);
}

TEST_F(DropTest, TheObjectsOwnDropAnimationPlaysOnTheAreaAndTheDragLockIsStillReleased) {
    auto* tableAnimator = room.tableArea->GetNode().AddComponent<rt::Animator>();
    tableAnimator->clips = {Playroom::Animation("Still"), Playroom::Animation("Wobble")};
    room.cup->animationToTrigger = Playroom::Animation("Wobble");
    room.tableArea->SetMeAfterPlacing = true;
    std::vector<std::string> placed;
    room.tableArea->OnObjectPlaced.Add([&](rt::Node* p) { placed.push_back(p->Name()); });
    room.mover->isScalingEffectUse = false;
    DragCup({-4.2f, -1.2f, 0});
    EXPECT_EQ(tableAnimator->CurrentState(), "Wobble");
    EXPECT_EQ(Cup().LocalPosition(), rt::Vec3{}) << "sits exactly on the point at once";
    // The snap move was halted; what its end would have done happens all the same.
    EXPECT_FALSE(*ItemMover::stop);
    EXPECT_EQ(placed, std::vector<std::string>{"TableArea_P1"});
    EXPECT_EQ(Cup().GetComponent<rt::SpriteRenderer>()->sortingOrder, 3) << "the deferred place sorting ran";
    EXPECT_TRUE(NextPressLifts(Ball()));
}

TEST_F(DropTest, TheObjectsDropAnimationPlaysWhenAnAreaWithoutPointsTakesIt) {
    auto* cupAnimator = Cup().AddComponent<rt::Animator>();
    cupAnimator->clips = {Playroom::Animation("Idle"), Playroom::Animation("Settle")};
    room.cup->animationToTrigger = Playroom::Animation("Settle");
    room.mover->isScalingEffectUse = false;
    DragCup({2.2f, -1.2f, 0});
    EXPECT_EQ(cupAnimator->CurrentState(), "Settle");
}

}  // namespace
}  // namespace game::test
