// Putting objects back to where the scene started them.
#include <gtest/gtest.h>

#include "../core/playroom.hpp"
#include "game/core/item_mover.hpp"
#include "game/interaction/interactable.hpp"
#include "game/interaction/placing_object_data.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"

namespace game::test {
namespace {

// The dish starts as a placed object: its parent is the table's first point, its flag says so, and
// the table's collider is in the list of areas it may enter.
class ResetTest : public PlayroomTest {
  protected:
    ResetTest()
        : room([this](Playroom& r) {
              // A plate that starts on the table's first point.
              plate = r.MakeItem("Dish", {-5, -1.25f, 0}, 0.5f, 0.3f, 8, r.tableArea->GetNode().Child(0));
              plate->ChildOfPAO = true;
              plate->arrayOfAreasToCollideWith = {r.tableArea->GetNode().GetComponent<rt::Collider>()};
          }) {}
    rt::Node& Plate() { return plate->GetNode(); }
    // Points are addressed by child index under the table's area, so this relies on the points
    // being its first children, in order.
    rt::Node& Point(int i) { return *room.tableArea->GetNode().Child(static_cast<size_t>(i)); }

    // Declared before the room because the room's constructor runs the callback that assigns it.
    // In the other order the null initialiser would wipe the pointer.
    Interactable* plate = nullptr;
    Playroom room;
};

// The dish ends where it began, so the check on the lock matters as well: a drop started by the
// reset must finish and leave dragging possible.
TEST_F(ResetTest, AnObjectStillOnItsPointIsDroppedAnewAndSnapsBack) {
    plate->ResetMe();
    room.Settle();
    EXPECT_EQ(Plate().Parent(), &Point(0));
    EXPECT_TRUE(plate->ChildOfPAO);
    EXPECT_TRUE(rt::NearlyEqual(Plate().Position(), Point(0).Position()));
    EXPECT_FALSE(*ItemMover::stop);
}

TEST_F(ResetTest, AnObjectWhoseStartPointIsTakenGoesToTheNearestFreeOne) {
    room.Drag(Plate().Position(), {7, -3, 0});
    ASSERT_EQ(ParentName(Plate()), "Room");
    // A child under a point makes it count as taken. The dish has to leave first, which is why it
    // is dragged to the floor and its parent is checked before this.
    room.world.CreateNode("Intruder", &Point(0));
    plate->ResetMe();
    room.Settle();
    EXPECT_EQ(Plate().Parent(), &Point(1));
}

// The test spoils each piece of state by hand, then expects one reset to restore it: picture, drag
// permission, scale, collider and the global lock.
TEST_F(ResetTest, AResetBringsBackTheStartingStateAndFreesTheLock) {
    plate->setMySpriteOnReset = true;
    // The starting picture is recorded before it is cleared below, since the reset takes the
    // sprite to restore from this field.
    plate->initSprite = Plate().GetComponent<rt::SpriteRenderer>()->picture;
    room.Drag(Plate().Position(), {7, -3, 0});
    Plate().GetComponent<rt::SpriteRenderer>()->picture = nullptr;
    plate->isAllowToDrag = false;  // as a locker would
    Plate().SetLocalScale({3, 3, 3});
    Plate().GetComponent<rt::Collider>()->SetEnabled(false);
    *ItemMover::stop = true;
    plate->ResetMe();
    room.Settle();
    EXPECT_TRUE(plate->isAllowToDrag);
    EXPECT_EQ(Plate().LocalScale(), rt::Vec3::One());
    EXPECT_EQ(Plate().GetComponent<rt::SpriteRenderer>()->picture, plate->initSprite);
    EXPECT_TRUE(Plate().GetComponent<rt::Collider>()->Enabled());
    EXPECT_FALSE(*ItemMover::stop);
}

// An object that started outside an area has no point to be dropped on. Its position, order and
// layer are checked right after the call, with no settling time, so the reset must do this work at
// once.
TEST_F(ResetTest, AnObjectNotInAnAreaGoesBackToItsSpotAndItsStartingOrder) {
    room.Hold();
    Interactable* book = room.MakeItem("Book", {-7, 2, 0}, 0.5f, 0.5f, 6, room.room);
    room.Wake();
    room.Frame();
    room.Drag(book->GetNode().Position(), {7, -3, 0});
    EXPECT_EQ(book->GetNode().GetComponent<rt::SpriteRenderer>()->sortingOrder, 0)
        << "world-sorted on the floor";
    book->ResetMe();
    EXPECT_TRUE(rt::NearlyEqual(book->GetNode().Position(), rt::Vec3{-7, 2, 0}));
    // World sorting had given it 0 on the floor. The reset returns to the 6 it was built with and
    // does not sort again.
    EXPECT_EQ(book->GetNode().GetComponent<rt::SpriteRenderer>()->sortingOrder, 6);
    EXPECT_EQ(book->GetNode().GetComponent<rt::SpriteRenderer>()->sortingLayerName, "Default");
}

TEST_F(ResetTest, DeleteOnResetDestroysTheObjectAndStillFreesTheLock) {
    // The handle turns null once the node is destroyed, so it can be asked safely afterwards,
    // where a plain pointer would dangle.
    rt::Handle<rt::Node> ball(&room.ball->GetNode());
    room.ball->deleteOnReset = true;
    *ItemMover::stop = true;
    room.ball->ResetMe();
    // Checked before the next frame: the lock is freed within the call itself and does not wait
    // for the destruction.
    EXPECT_FALSE(*ItemMover::stop);
    room.Frame();
    EXPECT_EQ(ball.Get(), nullptr);
}

TEST_F(ResetTest, InteractablesInsideTheObjectAreResetToo) {
    room.Hold();
    Interactable* spoon = room.MakeItem("Spoon", {-7, 2, 0}, 0.3f, 0.3f, 6, room.room);
    room.Wake();
    room.Frame();
    // The spoon is moved into the ball after its start place was recorded, so resetting the ball
    // must send the spoon back under the room, not leave it inside.
    spoon->GetNode().SetParent(&room.ball->GetNode());
    room.ball->ResetMe();
    EXPECT_EQ(ParentName(spoon->GetNode()), "Room");
    EXPECT_TRUE(rt::NearlyEqual(spoon->GetNode().Position(), rt::Vec3{-7, 2, 0}));
}

TEST_F(ResetTest, AStartPlaceTakenWithNothingElseFreeEndsOnItsStartPointWithAWarning) {
    // The dish may enter no area and the floor is no floor line, so a drop at its start spot finds no
    // place. With its start point held by another object, each reset would drop it anew there again.
    plate->arrayOfAreasToCollideWith.clear();
    room.floor->SetTag("Untagged");
    room.Drag(Plate().Position(), {7, -3, 0});  // nothing below: it comes straight back
    EXPECT_EQ(Plate().Parent(), &Point(0));
    room.world.CreateNode("Intruder", &Point(0));
    plate->ResetMe();
    room.Settle();
    EXPECT_EQ(Plate().Parent(), &Point(0));
    // The count of exactly one shows that the reset gave up after a single round instead of
    // dropping the dish again and again. The start point then holds both the intruder and the
    // dish.
    EXPECT_EQ(log.Count("Interactable on 'Dish': its start place 'Room/Table/TableArea/TableArea_P0' is "
                        "taken and no other "
                        "place is free; put back on it"),
              1);
    EXPECT_FALSE(*ItemMover::stop);
}

}  // namespace
}  // namespace game::test
