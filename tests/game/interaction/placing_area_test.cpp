// Placing areas: their points, the order they hand out, their owner's animation, the instrument holder.
#include <gtest/gtest.h>

#include "../core/playroom.hpp"
#include "game/interaction/interactable.hpp"
#include "game/interaction/placing_object_data.hpp"
#include "game/interaction/placing_object_data_event_handler.hpp"
#include "runtime/anim/animator.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"

namespace game::test {
namespace {

// GoogleTest makes a new fixture object for each test, so the changes a test makes to its room,
// such as an added point or a switched mode, do not reach the next one.
class PlacingAreaTest : public PlayroomTest {
  protected:
    Playroom room;
};

// In automatic mode the area answers one above its reference sprite, so order 7 gives 8 and the 20
// in the field is ignored. In manual mode the field itself is the answer.
TEST_F(PlacingAreaTest, TheOrderToPlaceFollowsTheReferenceSpriteUnlessManual) {
    auto* ref = room.table->GetComponent<rt::SpriteRenderer>();
    ref->sortingOrder = 7;
    room.tableArea->sortingOrderOfPlacingObject = 20;
    EXPECT_EQ(room.tableArea->getSortingOrderToPlace(), 8);
    room.tableArea->isManualMode = true;
    // Written a second time so that the manual answer does not depend on what the automatic query
    // may have left in this field.
    room.tableArea->sortingOrderOfPlacingObject = 20;
    EXPECT_EQ(room.tableArea->getSortingOrderToPlace(), 20);
    ref->sortingLayerName = "Character_Layer";
    room.tableArea->isManualMode = false;
    // Back in automatic mode the layer, too, is taken from the reference sprite.
    EXPECT_EQ(room.tableArea->getSortingLayerNameToPlace(), "Character_Layer");
}

// The new point is added while the area is disabled, so the fourth entry must come from reading
// the children again on enabling. It goes to the end, at index 3, which keeps the indices of the
// older points.
TEST_F(PlacingAreaTest, AutoPointsAreReadAgainEachTimeTheAreaIsEnabled) {
    ASSERT_EQ(room.tableArea->arrayOfPoints.size(), 3u);
    room.tableArea->SetEnabled(false);
    room.world.CreateNode("TableArea_P3", &room.tableArea->GetNode());
    room.tableArea->SetEnabled(true);
    ASSERT_EQ(room.tableArea->arrayOfPoints.size(), 4u);
    EXPECT_EQ(room.tableArea->arrayOfPoints[3].Get()->Name(), "TableArea_P3");
}

// With no points to choose from, the area's own node becomes the parent of the dropped cup.
TEST_F(PlacingAreaTest, AnAutoAreaWithoutChildrenTakesDropsUnderItself) {
    EXPECT_TRUE(room.plateArea->arrayOfPoints.empty());
    room.mover->isScalingEffectUse = false;
    room.Drag(room.cup->GetNode().Position(), {2, -1.2f, 0});
    EXPECT_EQ(ParentName(room.cup->GetNode()), "Plate");
}

// The collider is added before the area, and nothing here marks it as a trigger. The flag found
// after the first frame was therefore set by the area itself.
TEST_F(PlacingAreaTest, TheAreaMakesItsColliderATrigger) {
    room.Hold();
    rt::Node* n = room.world.CreateNode("Bench", room.room);
    n->AddComponent<rt::BoxCollider>();
    auto* area = n->AddComponent<PlacingObjectData>();
    room.Wake();
    room.Frame();
    EXPECT_TRUE(area->myCollider2D.Get()->IsTrigger());
}

// Comparing the whole list also proves that this is the single warning logged. The message names
// the node by its path from the scene root, not by its bare name.
TEST_F(PlacingAreaTest, AnAreaWithoutAColliderSaysSo) {
    room.Hold();
    room.world.CreateNode("Cloud", room.room)->AddComponent<PlacingObjectData>();
    room.Wake();
    room.Frame();
    EXPECT_EQ(log.Texts(rt::LogLevel::Warning),
              std::vector<std::string>{
                  "PlacingObjectData on 'Room/Cloud': a placing area without a collider takes no drops"});
}

TEST_F(PlacingAreaTest, AnOwnerSentIntoItsClipByAnObjectAtTheStartStaysUntilADropSendsItAgain) {
    // Scene start with a cushion already on the sofa's first point: the owner plays the clip.
    Interactable* cushion = nullptr;
    rt::Animator* sofa = nullptr;
    PlacingObjectData* seat = nullptr;
    room.Hold();
    rt::Node* sofaNode = room.world.CreateNode("Sofa", room.room);
    sofaNode->SetPosition({-7, 2, 0});
    sofa = sofaNode->AddComponent<rt::Animator>();
    sofa->clips = {Playroom::Animation("Empty"), Playroom::Animation("Sat")};
    seat = room.MakeArea("Seat", {-7, 2, 0}, {1, 1}, {0}, sofaNode);
    seat->UseAnimattorOfParent = true;
    seat->MyParent = sofa;
    seat->clipToPlay = Playroom::Animation("Sat");
    cushion = room.MakeItem("Cushion", {-7, 2, 0}, 0.5f, 0.5f, 3, seat->GetNode().Child(0));
    cushion->ChildOfPAO = true;
    cushion->arrayOfAreasToCollideWith = {seat->GetNode().GetComponent<rt::Collider>()};
    room.Wake();
    room.Frame();
    EXPECT_EQ(sofa->CurrentState(), "Sat");
    EXPECT_EQ(log.Count("here"), 1);
    EXPECT_TRUE(seat->ForOnceTimeCalling) << "the start step latched it again";

    // The cushion leaves: nothing sends the owner back.
    room.Drag(cushion->GetNode().Position(), {7, -3, 0});
    EXPECT_EQ(sofa->CurrentState(), "Sat");
    EXPECT_EQ(log.Count("Calling From Placing Area"), 0);

    // Dropped again it sends the owner in, and when it leaves the owner comes back.
    room.Drag(cushion->GetNode().Position(), {-7, 2, 0});
    EXPECT_FALSE(seat->ForOnceTimeCalling);
    room.Drag(cushion->GetNode().Position(), {7, -3, 0});
    EXPECT_EQ(sofa->CurrentState(), "Empty");
    EXPECT_EQ(log.Count("Calling From Placing Area"), 1);
}

class InstrumentTest : public PlayroomTest {
  protected:
    InstrumentTest()
        : room([this](Playroom& r) {
              rt::Node* kid = r.world.CreateNode("Kid", r.room);
              animator = kid->AddComponent<rt::Animator>();
              animator->clips = {Playroom::Animation("Ideal Position"), Playroom::Animation("PlayGuitar"), Playroom::Animation("PlayBaja")};
              rt::Node* stage = r.world.CreateNode("Stage", r.room);
              holder = r.world.CreateNode("Holder", stage);
              auto* h = stage->AddComponent<PlacingObjectDataEventHandler>();
              h->character = kid;
          }) {}
    rt::Animator* animator = nullptr;
    rt::Node* holder = nullptr;
    Playroom room;
};

// The name of the node on the holder picks the state: "Guitar" leads to "PlayGuitar" and "Baja" to
// "PlayBaja".
TEST_F(InstrumentTest, ACharacterPlaysWhileItsInstrumentSitsOnTheHolder) {
    struct Case {
        const char* instrument;
        const char* state;
    };
    for (Case c : {Case{"Guitar", "PlayGuitar"}, Case{"Baja", "PlayBaja"}}) {
        SCOPED_TRACE(c.instrument);
        rt::Node* it = room.world.CreateNode(c.instrument, holder);
        room.Frame();
        EXPECT_EQ(animator->CurrentState(), c.state);
        // The clip has length 1, so a play that began anew on every frame would stay near time
        // zero and never pass 0.1.
        room.Frames(10);
        EXPECT_GT(animator->NormalizedTime(), 0.1f) << "asked every frame, but not restarted";
        // Moving the instrument away brings the idle state, and it also empties the holder for the
        // next case.
        it->SetParent(room.room);
        room.Frame();
        EXPECT_EQ(animator->CurrentState(), "Ideal Position");
    }
}

TEST_F(InstrumentTest, OtherThingsOnTheHolderChangeNothing) {
    // The state is set by hand to something other than idle, so that an unwanted request for idle
    // would show up in the checks below.
    animator->Play("PlayBaja");
    room.world.CreateNode("Drum", holder);
    room.Frames(2);
    EXPECT_EQ(animator->CurrentState(), "PlayBaja");
    holder->Child(0)->SetParent(room.room);
    room.Frames(2);
    EXPECT_EQ(animator->CurrentState(), "PlayBaja") << "no instrument was there, so no idle is asked for";
}

}  // namespace
}  // namespace game::test
