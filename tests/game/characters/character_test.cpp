// The character itself: its wardrobe, its pose when switched back on, its hands and its reset.
#include <gtest/gtest.h>

#include "game/characters/character_bar_controller.hpp"
#include "game/characters/character_manager.hpp"
#include "game/core/item_mover.hpp"
#include "nursery.hpp"
#include "runtime/anim/animator.hpp"
#include "runtime/scene/node.hpp"

namespace game::test {
namespace {

TEST_F(NurseryTest, TheLastActiveDressCountsAndNoneKeepsMinusOne) {
    Nursery n([](Nursery& s) {
        s.mia->arrayOfDress[0]->SetActive(false);
        s.mia->arrayOfDress[1]->SetActive(true);
        s.mia->arrayOfDress[2]->SetActive(true);
        for (auto& sh : s.leo->arrayOfShoes) sh->SetActive(false);
    });
    EXPECT_EQ(n.mia->currentDressNumber, 2);
    EXPECT_EQ(n.leo->currentShoesNumber, -1);
}

TEST_F(NurseryTest, ChangeMyDressToShowsOneAndLeavesTheNumberToTheCaller) {
    Nursery n;
    n.mia->ChangeMyDressTo(1);
    EXPECT_FALSE(n.mia->arrayOfDress[0]->ActiveSelf());
    EXPECT_TRUE(n.mia->arrayOfDress[1]->ActiveSelf());
    EXPECT_FALSE(n.mia->arrayOfDress[2]->ActiveSelf());
    EXPECT_EQ(n.mia->currentDressNumber, 0);
}

// A number outside the wardrobe would hide every garment: it changes nothing and says so once.
class OutOfWardrobeTest : public NurseryTest, public ::testing::WithParamInterface<int> {};

TEST_P(OutOfWardrobeTest, ChangesNothingAndWarnsOnce) {
    Nursery n;
    n.mia->ChangeMyDressTo(GetParam());
    n.mia->ChangeMyShoesTo(GetParam());
    EXPECT_TRUE(n.mia->arrayOfDress[0]->ActiveSelf());
    EXPECT_TRUE(n.mia->arrayOfShoes[0]->ActiveSelf());
    EXPECT_EQ(log.Texts(rt::LogLevel::Warning).size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Indices, OutOfWardrobeTest, ::testing::Values(-1, 3, 100));

TEST_F(NurseryTest, SwitchedBackOnItTakesUpItsPoseUnlessItStandsInTheBar) {
    Nursery n;
    n.mia->SetMyAnimationName(n.sit);
    n.leo->SetMyAnimationName(n.lie);
    for (CharacterManager* c : {n.mia, n.leo}) {
        c->GetNode().SetActive(false);
        c->GetNode().SetActive(true);
    }
    n.room.Frame();
    EXPECT_EQ(n.mia->GetNode().GetComponent<rt::Animator>()->CurrentState(), "Sit");
    EXPECT_TRUE(log.Contains("Character Sit"));
    EXPECT_NE(n.leo->GetNode().GetComponent<rt::Animator>()->CurrentState(), "Lie");
    EXPECT_FALSE(log.Contains("Character Lie"));
}

TEST_F(NurseryTest, AutoGetPartsFindsActiveHandsByName) {
    Nursery n([](Nursery& s) {
        s.mia->AutoGetParts = true;
        s.mia->arrayOfHands = {rt::Handle<rt::Node>(), rt::Handle<rt::Node>()};
        s.room.world.FindByName("Leo", true)->SetActive(true);
        // Mia's right hand is switched off: only the left is found.
        s.room.world.FindByName("Mia")->FindChild("PlacingObjectForRightHand")->SetActive(false);
    });
    ASSERT_NE(n.mia->arrayOfHands[0].Get(), nullptr);
    EXPECT_EQ(n.mia->arrayOfHands[0]->Name(), "PlacingObjectForLeftHand");
    EXPECT_EQ(n.mia->arrayOfHands[1].Get(), nullptr);
}

TEST_F(NurseryTest, APickedCharacterSpeaksOneOfItsFirstThreeVoices) {
    Nursery n;
    int spoken = 0;
    for (int i = 0; i < 12; ++i) {
        n.room.Press(n.mia->GetNode().Position() + rt::Vec3{0, 1.5f, 0});
        n.room.Release();
        n.SettleAll();
    }
    for (int v = 1; v <= 3; ++v) spoken += n.room.Plays("Mia_voice" + std::to_string(v) + ".wav");
    EXPECT_EQ(spoken, 12);
    EXPECT_EQ(n.room.Plays("Mia_voice4.wav"), 0);
}

// The reset: a drag that began down in the bar (y -5.14 or lower) goes back into the bar; one that
// began higher comes back to the start of the drag and is dropped there.
struct ResetCase {
    float startY;
    bool intoBar;
};

class ResetTest : public NurseryTest, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(ResetTest, BackToTheBarOrToTheStartOfTheDrag) {
    Nursery n;
    n.TapBarButton();
    rt::Node& mia = n.mia->GetNode();
    *ItemMover::previousPosition = rt::Vec3{-1, GetParam().startY, 0};
    mia.SetParent(nullptr);
    mia.SetPosition({-1, -4.6f, 0});
    n.mia->HoldDragLock();
    n.mia->ResetMyCharacter();
    n.SettleAll();
    EXPECT_EQ(n.mia->isInCharacterBar, GetParam().intoBar);
    if (GetParam().intoBar) {
        ASSERT_NE(mia.Parent(), nullptr);
        EXPECT_EQ(mia.Parent()->Parent(), &n.bar->GetNode());
        EXPECT_TRUE(rt::NearlyEqual(mia.LocalPosition(), rt::Vec3{}, 1e-4f));
    } else {
        // Dropped at y -5.13 it falls onto the floor line below... there is none: it finds nothing,
        // resets again, and stays at the start of the drag without a third try.
        EXPECT_NEAR(mia.Position().x, -1, 1e-3f);
        EXPECT_NEAR(mia.Position().y, GetParam().startY, 1e-3f);
    }
    EXPECT_TRUE(rt::NearlyEqual(mia.LocalScale(), rt::Vec3{1, 1, 1}, 1e-4f));
    EXPECT_FALSE(ItemMover::dragLock.IsHeld());
}

INSTANTIATE_TEST_SUITE_P(Heights, ResetTest,
                         ::testing::Values(ResetCase{-5.14f, true}, ResetCase{-5.13f, false}));

TEST_F(NurseryTest, AResetBackToTheRoomStandsItOnTheFloorAndScalesItToTheBarSize) {
    Nursery n([](Nursery& s) { s.bar->CharacterScalingUpFactor = 0.8f; });
    rt::Node& mia = n.mia->GetNode();
    *ItemMover::previousPosition = rt::Vec3{-1, -2, 0};
    n.mia->HoldDragLock();
    n.mia->ResetMyCharacter();
    n.SettleAll();
    EXPECT_NEAR(mia.Position().y, -3.5f, 1e-3f);
    EXPECT_EQ(ParentName(mia), "Floor");
    EXPECT_TRUE(rt::NearlyEqual(mia.LocalScale(), rt::Vec3{0.8f, 0.8f, 1}, 1e-4f));
}

// Into a full bar, or in a room without a bar, the reset has no standing point to use: the character
// is dropped where its drag began instead of being put on a point that does not exist.
class NoStandingPointTest : public NurseryTest, public ::testing::WithParamInterface<bool> {};

TEST_P(NoStandingPointTest, ItGoesBackToTheStartOfTheDrag) {
    const bool withBar = GetParam();
    Nursery n([withBar](Nursery& s) {
        if (!withBar) s.room.world.Destroy(&s.bar->GetNode());
    });
    if (withBar) {
        n.TapBarButton();
        for (int p = 1; p < 4; ++p)
            n.MakeCharacter("Extra" + std::to_string(p), n.StandingPoint(p).Position(), &n.StandingPoint(p),
                            2, true);
        n.room.Frame();
        ASSERT_EQ(n.bar->FindTheNearestChild_WithoutParent(&n.mia->GetNode()), -1);
    }
    rt::Node& mia = n.mia->GetNode();
    *ItemMover::previousPosition = rt::Vec3{1, -6, 0};  // as if lifted from the bar
    mia.SetParent(nullptr);
    mia.SetPosition({1, -1, 0});
    n.mia->HoldDragLock();
    n.mia->ResetMyCharacter();
    n.SettleAll();
    EXPECT_FALSE(n.mia->isInCharacterBar);
    EXPECT_NEAR(mia.Position().x, 1, 1e-3f);
    EXPECT_NEAR(mia.Position().y, -6, 1e-3f);
    EXPECT_FALSE(ItemMover::dragLock.IsHeld());
}

INSTANTIATE_TEST_SUITE_P(Bars, NoStandingPointTest, ::testing::Values(true, false));

TEST_F(NurseryTest, HandSortingEventsLatchUntilReset) {
    Nursery n;
    n.room.Drag(n.book->GetNode().Position(), n.mia->arrayOfHands[0]->Position());
    ASSERT_EQ(n.mia->HeldItem(0), n.book);
    n.mia->ChangeLeftHandSorting(0);  // behind the character
    const int behind = n.book->GetHighestSortingOrder();
    n.mia->ChangeLeftHandSorting(1);  // latched: nothing changes
    EXPECT_EQ(n.book->GetHighestSortingOrder(), behind);
    n.mia->ResetMyAnimatorEventValues();
    n.mia->ChangeLeftHandSorting(1);
    EXPECT_GT(n.book->GetLowesetSortingOrder(), behind);
    EXPECT_TRUE(n.mia->stopAnimationEvent);
}

}  // namespace
}  // namespace game::test
