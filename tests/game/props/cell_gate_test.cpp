// Cell gates: a hutch door that slides open with a green light and closed with a red one.
#include <gtest/gtest.h>

#include <optional>

#include "game/core/camera_controller.hpp"
#include "game/core/item_mover.hpp"
#include "game/interaction/interactable.hpp"
#include "game/interaction/placing_object_data.hpp"
#include "game/props/cell_door_handler.hpp"
#include "house.hpp"
#include "runtime/physics/box_collider.hpp"
#include "runtime/scene/node.hpp"

namespace game::test {
namespace {

// The hutch's frame is at (3, 2.5): the gate slides between world x 4.55 (closed) and 1.63 (open). The
// closed gate answers on a 2.9 x 2 box round it, the open one on a 1 x 2 box where it is pushed aside.
// Behind it: the hutch area with a bunny on its point, and a water bowl's plain collider.
class CellGateTest : public HouseTest {
  protected:
    rt::BoxCollider* Box(Playroom& r, const char* name, rt::Vec3 at, rt::Vec2 size, rt::Node* parent) {
        rt::Node* n = r.world.CreateNode(name, parent);
        n->SetPosition(at);
        auto* box = n->AddComponent<rt::BoxCollider>();
        box->SetSize(size);
        box->SetTrigger(true);
        return box;
    }
    void Build(bool startOpen = false) {
        room.emplace([&](Playroom& r) {
            rt::Node* hutch = r.world.CreateNode("Hutch", r.room);
            hutch->SetPosition({3, 2.5f, 0});
            gate = r.world.CreateNode("Gate", hutch);
            gate->SetLocalPosition({startOpen ? CellDoorHandler::kOpenX : CellDoorHandler::kClosedX, 0, 0});
            green = r.world.CreateNode("Green", hutch);
            red = r.world.CreateNode("Red", hutch);
            green->SetActive(startOpen);
            red->SetActive(!startOpen);
            area = r.MakeArea("Inside", {4.4f, 2.0f, 0}, {1.6f, 0.6f}, {0}, hutch);
            bunny = r.MakeItem("Bunny", {4.4f, 2.2f, 0}, 0.6f, 0.6f, 5, area->GetNode().Child(0));
            bunny->ChildOfPAO = true;
            bunny->arrayOfAreasToCollideWith = {AreaOf(area), AreaOf(r.tableArea)};
            bowl = Box(r, "Bowl", {3.9f, 1.7f, 0}, {0.5f, 0.2f}, hutch);
            handler = hutch->AddComponent<CellDoorHandler>();
            handler->Gate = gate;
            handler->GreenLight = green;
            handler->Redight = red;
            handler->CloseState = Box(r, "ClosedGate", {4.55f, 2.5f, 0}, {2.9f, 2}, hutch);
            handler->OpenState = Box(r, "OpenGate", {1.63f, 2.5f, 0}, {1, 2}, hutch);
            handler->AreaToEffect = {AreaOf(area), rt::Handle<rt::Collider>(bowl)};
            handler->isOpen = startOpen;
            handler->OpenSound = Playroom::Clip("gate_open.wav");
            handler->CloseSound = Playroom::Clip("gate_close.wav");
        });
    }
    Playroom& R() { return *room; }
    float GateX() { return gate->LocalPosition().x; }

    static constexpr rt::Vec3 kClosedGate{4.55f, 3.2f, 0};
    static constexpr rt::Vec3 kOpenGate{1.63f, 3.2f, 0};

    rt::Node *gate = nullptr, *green = nullptr, *red = nullptr;
    PlacingObjectData* area = nullptr;
    Interactable* bunny = nullptr;
    rt::BoxCollider* bowl = nullptr;
    CellDoorHandler* handler = nullptr;
    std::optional<Playroom> room;
};

TEST_F(CellGateTest, AGateThatStartsClosedIsSilentAndShowsRedOnceInPlace) {
    Build();
    EXPECT_TRUE(handler->working);
    R().Seconds(0.55);
    EXPECT_FALSE(handler->working);
    EXPECT_TRUE(red->ActiveSelf());
    EXPECT_FALSE(green->ActiveSelf());
    EXPECT_NEAR(GateX(), CellDoorHandler::kClosedX, 1e-4f);
    EXPECT_FALSE(bunny->isAllowToDrag);
    EXPECT_FALSE(AreaOf(area)->Enabled());
    EXPECT_TRUE(R().Audio().Events().empty());
}

TEST_F(CellGateTest, AGateThatStartsOpenSoundsItsOpeningAndItsFirstClosingIsSilent) {
    Build(true);
    EXPECT_EQ(R().Plays("gate_open.wav"), 1);
    R().Seconds(0.55);
    EXPECT_TRUE(green->ActiveSelf());
    EXPECT_TRUE(bunny->isAllowToDrag);
    Tap(R(), kOpenGate);
    R().Seconds(0.55);
    EXPECT_EQ(R().Plays("gate_close.wav"), 0);
    Tap(R(), kClosedGate);
    R().Seconds(0.55);
    Tap(R(), kOpenGate);
    R().Seconds(0.55);
    EXPECT_EQ(R().Plays("gate_open.wav"), 2);
    EXPECT_EQ(R().Plays("gate_close.wav"), 1);
}

TEST_F(CellGateTest, OpeningSlidesTheGateAsideAndFreesTheBunnyOnlyOnceItIsOpen) {
    Build();
    R().Seconds(0.55);
    R().Press(kClosedGate);
    EXPECT_TRUE(*ItemMover::stop);
    EXPECT_TRUE(*CameraController::stop);
    R().Release();
    EXPECT_FALSE(*ItemMover::stop);
    EXPECT_EQ(R().Plays("gate_open.wav"), 1);
    EXPECT_FALSE(red->ActiveSelf());
    EXPECT_FALSE(green->ActiveSelf());
    R().Seconds(0.25);
    EXPECT_FALSE(bunny->isAllowToDrag) << "still sliding";
    Tap(R(), kOpenGate);
    EXPECT_TRUE(handler->working) << "a press during the slide changes nothing";
    R().Seconds(0.3);
    EXPECT_NEAR(GateX(), CellDoorHandler::kOpenX, 1e-4f);
    EXPECT_TRUE(green->ActiveSelf());
    EXPECT_TRUE(bunny->isAllowToDrag);
    EXPECT_TRUE(AreaOf(area)->Enabled());
    EXPECT_TRUE(handler->IsOpenNow());

    Tap(R(), kOpenGate);
    EXPECT_FALSE(bunny->isAllowToDrag) << "locked as the closing starts";
    EXPECT_FALSE(handler->IsOpenNow());
}

TEST_F(CellGateTest, OpeningSwitchesBackOnEveryColliderTheClosingSwitchedOff) {
    Build();
    R().Seconds(0.55);
    ASSERT_FALSE(bowl->Enabled());
    Tap(R(), kClosedGate);
    R().Seconds(0.6);
    EXPECT_TRUE(bowl->Enabled()) << "the bowl has no placing area, but the gate switched it off";
}

TEST_F(CellGateTest, AGateSwitchedOffMidSlideEndsWhereItWasGoingAndGivesBackItsLocks) {
    Build();
    R().Seconds(0.55);
    R().Press(kClosedGate);
    R().Seconds(0.1);
    handler->SetEnabled(false);
    EXPECT_FALSE(*ItemMover::stop);
    EXPECT_FALSE(*CameraController::stop);
    EXPECT_FALSE(handler->working);
    EXPECT_NEAR(GateX(), CellDoorHandler::kOpenX, 1e-4f);
    EXPECT_TRUE(green->ActiveSelf());
    EXPECT_TRUE(bunny->isAllowToDrag);
    R().Release();
    handler->SetEnabled(true);
    Tap(R(), kOpenGate);
    EXPECT_TRUE(handler->working) << "it answers presses again";
}

TEST_F(CellGateTest, AGateDestroyedMidSlideGivesBackItsLocks) {
    Build();
    R().Seconds(0.55);
    R().Press(kClosedGate);
    R().Seconds(0.1);
    R().world.Destroy(&handler->GetNode());
    R().Seconds(0.6);  // past the end the slide was heading for
    EXPECT_FALSE(*ItemMover::stop);
    EXPECT_FALSE(*CameraController::stop);
    R().Release();
}

}  // namespace
}  // namespace game::test
