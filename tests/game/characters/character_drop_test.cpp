// The character drop: seats and beds, floor lines, hands, and the drag lock behind several drops.
#include <gtest/gtest.h>

#include "game/core/item_mover.hpp"
#include "game/interaction/placing_object_data.hpp"
#include "nursery.hpp"
#include "runtime/anim/animator.hpp"
#include "runtime/physics/collider.hpp"
#include "runtime/scene/node.hpp"

namespace game::test {
namespace {

std::string State(const CharacterManager* c) {
    return c->GetNode().GetComponent<rt::Animator>()->CurrentState();
}

/// Where a finger holds a character: its middle.
rt::Vec3 Grip(const CharacterManager* c) {
    return c->GetNode().Position() + rt::Vec3{0, 1.5f, 0};
}

/// Drags a character so that its feet (its origin) end at `feet`.
void DragCharacterTo(Nursery& n, CharacterManager* c, rt::Vec3 feet) {
    n.room.Drag(Grip(c), feet + rt::Vec3{0, 1.5f, 0});
    n.SettleAll();
}

TEST_F(NurseryTest, OntoABedItLiesOnTheFreePointAndTakesThePoseUpAgain) {
    Nursery n;
    n.room.world.CreateNode("Sleeper", &n.Point(n.bed, 0));  // the nearer point is taken
    DragCharacterTo(n, n.mia, n.Point(n.bed, 0).Position() + rt::Vec3{0.2f, 0, 0});
    EXPECT_EQ(ParentName(n.mia->GetNode()), "Bed_P1");
    EXPECT_TRUE(rt::NearlyEqual(n.mia->GetNode().Position(), n.Point(n.bed, 1).Position(), 1e-3f));
    EXPECT_EQ(State(n.mia), "Lie");
    EXPECT_EQ(n.mia->MyClipOnDisable, "Lie");
    EXPECT_TRUE(n.mia->ChildOfPAO);
    EXPECT_FALSE(n.mia->isInCharacterBar);
    n.mia->GetNode().SetActive(false);
    n.mia->GetNode().SetActive(true);
    n.room.Frame();
    EXPECT_EQ(State(n.mia), "Lie");
    EXPECT_FALSE(ItemMover::dragLock.IsHeld());
}

TEST_F(NurseryTest, SeatedByTheSceneItIsDrawnInTheSeatsOrderAndItsHandsTakeNothing) {
    // Kim starts on the chair, as a room's scene seats people on its sofa; the book may go into her hand.
    CharacterManager* kim = nullptr;
    Nursery n([&kim](Nursery& x) {
        rt::Node& point = x.Point(x.chair, 0);
        kim = x.MakeCharacter("Kim", point.Position(), &point);
        kim->isInCharacterBar = false;
        kim->ChildOfPAO = true;
        kim->MyClipOnDisable = "Sit";
        x.chair->sortingOrderOfPlacingObject = 20;
        x.book->arrayOfAreasToCollideWith.emplace_back(kim->arrayOfHands[0]->GetComponent<rt::Collider>());
    });
    EXPECT_EQ(State(kim), "Sit");
    EXPECT_EQ(kim->GetLowesetSortingOrder(), 20);
    for (auto& hand : kim->arrayOfHands) EXPECT_FALSE(hand->GetComponent<rt::Collider>()->Enabled());
    n.room.Drag(n.book->GetNode().Position(), kim->arrayOfHands[0]->Position());
    n.SettleAll();
    EXPECT_EQ(kim->HeldItem(0), nullptr);
    EXPECT_NEAR(n.book->GetNode().Position().y, -3.5f, 1e-3f) << "past her hand, down to the floor";
}

// Seated, the hands take nothing; with a place that asks for it the character first lets go, and the
// items fall by their own drops from where the character was let go.
struct SeatCase {
    const char* seat;
    bool letsGo;
};

class SeatedHandsTest : public NurseryTest, public ::testing::WithParamInterface<SeatCase> {};

TEST_P(SeatedHandsTest, HandsAreOffAndWhatTheyHeldStaysOrFalls) {
    Nursery n;
    n.room.Drag(n.book->GetNode().Position(), n.mia->arrayOfHands[1]->Position());
    ASSERT_EQ(n.mia->HeldItem(1), n.book);
    PlacingObjectData* seat = std::string(GetParam().seat) == "Stool" ? n.stool : n.chair;
    DragCharacterTo(n, n.mia, seat->GetNode().Position());
    EXPECT_EQ(ParentName(n.mia->GetNode()), std::string(GetParam().seat) + "_P0");
    EXPECT_EQ(State(n.mia), "Sit");
    for (auto& hand : n.mia->arrayOfHands) EXPECT_FALSE(hand->GetComponent<rt::Collider>()->Enabled());
    if (GetParam().letsGo) {
        EXPECT_EQ(n.mia->HeldItem(1), nullptr);
        EXPECT_NEAR(n.book->GetNode().Position().y, -3.5f, 1e-3f) << "fell to the floor line";
        EXPECT_FALSE(n.book->ChildOfPAO);
    } else {
        EXPECT_EQ(n.mia->HeldItem(1), n.book) << "travelled with the character";
    }
    EXPECT_FALSE(ItemMover::dragLock.IsHeld());
}

INSTANTIATE_TEST_SUITE_P(Seats, SeatedHandsTest,
                         ::testing::Values(SeatCase{"Chair", false}, SeatCase{"Stool", true}));

TEST_F(NurseryTest, OneDragLockStaysSetUntilEveryDropOfALetGoHasSettled) {
    // Mia holds the book and the cup; on the stool she lets go of both. The cup falls 2.7 units to the
    // floor (0.5 s), the book lands on the table below (a 0.25 s snap): Mia's own snap and the book's
    // settle first, and still no press may lift anything until the cup is down too.
    Nursery n;
    n.room.cup->arrayOfAreasToCollideWith.push_back(n.mia->arrayOfHands[0]->GetComponent<rt::Collider>());
    n.room.Drag(n.book->GetNode().Position(), n.mia->arrayOfHands[1]->Position());
    n.room.Drag(n.room.cup->GetNode().Position(), n.mia->arrayOfHands[0]->Position());
    ASSERT_EQ(n.mia->HeldItem(0), n.room.cup);
    ASSERT_EQ(n.mia->HeldItem(1), n.book);
    // Carry her high above the stool, so the cup has far to fall.
    n.room.Press(Grip(n.mia));
    n.room.MoveTo(n.stool->GetNode().Position() + rt::Vec3{0, 1.5f, 0}, 4);
    n.room.Release();
    n.room.Seconds(0.35);  // past the 0.05 s wait and Mia's 0.25 s snap
    ASSERT_EQ(ParentName(n.mia->GetNode()), "Stool_P0");
    ASSERT_GT(n.room.cup->GetNode().Position().y, -3.4f) << "the cup is still falling";
    EXPECT_TRUE(ItemMover::dragLock.IsHeld());
    n.room.Press(n.room.ball->GetNode().Position());
    EXPECT_EQ(ItemMover::selectedItem->Get(), nullptr) << "nothing is lifted while a drop settles";
    n.room.Release();
    n.SettleAll();
    EXPECT_FALSE(ItemMover::dragLock.IsHeld());
    EXPECT_EQ(ItemMover::dragLock.Holders(), 0);
    n.room.Press(n.room.ball->GetNode().Position());
    EXPECT_EQ(ItemMover::selectedItem->Get(), &n.room.ball->GetNode());
}

TEST_F(NurseryTest, ACharacterWhoseAnimatorAPlaceDrivesGoesOnlyToTheFloor) {
    Nursery n;
    n.mia->isAllowToChangeAnimation = false;
    rt::Node& mia = n.mia->GetNode();
    mia.SetPosition(n.chair->GetNode().Position());
    n.mia->InteractedWith();
    n.SettleAll();
    EXPECT_EQ(ParentName(mia), "Floor") << "fell to the floor line below and stands on it";
    EXPECT_NEAR(mia.Position().y, -3.5f, 1e-3f);
}

TEST_F(NurseryTest, ASwitchedOffPlaceStillSeatsACharacterThatMayEnterIt) {
    Nursery n;
    n.chair->SetEnabled(false);
    DragCharacterTo(n, n.mia, n.chair->GetNode().Position());
    EXPECT_EQ(ParentName(n.mia->GetNode()), "Chair_P0");
}

TEST_F(NurseryTest, ACharacterSeesASeatAlittleFurtherThanThingsDo) {
    // 0.12 beyond the seat's edge: inside the character's 0.15 reach, outside the 0.1 of other things.
    Nursery n;
    const rt::Vec3 past = n.chair->GetNode().Position() + rt::Vec3{0.6f + 0.12f, 0, 0};
    n.mia->GetNode().SetParent(nullptr);
    n.mia->GetNode().SetPosition(past);
    n.mia->InteractedWith();
    n.SettleAll();
    EXPECT_EQ(ParentName(n.mia->GetNode()), "Chair_P0");
}

// Let go over a floor line it stays where it is; over empty space above one it falls onto it.
struct FloorCase {
    float y;
    const char* parent;
    const char* logLine;
};

class FloorTest : public NurseryTest, public ::testing::WithParamInterface<FloorCase> {};

TEST_P(FloorTest, StandsOnTheLine) {
    Nursery n;
    DragCharacterTo(n, n.mia, {-1, GetParam().y, 0});
    EXPECT_NEAR(n.mia->GetNode().Position().y, -3.5f, 0.11f);
    EXPECT_EQ(ParentName(n.mia->GetNode()), GetParam().parent);
    EXPECT_TRUE(log.Contains(GetParam().logLine));
    for (auto& hand : n.mia->arrayOfHands) EXPECT_TRUE(hand->GetComponent<rt::Collider>()->Enabled());
}

INSTANTIATE_TEST_SUITE_P(Heights, FloorTest,
                         ::testing::Values(FloorCase{-3.45f, "Room", "OnGround"},
                                           FloorCase{0.5f, "Floor", "detectedGround Floor"}));

TEST_F(NurseryTest, WithNothingBelowItGoesBackToWhereItsDragBegan) {
    Nursery n;
    const rt::Vec3 start = n.mia->GetNode().Position();
    DragCharacterTo(n, n.mia, {-1, -4.6f, 0});  // below the floor line, nothing under it
    EXPECT_TRUE(rt::NearlyEqual(n.mia->GetNode().Position(), start, 1e-3f));
    EXPECT_TRUE(log.Contains("Resetting the Character Position."));
}

}  // namespace
}  // namespace game::test
