// The small helpers: taking an item out of a hand, linked pairs, hangers, beds, and the pieces that
// pose and dress a character drawn in parts.
#include <gtest/gtest.h>

#include "game/characters/carried_pose.hpp"
#include "game/characters/fit_collider_to_pose.hpp"
#include "game/characters/for_hand_item_tapped.hpp"
#include "game/characters/for_setting_clothes_in_center.hpp"
#include "game/characters/garment_part.hpp"
#include "game/characters/handling_bed_issue.hpp"
#include "game/characters/handling_two_items.hpp"
#include "game/core/camera_controller.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/item_mover.hpp"
#include "nursery.hpp"
#include "runtime/anim/animator.hpp"
#include "runtime/physics/box_collider.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"

namespace game::test {
namespace {

// Mia holds the book in her left hand; a ForHandItemTapped on the book hands it over when pressed.
class HandItemTest : public NurseryTest {
  protected:
    HandItemTest() {
        n.room.Drag(n.book->GetNode().Position(), n.mia->arrayOfHands[0]->Position());
        n.SettleAll();
        n.book->isAllowToDrag = false;  // only the helper takes it out of the hand
        tapped = n.book->GetNode().AddComponent<ForHandItemTapped>();
        tapped->ObjectToSwitch = n.book;
        n.room.Frame();
    }
    rt::Vec3 BookMiddle() const { return n.book->GetNode().Position() + rt::Vec3{0, 0.1f, 0}; }

    Nursery n;
    ForHandItemTapped* tapped = nullptr;
};

TEST_F(HandItemTest, APressTakesTheItemOutUnderTheFinger) {
    const rt::Vec3 at = BookMiddle();
    n.room.Press(at);
    rt::Node& book = n.book->GetNode();
    EXPECT_EQ(ItemMover::selectedItem->Get(), &book);
    EXPECT_EQ(book.Parent(), nullptr);
    EXPECT_NEAR(book.Position().x, at.x, 0.02f);
    EXPECT_NEAR(book.Position().y, at.y, 0.02f);
    EXPECT_EQ(book.GetComponent<rt::SpriteRenderer>()->sortingLayerName, "Drag_Layer");
    n.room.MoveTo(at + rt::Vec3{2, 0, 0}, 3);
    EXPECT_NEAR(book.Position().x, at.x + 2, 0.02f) << "follows the finger from under it";
    n.room.Release();
    EXPECT_FALSE(tapped->isTapped);
    n.SettleAll();
    EXPECT_EQ(n.mia->HeldItem(0), nullptr);
    EXPECT_NEAR(book.Position().y, -3.5f, 1e-3f) << "dropped on the floor line";
}

TEST_F(HandItemTest, NothingIsHandedOverWhileTheSettingsAreUp) {
    GameManager::Instance().ForUI = true;
    n.room.Press(BookMiddle());
    EXPECT_EQ(ItemMover::selectedItem->Get(), nullptr);
    EXPECT_FALSE(ItemMover::dragLock.IsHeld());
    n.room.Release();
}

TEST_F(HandItemTest, ItNeverTakesOverADragAlreadyGoingOn) {
    // Mia's box reaches over her hand, and the press lifts her (the book itself may not be lifted).
    n.mia->GetNode().GetComponent<rt::BoxCollider>()->SetSize({2.4f, 3});
    n.room.Press(BookMiddle());
    ASSERT_EQ(ItemMover::selectedItem->Get(), &n.mia->GetNode());
    n.room.Frame();
    EXPECT_EQ(ItemMover::selectedItem->Get(), &n.mia->GetNode());
    EXPECT_EQ(n.mia->HeldItem(0), n.book);
    EXPECT_FALSE(tapped->isTapped);
    n.room.Release();
}

TEST_F(HandItemTest, SwitchedOffBeforeTheReleaseItGivesBackBothLocks) {
    n.room.Press(BookMiddle());
    ASSERT_TRUE(tapped->isTapped);
    tapped->SetEnabled(false);
    ItemMover::selectedItem->Reset();  // the book put back by the scene, say
    n.book->ReleaseDragLock();
    EXPECT_FALSE(ItemMover::dragLock.IsHeld());
    EXPECT_FALSE(CameraController::cameraLock.IsHeld());
    n.room.Release();
}

TEST_F(NurseryTest, BackToInitialSendsBothItemsHomeAndFreesTheHolder) {
    Nursery n;
    rt::Node& holder = n.room.cup->GetNode();
    HandlingTwoItems* items[2];
    for (int i = 0; i < 2; ++i) {
        rt::Node* it = n.room.world.CreateNode("Brush" + std::to_string(i), &holder);
        it->SetLocalPosition({-0.2f + 0.4f * static_cast<float>(i), 0.3f, 0});
        it->AddComponent<rt::BoxCollider>();
        items[i] = it->AddComponent<HandlingTwoItems>();
    }
    items[0]->MySecondBrother = items[1];
    items[1]->MySecondBrother = items[0];
    n.room.Frame();
    for (auto* it : items) {
        it->SetInHands();
        it->GetNode().SetParent(n.mia->arrayOfHands[1]->Child(0));
    }
    n.room.cup->isAllowToDrag = false;
    items[1]->BackToInitial();
    n.room.Seconds(0.9);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(items[i]->GetNode().Parent(), &holder);
        EXPECT_TRUE(rt::NearlyEqual(items[i]->GetNode().LocalPosition(), items[i]->initialPos, 1e-3f));
        EXPECT_FALSE(items[i]->GetNode().GetComponent<rt::BoxCollider>()->Enabled());
        EXPECT_FALSE(items[i]->isHanded);
    }
    EXPECT_TRUE(n.room.cup->isAllowToDrag);
}

TEST_F(NurseryTest, AHangerCentresWhatHangsOnItByTheNextFrame) {
    Nursery n;
    n.Point(n.rail, 0).AddComponent<ForSettingClothesInCenter>();
    n.dress->GetNode().SetParent(&n.Point(n.rail, 0));
    n.dress->GetNode().SetLocalPosition({0.3f, -0.1f, 0});
    n.room.Frame();
    EXPECT_TRUE(rt::NearlyEqual(n.dress->GetNode().LocalPosition(), rt::Vec3{}, 1e-5f));
}

TEST_F(NurseryTest, AFullBedSwitchesItsColliderOffUntilTheFrameAfterItEmpties) {
    Nursery n(
        [](Nursery& s) { s.bed->GetNode().AddComponent<HandlingBedIssue>()->myChild = &s.Point(s.bed, 0); });
    auto* box = n.bed->GetNode().GetComponent<rt::BoxCollider>();
    rt::Node* sleeper = n.room.world.CreateNode("Sleeper", &n.Point(n.bed, 0));
    n.room.Frame();
    EXPECT_FALSE(box->Enabled());
    sleeper->SetParent(nullptr);
    EXPECT_FALSE(box->Enabled());
    n.room.Frame();
    EXPECT_TRUE(box->Enabled());
}

TEST_F(NurseryTest, APairOfShoesComesOnAndOffBothFeetAtOnce) {
    Nursery n;
    rt::Node* feet[2];
    for (int f = 0; f < 2; ++f) {
        feet[f] = n.room.world.CreateNode("Foot" + std::to_string(f), &n.mia->GetNode());
        n.room.AddSprite(feet[f], 0.3f, 0.2f, 6);
        feet[f]->AddComponent<GarmentPart>()->garment = n.mia->arrayOfShoes[1];
    }
    n.room.Frame();
    for (rt::Node* f : feet) EXPECT_FALSE(f->GetComponent<rt::SpriteRenderer>()->Enabled());
    n.mia->ChangeMyShoesTo(1);
    n.room.Frame();
    for (rt::Node* f : feet) EXPECT_TRUE(f->GetComponent<rt::SpriteRenderer>()->Enabled());
}

TEST_F(NurseryTest, CarriedTheCharacterDanglesAndOnTheFloorItStandsAgain) {
    Nursery n([](Nursery& s) { s.mia->GetNode().AddComponent<CarriedPose>(); });
    auto* animator = n.mia->GetNode().GetComponent<rt::Animator>();
    n.room.Press(n.mia->GetNode().Position() + rt::Vec3{0, 1.5f, 0});
    n.room.MoveTo({0, 0, 0}, 3);
    EXPECT_EQ(animator->CurrentState(), "Held");
    EXPECT_EQ(n.mia->MyClipOnDisable, "Stand") << "the pose to take up again stays the standing one";
    n.room.Release();
    n.SettleAll();
    EXPECT_EQ(animator->CurrentState(), "Stand");
    n.room.Drag(n.mia->GetNode().Position() + rt::Vec3{0, 1.5f, 0},
                n.chair->GetNode().Position() + rt::Vec3{0, 1.5f, 0});
    n.SettleAll();
    EXPECT_EQ(animator->CurrentState(), "Sit") << "a seat's pose is left alone";
}

TEST_F(NurseryTest, TheBoxFollowsALyingPose) {
    // The Lie clip turns the body a quarter round: the box becomes wide and low.
    Nursery n([](Nursery& s) {
        s.lie->tracks.push_back({"Body", rt::TrackProperty::LocalEuler, {{0, rt::Vec3{0, 0, 90}}}});
        s.mia->GetNode().AddComponent<FitColliderToPose>();
    });
    auto* box = n.mia->GetNode().GetComponent<rt::BoxCollider>();
    n.room.Frames(3);
    EXPECT_NEAR(box->Size().x, 1.6f, 1e-3f) << "at least the minimum across";
    EXPECT_NEAR(box->Size().y, 3, 1e-3f);
    n.mia->GetNode().GetComponent<rt::Animator>()->Play("Lie");
    n.room.Frames(3);
    EXPECT_NEAR(box->Size().x, 3, 1e-3f);
    EXPECT_NEAR(box->Size().y, 1.6f, 1e-3f);
    EXPECT_LT(box->Offset().x, 0) << "the body lies towards the head's side";
}

}  // namespace
}  // namespace game::test
