// Depth sorting: world sorting among touching neighbours by height, place sorting, the order queries.
#include <gtest/gtest.h>

#include "../core/playroom.hpp"
#include "game/core/item_mover.hpp"
#include "game/interaction/interactable.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"

namespace game::test {
namespace {

/// A stand-in for the character kind of a later subsystem, through the hooks Interactable offers.
class ToyCharacter : public Interactable {
    RT_COMPONENT(ToyCharacter)

  public:
    bool inBar = false;
    // The kind claims to be a character without condition, while the answer about the bar follows
    // the field, so a test can switch it per case.
    bool HoldsCharacterManager() const override { return true; }
    bool IsInCharacterBar() const override { return inBar; }
};

// The helpers return orders and layers as lists, so that one comparison covers the object's own
// sprite and its parts together.
class SortingTest : public PlayroomTest {
  protected:
    /// An object of three sprites (itself and two parts) at orders first..first+2, on a box `h` high.
    Interactable* Stack(const std::string& name, rt::Vec3 pos, int first, float h = 2.2f) {
        // The default height of 2.2 makes two stacks whose centres are 2 apart overlap by 0.2. At
        // heights 1 and -1 they span -0.1 to 2.1 and -2.1 to 0.1, which counts as touching.
        room.Hold();
        Interactable* it = room.MakeItem(name, pos, 1, h, first, room.room);
        for (int i = 1; i <= 2; ++i)
            room.AddSprite(room.world.CreateNode(name + "_part" + std::to_string(i), &it->GetNode()), 0.5f,
                           0.5f, first + i);
        room.Wake();
        return it;
    }
    static std::vector<int> Orders(const Interactable* it) {
        std::vector<int> out;
        // Passing true includes inactive nodes. The object's own sprite comes first, then its
        // parts in child order, and the expected lists rely on that.
        for (auto* s : it->GetNode().GetComponentsInChildren<rt::SpriteRenderer>(true))
            out.push_back(s->sortingOrder);
        return out;
    }
    static std::vector<std::string> Layers(const Interactable* it) {
        std::vector<std::string> out;
        for (auto* s : it->GetNode().GetComponentsInChildren<rt::SpriteRenderer>(true))
            out.push_back(s->sortingLayerName);
        return out;
    }
    using Ints = std::vector<int>;

    Playroom room;
};

// The group is laid out from the top down, starting at the scene's minimum of 0: A takes 0 to 2
// and B continues at 3. A larger order is drawn in front, so the lower object covers the higher
// one.
TEST_F(SortingTest, TheHigherOfTwoTouchingObjectsGoesBehind) {
    Interactable* a = Stack("A", {-7, 1, 0}, 5);
    Interactable* b = Stack("B", {-7, -1, 0}, 0);
    // One sprite is put on the drag layer first, to show that sorting also returns the layers to
    // "Default".
    b->GetNode().GetComponent<rt::SpriteRenderer>()->sortingLayerName = "Drag_Layer";
    b->ChangeMySortingOrderAccordingToWorld();
    EXPECT_EQ(Orders(a), (Ints{0, 1, 2}));
    EXPECT_EQ(Orders(b), (Ints{3, 4, 5}));
    EXPECT_EQ(Layers(b), (std::vector<std::string>{"Default", "Default", "Default"}));
}

// The sort is started from the higher object this time, and the lower one is still numbered after
// it, from 13.
TEST_F(SortingTest, TheScenesMinimumOrderIsWhereTheLayoutStarts) {
    room.mainScript->minimumSortingOrderForScene = 10;
    Interactable* a = Stack("A", {-7, 1, 0}, 5);
    Interactable* b = Stack("B", {-7, -1, 0}, 0);
    a->ChangeMySortingOrderAccordingToWorld();
    EXPECT_EQ(Orders(a), (Ints{10, 11, 12}));
    EXPECT_EQ(Orders(b), (Ints{13, 14, 15}));
}

// A spans heights 0.4 to 2.6, B -1.1 to 1.1 and C -2.6 to -0.4. A and C have a gap of 0.8 between
// them, so C can join just by way of B, which means the search goes on from each neighbour it
// finds.
TEST_F(SortingTest, AChainOfTouchingObjectsIsOneGroup) {
    Interactable* a = Stack("A", {-7, 1.5f, 0}, 0);
    Interactable* b = Stack("B", {-6.2f, 0, 0}, 0);
    Interactable* c = Stack("C", {-5.4f, -1.5f, 0}, 0);  // touches B, not A
    a->ChangeMySortingOrderAccordingToWorld();
    EXPECT_EQ(Orders(a), (Ints{0, 1, 2}));
    EXPECT_EQ(Orders(b), (Ints{3, 4, 5}));
    EXPECT_EQ(Orders(c), (Ints{6, 7, 8}));
}

TEST_F(SortingTest, OfEqualHeightsTheSortedObjectGoesInFrontAndTheRestKeepTheirFoundOrder) {
    Interactable* a = Stack("A", {-7, 0, 0}, 0);
    Interactable* b = Stack("B", {-6.2f, 0, 0}, 0);
    Interactable* c = Stack("C", {-5.4f, 0, 0}, 0);
    b->ChangeMySortingOrderAccordingToWorld();
    EXPECT_EQ(Orders(a), (Ints{0, 1, 2}));
    EXPECT_EQ(Orders(c), (Ints{3, 4, 5}));
    EXPECT_EQ(Orders(b), (Ints{6, 7, 8})) << "the object just put down is drawn in front of its level";
}

// Low ends at -1.5 and High begins at 1.5, so they do not touch and High is found by the ray
// alone. Beside overlaps High from x -6.7 to -6.5 but is missed by the ray at x -7, and it keeps 9
// to 11.
TEST_F(SortingTest, ObjectsStraightAboveJoinButAreNotSearchedFurther) {
    Interactable* low = Stack("Low", {-7, -2, 0}, 0, 1);
    Interactable* high = Stack("High", {-7, 2, 0}, 0, 1);             // found by the upward ray
    Interactable* besideHigh = Stack("Beside", {-6.2f, 2, 0}, 9, 1);  // touches High only
    low->ChangeMySortingOrderAccordingToWorld();
    EXPECT_EQ(Orders(high), (Ints{0, 1, 2}));
    EXPECT_EQ(Orders(low), (Ints{3, 4, 5}));
    EXPECT_EQ(Orders(besideHigh), (Ints{9, 10, 11}));
}

// A touches B and Above lies straight over it, so both ways of finding neighbours are covered. The
// flag alone keeps them out, and B is then numbered from 0 as if it stood by itself.
TEST_F(SortingTest, ObjectsInsidePlacingAreasAreLeftAlone) {
    Interactable* a = Stack("A", {-7, 1, 0}, 5);
    Interactable* b = Stack("B", {-7, -1, 0}, 0);
    Interactable* above = Stack("Above", {-7, 4, 0}, 20, 1);
    a->ChildOfPAO = true;
    above->ChildOfPAO = true;
    b->ChangeMySortingOrderAccordingToWorld();
    EXPECT_EQ(Orders(a), (Ints{5, 6, 7}));
    EXPECT_EQ(Orders(above), (Ints{20, 21, 22}));
    EXPECT_EQ(Orders(b), (Ints{0, 1, 2}));
}

TEST_F(SortingTest, CharactersSortOnlyThroughTheirOwnRuleAndNeverInTheBar) {
    struct Case {
        const char* name;
        bool inBar;
        Ints expected;
    };
    // On the floor the single sprite above takes 0 and the character follows with 1 to 3. In the
    // bar the character keeps the 0 to 2 it was built with.
    const Case cases[] = {
        {"a character on the floor", false, {1, 2, 3}},
        {"a character in the bar", true, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        room.Hold();
        rt::Node* n = room.world.CreateNode(std::string("Kid") + (c.inBar ? "Bar" : "Floor"), room.room);
        // The two cases share one room, so they stand 20 units apart and cannot join each other's
        // group.
        n->SetPosition({c.inBar ? -10.0f : 10.0f, -1, 0});
        n->SetTag("Character");
        // The first sprite goes on the character's own node and the other two on child nodes,
        // giving orders 0, 1 and 2.
        for (int i = 0; i < 3; ++i) room.AddSprite(i == 0 ? n : room.world.CreateNode("part", n), 1, 1, i);
        n->AddComponent<rt::BoxCollider>()->SetSize({1, 2.2f});
        auto* kid = n->AddComponent<ToyCharacter>();
        kid->inBar = c.inBar;
        Interactable* top = room.MakeItem(std::string("Top") + (c.inBar ? "Bar" : "Floor"),
                                          {c.inBar ? -10.0f : 10.0f, 1, 0}, 1, 2.2f, 7, room.room);
        room.Wake();
        kid->ChangeMySortingOrderAccordingToWorld();
        EXPECT_EQ(Orders(kid), c.expected);
        // The object above goes from 7 to 0 in both cases: a sort called on a character in the bar
        // still lays out its neighbour.
        EXPECT_EQ(Orders(top), (Ints{0}));
    }
}

// The tag without the character kind takes B out of the layout. Had it taken part, it would have
// followed A with 3 to 5; instead it keeps its orders while A starts at 0.
TEST_F(SortingTest, ATaggedCharacterWithoutTheCharacterKindIsNeverReSorted) {
    Interactable* a = Stack("A", {-7, 1, 0}, 5);
    Interactable* b = Stack("B", {-7, -1, 0}, 0);
    b->GetNode().SetTag("Character");
    a->ChangeMySortingOrderAccordingToWorld();
    EXPECT_EQ(Orders(b), (Ints{0, 1, 2}));
    EXPECT_EQ(Orders(a), (Ints{0, 1, 2}));
}

TEST_F(SortingTest, TheDraggedObjectIsSkippedAndPlaceSortingLeavesItAlone) {
    Interactable* a = Stack("A", {-7, 1, 0}, 5);
    Interactable* b = Stack("B", {-7, -1, 0}, 0);
    // The press makes B the selected item, which both kinds of sorting check for.
    room.Press(b->GetNode().Position());
    ASSERT_EQ(ItemMover::selectedItem->Get(), &b->GetNode());
    // An order of 40 is asked for and must have no effect, because it would pull the object out of
    // the drag layer in the middle of a drag.
    b->ChangeMySortingOrderAccordingToPlace(40, "Default");
    EXPECT_EQ(Orders(b), (Ints{0, 1, 2}));
    EXPECT_EQ(Layers(b)[0], "Drag_Layer");
    // A is numbered as if B were not there, although their boxes touch.
    a->ChangeMySortingOrderAccordingToWorld();
    EXPECT_EQ(Orders(a), (Ints{0, 1, 2}));
    EXPECT_EQ(Orders(b), (Ints{0, 1, 2}));
}

TEST_F(SortingTest, GroundSortingShiftsTheWholeObjectAndKeepsItsSpacing) {
    room.Hold();
    Interactable* it = room.MakeItem("Odd", {-7, 0, 0}, 1, 1, 4, room.room);
    room.AddSprite(room.world.CreateNode("p1", &it->GetNode()), 1, 1, 9);
    rt::Node* hidden = room.world.CreateNode("p2", &it->GetNode());
    room.AddSprite(hidden, 1, 1, 2);
    hidden->SetActive(false);
    room.Wake();
    EXPECT_EQ(it->GetLowesetSortingOrder(), 2) << "inactive sprites count";
    EXPECT_EQ(it->GetHighestSortingOrder(), 9);
    // The whole object moves by one amount, so that its lowest sprite lands on the given order: 10
    // minus 2 is 8, which turns 4, 9 and 2 into 12, 17 and 10. The hidden part has the lowest
    // order, so leaving it out would change the shift.
    it->ChangeMySortingOrderAccordingToGround(10, "Character_Layer");
    EXPECT_EQ(Orders(it), (Ints{12, 17, 10}));
    EXPECT_EQ(Layers(it),
              (std::vector<std::string>{"Character_Layer", "Character_Layer", "Character_Layer"}));
}

TEST_F(SortingTest, TheTappingOrderIgnoresHiddenPartsAndNestedInteractables) {
    room.Hold();
    Interactable* tray = room.MakeItem("Tray", {-7, 0, 0}, 2, 1, 3, room.room);
    Interactable* cupOnTray = room.MakeItem("TrayCup", {-7, 0.2f, 0}, 0.5f, 0.5f, 9, &tray->GetNode());
    rt::Node* ghost = room.world.CreateNode("Ghost", &tray->GetNode());
    room.AddSprite(ghost, 1, 1, 12)->color.a = 0;
    rt::Node* handle = room.world.CreateNode("Handle", &tray->GetNode());
    room.AddSprite(handle, 1, 1, 2);
    room.Wake();
    // The fully transparent ghost at 12 and the nested cup at 9 do not count, and the handle at 2
    // lies below the tray's own 3.
    EXPECT_EQ(tray->GetHighestSortingOrderTapping(), 3);
    room.AddSprite(room.world.CreateNode("Rim", &tray->GetNode()), 1, 1, 5);
    EXPECT_EQ(tray->GetHighestSortingOrderTapping(), 5) << "a visible part raises it";
    EXPECT_EQ(cupOnTray->GetHighestSortingOrderTapping(), 9);
    // This spot lies inside both boxes. The cup's 9 beats the tray's 5, and if nested objects
    // counted for the tray, the two would tie at 9.
    room.Press({-7, 0.2f, 0});
    EXPECT_EQ(ItemMover::selectedItem->Get(), &cupOnTray->GetNode())
        << "the cup wins the press over its tray";
}

TEST_F(SortingTest, AnObjectOnTheFloorIsWorldSortedWhenItStarts) {
    room.Hold();
    Interactable* a = room.MakeItem("Near", {-7, -3, 0}, 1, 1, 30, room.room);
    // The flag alone asks for sorting at the start, since nothing is dragged or dropped in this
    // test.
    a->isAlreadyOnGround = true;
    room.Wake();
    room.Frame();
    EXPECT_EQ(Orders(a), (Ints{0}));
    // A reset goes back to this value, so it has to be the order the scene gave and not the 0 that
    // sorting hands out.
    EXPECT_EQ(a->initSortingOrder, 30) << "recorded before the sorting";
}

}  // namespace
}  // namespace game::test
