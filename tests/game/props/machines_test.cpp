// Things pressed rather than dragged: a present dispenser and a desk lamp's head on a jointed arm.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

#include "../core/playroom.hpp"
#include "game/props/hinge_machines_objects.hpp"
#include "game/props/object_generator.hpp"
#include "game/props/props_registration.hpp"
#include "game/core/camera_controller.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/item_mover.hpp"
#include "runtime/physics/box_collider.hpp"
#include "runtime/scene/node.hpp"

namespace game::test {
namespace {

// ---- Dispenser

// The dispenser stands at (6, 1), 1.6 units square, with its exit at (6, -0.5) above the floor. Its
// children are a picture and then `inside` spare presents; its pool holds `pool` presents of its own,
// kept elsewhere and hidden at start.
class DispenserTest : public PlayroomTest {
  protected:
    DispenserTest() { RegisterPropsComponents(); }
    void Build(int pool, int inside, bool pick, bool infinite) {
        room.emplace([&, pool, inside, pick, infinite](Playroom& r) {
            rt::Node* n = r.world.CreateNode("Dispenser", r.room);
            n->SetPosition(kAt);
            r.AddSprite(r.world.CreateNode("Picture", n), 1.6f, 1.6f, 3);
            n->AddComponent<rt::BoxCollider>()->SetSize({1.6f, 1.6f});
            for (int i = 0; i < inside; ++i) {
                Interactable* spare = r.MakeItem("Spare" + std::to_string(i), kAt, 0.5f, 0.5f, 4, n);
                spare->isAllowToDrag = false;
                spare->GetNode().SetActive(false);
                spares.push_back(spare);
            }
            dispenser = n->AddComponent<ObjectGenerator>();
            exit = r.world.CreateNode("Exit", n);
            exit->SetPosition({6, -0.5f, 0});
            dispenser->instantiationPoint = exit;
            dispenser->isObjectPickWhenClick = pick;
            dispenser->isGenerateInfinite = infinite;
            dispenser->isObjectToHideAutoAtStart = true;
            dispenser->tappingSound = Playroom::Clip("pop.wav");
            rt::Node* store = r.world.CreateNode("Store", r.room);
            for (int i = 0; i < pool; ++i) {
                Interactable* p = r.MakeItem("Present" + std::to_string(i), {-7.0f + i, 3, 0}, 0.6f, 0.6f, 6, store);
                presents.push_back(p);
                dispenser->arrayOfObjectsHolding.emplace_back(&p->GetNode());
            }
        });
    }
    /// A press on the dispenser and a lift there.
    void PressDispenser() {
        room->Press(kAt);
        room->Release();
        room->Settle();
    }
    static constexpr rt::Vec3 kAt{6, 1, 0};
    std::optional<Playroom> room;
    ObjectGenerator* dispenser = nullptr;
    rt::Node* exit = nullptr;
    std::vector<Interactable*> presents, spares;
};

TEST_F(DispenserTest, APoolOfThreeHandsOutItsPresentsInTurnThenTheFirstAgainFromWhereverItIs) {
    Build(3, 0, false, true);
    Playroom& r = *room;
    for (Interactable* p : presents) {
        EXPECT_FALSE(p->GetNode().ActiveSelf()) << "hidden at start";
        EXPECT_FALSE(p->isAllowToDrag);
    }
    std::vector<std::string> out;
    for (int i = 0; i < 3; ++i) {
        PressDispenser();
        out.push_back(presents[static_cast<size_t>(i)]->GetNode().Name());
        Interactable* p = presents[static_cast<size_t>(i)];
        EXPECT_TRUE(p->GetNode().ActiveSelf());
        EXPECT_TRUE(p->isAllowToDrag);
        EXPECT_EQ(p->GetNode().Parent(), r.floor->Parent()) << "dropped out of the exit onto the floor";
        EXPECT_NEAR(p->GetNode().Position().x, 6, 1e-3f);
    }
    r.Drag(presents[0]->GetNode().Position(), {-2, -3.4f, 0});
    PressDispenser();
    EXPECT_NEAR(presents[0]->GetNode().Position().x, 6, 1e-3f) << "the first again, taken from the floor";
    EXPECT_EQ(dispenser->currentIndexToActive, 1);
    EXPECT_EQ(r.Plays("pop.wav"), 4);
}

// Used up without refill: what is left inside drops out, the child at index 1 each time.
TEST_F(DispenserTest, UsedUpWithoutRefillItDropsOutWhatIsInsideThenNothing) {
    Build(3, 2, false, false);
    Playroom& r = *room;
    for (int i = 0; i < 3; ++i) PressDispenser();
    PressDispenser();
    EXPECT_TRUE(spares[0]->GetNode().ActiveSelf()) << "the fourth press: the first spare";
    EXPECT_FALSE(spares[1]->GetNode().ActiveSelf());
    EXPECT_NE(spares[0]->GetNode().Parent(), &dispenser->GetNode());
    PressDispenser();
    EXPECT_TRUE(spares[1]->GetNode().ActiveSelf()) << "the fifth: the second";
    const int objectsOut = dispenser->HandedOut();
    PressDispenser();
    EXPECT_EQ(dispenser->HandedOut(), objectsOut) << "the sixth: nothing, and the exit stays where it is";
    EXPECT_EQ(exit->Parent(), &dispenser->GetNode());
    EXPECT_EQ(dispenser->currentIndexToActive, 3);
    EXPECT_EQ(r.Plays("pop.wav"), 6);
}

TEST_F(DispenserTest, PickedOnPressThePresentIsUnderTheFingerAndFollowsItThenDropsByItself) {
    Build(2, 0, true, true);
    Playroom& r = *room;
    r.Press({6.3f, 1.2f, 0});
    rt::Node& p = presents[0]->GetNode();
    ASSERT_EQ(ItemMover::selectedItem->Get(), &p) << "lifted at once";
    EXPECT_TRUE(rt::NearlyEqual(p.Position(), rt::Vec3{6.3f, 1.2f, 0}, 1e-3f));
    r.MoveTo({-4, -1.25f, 0}, 6);
    EXPECT_TRUE(rt::NearlyEqual(p.Position(), rt::Vec3{-4, -1.25f, 0}, 1e-3f));
    r.Release();
    r.Settle();
    EXPECT_EQ(p.Parent(), r.floor->Parent()) << "not allowed onto the table: it falls to the floor";
    EXPECT_NEAR(p.Position().y, -3.5f, 1e-3f);
}

// One finger cannot press the dispenser while it carries something; the dispenser is told of a press
// directly, as a second touch would reach it.
TEST_F(DispenserTest, APressWhileSomethingIsCarriedDoesNothingAndIsSilent) {
    Build(2, 0, false, true);
    Playroom& r = *room;
    r.Press(r.cup->GetNode().Position());
    ASSERT_NE(ItemMover::selectedItem->Get(), nullptr);
    dispenser->OnPointerDown();
    EXPECT_EQ(dispenser->HandedOut(), 0);
    EXPECT_EQ(r.Plays("pop.wav"), 0);
    r.Release();
}

TEST_F(DispenserTest, AnEmptyPoolHandsOutNothingAndSaysSoOnce) {
    for (bool infinite : {true, false}) {
        SCOPED_TRACE(infinite ? "refilling" : "not refilling");
        rt::StaticsRegistry::ResetAll();
        log.Clear();
        Build(0, 0, true, infinite);
        for (int i = 0; i < 3; ++i) PressDispenser();
        EXPECT_EQ(dispenser->HandedOut(), 0);
        EXPECT_EQ(log.Count("ObjectGenerator on 'Room/Dispenser': its pool is empty; a press hands out nothing"), 1);
        EXPECT_EQ(room->Plays("pop.wav"), 3) << "the press still answers";
        EXPECT_FALSE(*CameraController::stop);
        room.reset();
    }
}

// The drag controller lifts nothing while the last drop settles: the present handed out then drops
// from where it is instead of hanging in the air at the finger.
TEST_F(DispenserTest, APresentTheDragControllerRefusesDropsFromWhereItIs) {
    Build(2, 0, true, true);
    Playroom& r = *room;
    *ItemMover::stop = true;  // a drop still settling
    r.Press({6, 1.4f, 0});
    rt::Node& p = presents[0]->GetNode();
    EXPECT_EQ(ItemMover::selectedItem->Get(), nullptr);
    *ItemMover::stop = false;
    r.Release();
    r.Settle();
    EXPECT_EQ(p.Parent(), r.floor->Parent());
    EXPECT_NEAR(p.Position().y, -3.5f, 1e-3f) << "it fell to the floor";
    EXPECT_NEAR(p.Position().x, 6, 1e-3f);
}

// ---- Hinged machine

// A desk lamp's head at (0, 0) drives a target node that starts on it; the focus, when there is one,
// is straight above at (0, 3).
class HingeTest : public PlayroomTest {
  protected:
    HingeTest() { RegisterPropsComponents(); }
    void Build(bool focus) {
        room.emplace([&, focus](Playroom& r) {
            target = r.world.CreateNode("Target", r.room);
            head = r.world.CreateNode("Head", r.room);
            head->AddComponent<rt::BoxCollider>()->SetSize({1, 1});
            hinge = head->AddComponent<HingeMachinesObjects>();
            hinge->IK_CCD = target;
            if (focus) {
                rt::Node* f = r.world.CreateNode("Focus", r.room);
                f->SetPosition({0, 3, 0});
                hinge->focusPoint = f;
            }
        });
    }
    float HeadAngle() const {
        const float z = head->Euler().z;
        return z > 180 ? z - 360 : z;
    }
    std::optional<Playroom> room;
    rt::Node* target = nullptr;
    rt::Node* head = nullptr;
    HingeMachinesObjects* hinge = nullptr;
};

TEST_F(HingeTest, TheTargetFollowsTheFingerAndTheHeadEasesTowardsItsFocus) {
    Build(true);
    Playroom& r = *room;
    r.Press({0.2f, 0.1f, 0});
    EXPECT_TRUE(*CameraController::stop) << "no pan while the lamp is held";
    EXPECT_TRUE(rt::NearlyEqual(hinge->offset, rt::Vec3{}, 1e-4f));
    r.MoveTo({1.2f, -0.9f, 0});
    EXPECT_TRUE(rt::NearlyEqual(target->Position(), rt::Vec3{1.2f, -0.9f, 0}, 1e-3f)) << "moved with the finger";
    // The head stays where it is (the rig moves it): its focus is still straight above.
    float before = HeadAngle();
    EXPECT_NEAR(before, 90.0f / 6, 0.05f) << "a sixth of the way at 60 frames a second";
    r.Frame();
    EXPECT_NEAR(HeadAngle(), before + (90 - before) / 6, 0.05f);
    r.Release();
    EXPECT_FALSE(*CameraController::stop);
    EXPECT_FALSE(hinge->Following());
}

TEST_F(HingeTest, WithoutAFocusTheHeadKeepsItsTurn) {
    Build(false);
    Playroom& r = *room;
    head->SetEuler({0, 0, 30});
    r.Press({0, 0, 0});
    r.MoveTo({2, 1, 0}, 4);
    EXPECT_TRUE(rt::NearlyEqual(target->Position(), rt::Vec3{2, 1, 0}, 1e-3f));
    EXPECT_NEAR(HeadAngle(), 30, 1e-3f);
}

// A press while a popup is up is not the lamp's, and neither are the drags after it.
TEST_F(HingeTest, ThePopupsPressIsNotTheLampsAndNeitherAreItsDrags) {
    Build(true);
    Playroom& r = *room;
    GameManager::Instance().ForUI = true;
    r.Press({0, 0, 0});
    GameManager::Instance().ForUI = false;  // the popup closes while the finger is still down
    r.MoveTo({3, 2, 0}, 4);
    EXPECT_TRUE(rt::NearlyEqual(target->Position(), rt::Vec3{}, 1e-4f));
    EXPECT_NEAR(HeadAngle(), 0, 1e-3f);
    r.Release();

    r.Press({0, 0, 0});
    r.MoveTo({1, 0, 0});
    GameManager::Instance().ForUI = true;  // a popup opens in the middle of a drag
    r.MoveTo({3, 2, 0}, 4);
    EXPECT_NEAR(target->Position().x, 1, 1e-3f) << "the lamp let go when the popup took the touch";
}

// A long frame (the runtime caps one at 1/3 s) lands the head on its heading, never past it.
TEST_F(HingeTest, ALongFrameTurnsTheHeadOntoItsFocusAndNoFurther) {
    Build(true);
    Playroom& r = *room;
    r.Press({0, 0, 0});
    r.pointer = r.Screen({0.5f, 0, 0});
    r.input->InjectPointer(Playroom::Action::Move, r.pointer);
    r.world.Frame(1.0 / 3);
    EXPECT_NEAR(HeadAngle(), 90, 1e-2f);
}

// ---- Both machines and the camera lock

// The camera lock is shared: the character bar's scroll, a drag and a press on a machine each hold it.
// A machine let go must not free the lock another still holds, nor may the other letting go free it
// while the finger is still on the machine.
class MachineCameraLockTest : public PlayroomTest {
  protected:
    MachineCameraLockTest() { RegisterPropsComponents(); }
    static constexpr rt::Vec3 kAt{0, 1, 0};  // clear of the shelf and the table
};

TEST_F(MachineCameraLockTest, APressOnAMachineAndAnotherHolderKeepTheCameraLockUntilBothLetGo) {
    struct Case {
        const char* name;
        // Builds the machine at kAt; the check tells that a press there reached it.
        std::function<bool()> (*build)(Playroom&);
    };
    const Case machines[] = {
        {"lamp head",
         [](Playroom& r) {
             rt::Node* target = r.world.CreateNode("Target", r.room);
             target->SetPosition(kAt);
             rt::Node* head = r.world.CreateNode("Head", r.room);
             head->SetPosition(kAt);
             head->AddComponent<rt::BoxCollider>()->SetSize({1, 1});
             auto* hinge = head->AddComponent<HingeMachinesObjects>();
             hinge->IK_CCD = target;
             return std::function<bool()>([hinge] { return hinge->Following(); });
         }},
        {"dispenser",
         [](Playroom& r) {
             rt::Node* n = r.world.CreateNode("Dispenser", r.room);
             n->SetPosition(kAt);
             n->AddComponent<rt::BoxCollider>()->SetSize({1.6f, 1.6f});
             auto* dispenser = n->AddComponent<ObjectGenerator>();
             Interactable* present = r.MakeItem("Present", {-7, 3, 0}, 0.6f, 0.6f, 6, r.room);
             dispenser->arrayOfObjectsHolding.emplace_back(&present->GetNode());
             dispenser->isObjectToHideAutoAtStart = true;
             return std::function<bool()>([dispenser] { return dispenser->HandedOut() == 1; });
         }},
    };
    auto held = [] { return *CameraController::stop && CameraController::cameraLock.IsHeld(); };
    for (const Case& c : machines) {
        for (bool machineFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (machineFirst ? ", let go first" : ", let go last"));
            rt::StaticsRegistry::ResetAll();
            std::function<bool()> pressed;
            std::optional<Playroom> room;
            room.emplace([&](Playroom& r) { pressed = c.build(r); });
            LockHold bar;  // the character bar's scroll
            if (machineFirst) {
                CameraController::cameraLock.Take(bar);
                room->Press(kAt);
                ASSERT_TRUE(pressed());
                room->Release();
                EXPECT_TRUE(held()) << "the bar still scrolls";
                CameraController::cameraLock.Give(bar);
            } else {
                room->Press(kAt);
                ASSERT_TRUE(pressed());
                CameraController::cameraLock.Take(bar);
                CameraController::cameraLock.Give(bar);
                EXPECT_TRUE(held()) << "the finger is still on the machine";
                room->Release();
            }
            room->Settle();
            EXPECT_FALSE(CameraController::cameraLock.IsHeld()) << "both let go";
            EXPECT_FALSE(*CameraController::stop);
        }
    }
}

}  // namespace
}  // namespace game::test
