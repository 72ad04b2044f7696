// Clothes: swapping garments with a character, folding, places, floors and places that send home.
#include <gtest/gtest.h>

#include "game/core/item_mover.hpp"
#include "game/interaction/placing_object_data.hpp"
#include "nursery.hpp"
#include "runtime/physics/box_collider.hpp"
#include "runtime/scene/node.hpp"

namespace game::test {
namespace {

/// Where an item lands when dropped onto a character: on its chest, over empty space above the floor.
rt::Vec3 Chest(const CharacterManager* c) {
    return c->GetNode().Position() + rt::Vec3{0, 1.5f, 0};
}

/// Drags an item by its middle so that its origin (its bottom centre) ends at `to`.
void DragItemTo(Nursery& n, Interactable* item, rt::Vec3 to) {
    const rt::Vec3 grab{0, 0.2f, 0};
    n.room.Drag(item->GetNode().Position() + grab, to + grab);
    n.SettleAll();
}

// The swap, by the item's tag: a dress swaps dresses, shoes swap shoes, anything else swaps nothing but
// still folds and falls.
struct SwapCase {
    const char* tag;
    int dressAfter, shoesAfter, itemAfter;
};

class SwapTest : public NurseryTest, public ::testing::WithParamInterface<SwapCase> {};

TEST_P(SwapTest, TheCharacterWearsTheItemsGarmentAndTheItemTakesTheOld) {
    const SwapCase c = GetParam();
    const bool shoes = std::string(c.tag) == "Shoes";
    Nursery n([&](Nursery& s) {
        if (!shoes) s.dress->GetNode().SetTag(c.tag);
    });
    ClothAttacherObjects* item = shoes ? n.shoes : n.dress;
    DragItemTo(n, item, Chest(n.mia));
    EXPECT_EQ(n.mia->currentDressNumber, c.dressAfter);
    EXPECT_EQ(n.mia->currentShoesNumber, c.shoesAfter);
    EXPECT_EQ(item->currentIndexHolding, c.itemAfter);
    EXPECT_TRUE(n.mia->arrayOfDress[static_cast<size_t>(c.dressAfter)]->ActiveSelf());
    EXPECT_TRUE(n.mia->arrayOfShoes[static_cast<size_t>(c.shoesAfter)]->ActiveSelf());
    // Folded, showing the garment it now is, with a box that fits that picture, on the floor below.
    EXPECT_EQ(Nursery::PictureOf(*item),
              std::string(shoes ? "Shoes" : "Dress") + "_folded_" + std::to_string(c.itemAfter));
    auto* box = item->GetNode().GetComponent<rt::BoxCollider>();
    EXPECT_NEAR(box->Size().x, 1.0f, 1e-4f);
    EXPECT_NEAR(box->Size().y, 0.6f, 1e-4f);
    EXPECT_NEAR(item->GetNode().Position().y, -3.5f, 1e-3f);
    EXPECT_FALSE(ItemMover::dragLock.IsHeld());
}

INSTANTIATE_TEST_SUITE_P(Tags, SwapTest,
                         ::testing::Values(SwapCase{"Dress", 2, 0, 0}, SwapCase{"Shoes", 0, 1, 0},
                                           SwapCase{"Toy", 0, 0, 2}));

TEST_F(NurseryTest, LetGoOverACharactersFeetItDressesRatherThanLandingOnHerFloorLine) {
    // At her feet the item also overlaps the floor line she stands on, which the scene made first.
    Nursery n;
    DragItemTo(n, n.dress, n.mia->GetNode().Position() + rt::Vec3{0, 0.15f, 0});
    EXPECT_EQ(n.mia->currentDressNumber, 2);
    EXPECT_FALSE(log.Contains("Ground Detected"));
}

TEST_F(NurseryTest, TheSameDropAgainSwapsBack) {
    Nursery n;
    DragItemTo(n, n.dress, Chest(n.mia));
    ASSERT_TRUE(log.Contains("Changing Clothes"));
    DragItemTo(n, n.dress, Chest(n.mia));
    EXPECT_EQ(n.mia->currentDressNumber, 0);
    EXPECT_EQ(n.dress->currentIndexHolding, 2);
}

TEST_F(NurseryTest, HeldTheItemShowsItsUnfoldedPictureWithAFittedBox) {
    Nursery n;
    n.room.Press(n.dress->GetNode().Position() + rt::Vec3{0, 0.2f, 0});
    EXPECT_EQ(Nursery::PictureOf(*n.dress), "Dress_unfolded_2");
    EXPECT_NEAR(n.dress->GetNode().GetComponent<rt::BoxCollider>()->Size().y, 1.6f, 1e-4f);
    n.room.Release();
}

// A character that may not be dressed, or one still in the bar, is passed over: the item goes on to
// what else lies under it, here the floor line far below.
class NotDressedTest : public NurseryTest, public ::testing::WithParamInterface<bool> {};

TEST_P(NotDressedTest, TheItemIsResolvedByWhatElseIsThere) {
    const bool inBar = GetParam();
    Nursery n([inBar](Nursery& s) {
        if (inBar)
            s.mia->isInCharacterBar = true;
        else
            s.mia->willChangeDress = false;
    });
    DragItemTo(n, n.dress, Chest(n.mia));
    EXPECT_EQ(n.mia->currentDressNumber, 0);
    EXPECT_EQ(n.dress->currentIndexHolding, 2);
    EXPECT_FALSE(log.Contains("Changing Clothes"));
    EXPECT_NEAR(n.dress->GetNode().Position().y, -3.5f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Characters, NotDressedTest, ::testing::Values(true, false));

// A character who wears nothing known (number -1), or an item naming a garment the character does not
// have, cannot swap: the character keeps wearing exactly one of each.
struct BadSwapCase {
    int worn;
    int item;
};

class BadSwapTest : public NurseryTest, public ::testing::WithParamInterface<BadSwapCase> {};

TEST_P(BadSwapTest, IsSkipped) {
    const BadSwapCase c = GetParam();
    Nursery n([&](Nursery& s) { s.dress->currentIndexHolding = c.item; });
    n.mia->currentDressNumber = c.worn;
    DragItemTo(n, n.dress, Chest(n.mia));
    int worn = 0;
    for (auto& d : n.mia->arrayOfDress) worn += d->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(worn, 1);
    EXPECT_EQ(n.mia->currentDressNumber, c.worn);
    EXPECT_EQ(n.dress->currentIndexHolding, c.item);
    EXPECT_FALSE(ItemMover::dragLock.IsHeld());
}

INSTANTIATE_TEST_SUITE_P(Numbers, BadSwapTest, ::testing::Values(BadSwapCase{-1, 2}, BadSwapCase{0, 5}));

// Places: folded in the wardrobe (one of its folded places), unfolded on the rail.
struct PlaceCase {
    const char* area;
    const char* picture;
};

class PlaceTest : public NurseryTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(PlaceTest, SnapsAndShowsThePictureOfThePlace) {
    Nursery n;
    PlacingObjectData* area = std::string(GetParam().area) == "Wardrobe" ? n.wardrobe : n.rail;
    DragItemTo(n, n.dress, n.Point(area, 0).Position());
    EXPECT_EQ(ParentName(n.dress->GetNode()), std::string(GetParam().area) + "_P0");
    EXPECT_EQ(Nursery::PictureOf(*n.dress), GetParam().picture);
    EXPECT_TRUE(n.dress->ChildOfPAO);
    EXPECT_TRUE(log.Contains("Object is dragged inside an area"));
}

INSTANTIATE_TEST_SUITE_P(Places, PlaceTest,
                         ::testing::Values(PlaceCase{"Wardrobe", "Dress_folded_2"},
                                           PlaceCase{"Rail", "Dress_unfolded_2"}));

TEST_F(NurseryTest, OverAFloorLineItFoldsAndStaysWhereItWasLetGo) {
    Nursery n;
    DragItemTo(n, n.dress, {-0.5f, -3.42f, 0});
    EXPECT_TRUE(log.Contains("Ground Detected"));
    EXPECT_NEAR(n.dress->GetNode().Position().x, -0.5f, 1e-3f);
    EXPECT_NEAR(n.dress->GetNode().Position().y, -3.42f, 1e-3f);
    EXPECT_EQ(Nursery::PictureOf(*n.dress), "Dress_folded_2");
}

TEST_F(NurseryTest, WithNothingBelowTheItemGoesHome) {
    Nursery n;
    const rt::Vec3 home = n.dress->GetNode().Position();
    DragItemTo(n, n.dress, {-1, -4.5f, 0});
    EXPECT_TRUE(rt::NearlyEqual(n.dress->GetNode().Position(), home, 1e-3f));
}

TEST_F(NurseryTest, SwappedAboveEmptySpaceTheItemStaysFoldedAndTheLockIsFree) {
    // A character standing where no floor line lies below: the item has nowhere to fall.
    Nursery n;
    rt::Node& mia = n.mia->GetNode();
    mia.SetParent(nullptr);
    mia.SetPosition({-1, -4.8f, 0});
    const rt::Vec3 drop = mia.Position() + rt::Vec3{0, 0.4f, 0};
    n.dress->GetNode().SetParent(nullptr);
    n.dress->GetNode().SetPosition(drop);
    n.dress->InteractedWith();
    n.SettleAll();
    EXPECT_EQ(n.mia->currentDressNumber, 2);
    EXPECT_TRUE(rt::NearlyEqual(n.dress->GetNode().Position(), drop, 1e-3f));
    EXPECT_EQ(Nursery::PictureOf(*n.dress), "Dress_folded_0");
    EXPECT_FALSE(ItemMover::dragLock.IsHeld());
}

TEST_F(NurseryTest, APlaceThatSendsThingsHomeWinsOverTheSnap) {
    // The item starts under a moved parent, so "home" is not its local start taken as a world point.
    Nursery n([](Nursery& s) {
        rt::Node* shelf = s.room.world.CreateNode("Corner", s.room.room);
        shelf->SetPosition({-8, 1, 0});
        s.dress->GetNode().SetParent(shelf);
        s.dress->GetNode().SetLocalPosition({0.5f, -4.5f, 0});
    });
    const rt::Vec3 home = n.dress->GetNode().Position();
    DragItemTo(n, n.dress, n.Point(n.room.shelfArea, 0).Position());
    n.room.Seconds(1.5);
    EXPECT_TRUE(rt::NearlyEqual(n.dress->GetNode().Position(), home, 1e-3f));
    EXPECT_EQ(ParentName(n.dress->GetNode()), "Corner");
    EXPECT_FALSE(n.dress->ChildOfPAO) << "home, not in the place it shrank away from";
    EXPECT_TRUE(rt::NearlyEqual(n.dress->GetNode().LocalScale(), rt::Vec3{1, 1, 1}, 1e-3f));
    EXPECT_FALSE(ItemMover::dragLock.IsHeld());
}

}  // namespace
}  // namespace game::test
