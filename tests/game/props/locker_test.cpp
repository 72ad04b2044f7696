// Lockers: a fridge that swaps pictures and a cupboard whose door swings, both locking what they keep.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "game/core/camera_controller.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/item_mover.hpp"
#include "game/interaction/interactable.hpp"
#include "game/interaction/placing_object_data.hpp"
#include "game/props/for_handling_locker_on_reset.hpp"
#include "game/props/locker_object.hpp"
#include "house.hpp"
#include "runtime/physics/collider.hpp"
#include "runtime/scene/node.hpp"

namespace game::test {
namespace {

class LockerTest : public HouseTest {
  protected:
    void Build(const std::function<void(Playroom&)>& extra = {}) {
        room.emplace([&](Playroom& r) {
            fridge = MakeFridge(r);
            cupboard = MakeCupboard(r);
            r.mover->isScalingEffectUse = false;
            if (extra) extra(r);
        });
    }
    Playroom& R() { return *room; }
    float DoorAngle() {
        float y = cupboard.locker->GetNode().LocalEuler().y;
        return y > 180 ? y - 360 : y;
    }
    /// The middle of the cupboard door where it is drawn now (a door seen edge-on has no middle).
    rt::Vec3 DoorMiddle() {
        const float a = DoorAngle() * 3.14159265f / 180.0f;
        return {0.5f + std::cos(a), 2.6f, 0};
    }
    static bool Free(const Interactable* item) { return item->isAllowToDrag; }

    Fridge fridge;
    Cupboard cupboard;
    std::optional<Playroom> room;
};

TEST_F(LockerTest, StartsClosedAndSilentWithEverythingInsideLocked) {
    Build();
    for (LockerObject* l : {fridge.locker, cupboard.locker}) EXPECT_EQ(l->CurrentState(), lockerState::close);
    EXPECT_FALSE(Free(fridge.milk));
    EXPECT_FALSE(Free(fridge.cheese));
    EXPECT_FALSE(Free(cupboard.dish));
    EXPECT_FALSE(AreaOf(fridge.shelf)->Enabled()) << "no drop lands in a closed fridge";
    EXPECT_FALSE(AreaOf(cupboard.shelf)->Enabled());
    EXPECT_TRUE(fridge.closed->ActiveSelf());
    EXPECT_FALSE(fridge.open->ActiveSelf());
    EXPECT_TRUE(R().Audio().Events().empty()) << "the closing at start makes no sound";

    R().Press(cupboard.dish->GetNode().Position());
    EXPECT_EQ(ItemMover::selectedItem->Get(), nullptr) << "what a closed cupboard keeps cannot be lifted";
}

TEST_F(LockerTest, ATapOpensWithASoundAndUnlocksOnceOpenAndAnotherTapClosesAndLocksAtOnce) {
    Build();
    struct Case {
        const char* name;
        LockerObject* locker;
        rt::Vec3 closedDoor, openDoor;
        double opening;  // until the things inside are free
        Interactable* inside;
        const char *openSound, *closeSound;
    };
    const Case cases[] = {
        {"fridge (pictures)", fridge.locker, Fridge::kClosedDoor, Fridge::kOpenDoor, 0.1, fridge.milk,
         "fridge_open.wav", "fridge_close.wav"},
        {"cupboard (swing)", cupboard.locker, Cupboard::kClosedDoor, Cupboard::kOpenDoor, 1.0, cupboard.dish,
         "creak_open.wav", "creak_close.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tap(R(), c.closedDoor);
        EXPECT_EQ(c.locker->CurrentState(), lockerState::open);
        EXPECT_EQ(R().Plays(c.openSound), 1);
        R().Seconds(c.opening * 0.6);
        EXPECT_FALSE(Free(c.inside)) << "still opening";
        R().Seconds(c.opening * 0.4 + 0.05);
        EXPECT_TRUE(Free(c.inside));
        EXPECT_TRUE(AreaOf(c.locker == fridge.locker ? fridge.shelf : cupboard.shelf)->Enabled());

        Tap(R(), c.openDoor);
        EXPECT_EQ(c.locker->CurrentState(), lockerState::close);
        EXPECT_FALSE(Free(c.inside)) << "locked as the closing begins";
        EXPECT_EQ(R().Plays(c.closeSound), 1);
        R().Seconds(1.1);
        EXPECT_FALSE(*ItemMover::stop);
        EXPECT_FALSE(*CameraController::stop);
    }
    EXPECT_FALSE(fridge.open->ActiveSelf());
    EXPECT_TRUE(fridge.closed->ActiveSelf());
    EXPECT_NEAR(DoorAngle(), 0.0f, 0.01f);
}

TEST_F(LockerTest, TheCupboardDoorSwingsOnItsHingeAndTheOpenDoorAnswersWhereItIsDrawn) {
    Build();
    Tap(R(), Cupboard::kClosedDoor);
    R().Seconds(0.5);
    EXPECT_GT(DoorAngle(), 20.0f);
    EXPECT_LT(DoorAngle(), 105.0f);
    R().Seconds(0.6);
    EXPECT_NEAR(DoorAngle(), 110.0f, 0.01f);
    EXPECT_FALSE(cupboard.locker->stop);
    Tap(R(), Cupboard::kClosedDoor);
    EXPECT_EQ(cupboard.locker->CurrentState(), lockerState::open) << "where the closed door was is empty now";
    Tap(R(), Cupboard::kOpenDoor);
    EXPECT_EQ(cupboard.locker->CurrentState(), lockerState::close);
}

TEST_F(LockerTest, MilkTakenOutStaysFreeWhileWhatIsLeftLocksAndUnlocksWithTheDoor) {
    Build();
    Tap(R(), Fridge::kClosedDoor);
    R().Seconds(0.2);
    DragItem(R(), fridge.milk, R().tableArea->GetNode().Child(1)->Position());
    ASSERT_EQ(ParentName(fridge.milk->GetNode()), "TableArea_P1");
    Tap(R(), Fridge::kOpenDoor);
    EXPECT_FALSE(Free(fridge.cheese));
    EXPECT_TRUE(Free(fridge.milk)) << "the milk on the table is no longer the fridge's";
    R().Press(fridge.cheese->GetNode().Position());
    EXPECT_EQ(ItemMover::selectedItem->Get(), nullptr);
    R().Release();
    R().Seconds(0.2);
    EXPECT_EQ(fridge.locker->CurrentState(), lockerState::open)
        << "the press on the cheese opened the fridge";
    EXPECT_TRUE(Free(fridge.cheese));
    DragItem(R(), fridge.cheese, R().tableArea->GetNode().Child(0)->Position());
    EXPECT_EQ(ParentName(fridge.cheese->GetNode()), "TableArea_P0");
}

TEST_F(LockerTest, WritingCurrentStateDrivesALockerThatIgnoresTaps) {
    Build([this](Playroom&) { fridge.locker->isWorkingIndependently = false; });
    Tap(R(), Fridge::kClosedDoor);
    EXPECT_EQ(fridge.locker->CurrentState(), lockerState::close);
    EXPECT_FALSE(*ItemMover::stop);

    fridge.locker->SetCurrentState(lockerState::open);
    R().Seconds(0.15);
    EXPECT_TRUE(Free(fridge.milk));
    EXPECT_EQ(R().Plays("fridge_open.wav"), 1);
    fridge.locker->SetCurrentState(lockerState::close);
    fridge.locker->SetCurrentState(lockerState::close);
    EXPECT_EQ(R().Plays("fridge_close.wav"), 2) << "writing the state it has runs the closing again";
    EXPECT_FALSE(Free(fridge.milk));
    fridge.locker->WriteCurrentState(7);
    EXPECT_EQ(fridge.locker->CurrentState(), lockerState::close);
    EXPECT_EQ(log.Texts(rt::LogLevel::Warning),
              std::vector<std::string>{
                  "LockerObject on 'Room/Fridge': CurrentState 7 is neither open (0) nor close (1); "
                  "nothing changes"});
}

TEST_F(LockerTest, FlagsThatHoldTheSceneStillKeepTapsAwayAndReleasesAsTheyAre) {
    Build();
    struct Case {
        const char* name;
        bool GameManager::*flag;
    };
    for (const Case& c :
         {Case{"ForUI", &GameManager::ForUI}, Case{"ForMiniGame", &GameManager::ForMiniGame}}) {
        SCOPED_TRACE(c.name);
        GameManager::Instance().*c.flag = true;
        *ItemMover::stop = true;
        *CameraController::stop = true;
        Tap(R(), Fridge::kClosedDoor);
        Tap(R(), Cupboard::kClosedDoor);
        EXPECT_EQ(fridge.locker->CurrentState(), lockerState::close);
        EXPECT_EQ(cupboard.locker->CurrentState(), lockerState::close);
        R().Seconds(0.1);
        EXPECT_TRUE(*ItemMover::stop) << "a release leaves the locks to whoever holds the scene";
        GameManager::Instance().*c.flag = false;
        *ItemMover::stop = false;
        *CameraController::stop = false;
    }
    // While something is carried no press reaches a locker, but every release frees both locks.
    *ItemMover::selectedItem = rt::Handle<rt::Node>(R().floor);
    R().Press(Fridge::kClosedDoor);
    EXPECT_EQ(fridge.locker->CurrentState(), lockerState::close);
    *ItemMover::stop = true;
    *CameraController::stop = true;
    R().Release();
    EXPECT_FALSE(*ItemMover::stop);
    EXPECT_FALSE(*CameraController::stop);
    *ItemMover::selectedItem = rt::Handle<rt::Node>();
}

TEST_F(LockerTest, APictureLockerAnswersWhereItsPicturesWereWhenItStarted) {
    Build();
    fridge.locker->GetNode().SetPosition({-2, 1.5f, 0});
    Tap(R(), {-2, 2.2f, 0});
    EXPECT_EQ(fridge.locker->CurrentState(), lockerState::close);
    Tap(R(), Fridge::kClosedDoor);
    EXPECT_EQ(fridge.locker->CurrentState(), lockerState::open);
}

TEST_F(LockerTest, AnObjectResetIntoTheCupboardTakesTheLockOfTheDoor) {
    Build([this](Playroom&) {
        auto* keeper = cupboard.shelf->GetNode().Child(0)->AddComponent<ForHandlingLockerOnReset>();
        keeper->myLocker = cupboard.locker;
    });
    rt::Node* point = cupboard.shelf->GetNode().Child(0);

    struct Case {
        const char* name;
        bool closeFirst;
        bool free;
    };
    for (const Case& c :
         {Case{"into a closed cupboard", true, false}, Case{"into an open cupboard", false, true}}) {
        SCOPED_TRACE(c.name);
        Tap(R(), Cupboard::kClosedDoor);
        R().Seconds(1.1);
        DragItem(R(), cupboard.dish, R().tableArea->GetNode().Child(2)->Position());
        ASSERT_EQ(ParentName(cupboard.dish->GetNode()), "TableArea_P2");
        if (c.closeFirst) {
            Tap(R(), Cupboard::kOpenDoor);
            R().Seconds(1.1);
        }
        cupboard.dish->ResetMe();
        R().Settle();
        R().Frame();
        EXPECT_EQ(cupboard.dish->GetNode().Parent(), point);
        EXPECT_EQ(Free(cupboard.dish), c.free);
        if (!c.closeFirst) {
            Tap(R(), Cupboard::kOpenDoor);
            R().Seconds(1.1);
        }
    }
}

TEST_F(LockerTest, AWindowLockerOnceOpenIsGoneAndShowsItsCurtain) {
    rt::Node* curtain = nullptr;
    Build([&](Playroom& r) {
        curtain = r.world.CreateNode("WindowCurtain", r.room);
        curtain->SetActive(false);
        fridge.locker->ForWindows = true;
        fridge.locker->windows = true;
        fridge.locker->curtain = curtain;
    });
    Tap(R(), Fridge::kClosedDoor);
    EXPECT_TRUE(curtain->ActiveSelf()) << "shown as the window opens";
    R().Seconds(0.15);
    EXPECT_FALSE(fridge.locker->GetNode().ActiveSelf());
    EXPECT_TRUE(Free(fridge.milk));
}

TEST_F(LockerTest, APictureHiddenWhenTheLockerStartsIsNamedOnceForItCanNeverBePressed) {
    Build([this](Playroom&) { fridge.open->SetActive(false); });
    EXPECT_EQ(log.Texts(rt::LogLevel::Warning),
              std::vector<std::string>{
                  "LockerObject on 'Room/Fridge': its picture 'Room/Fridge/Open' has no box to press "
                  "(hidden at start, or no sprite); a tap cannot close the locker"});
}

// ---- What a prop took is given back when it goes away.

TEST_F(LockerTest, AWindowThatHidesItselfUnderTheFingerGivesBackTheDragLock) {
    Build([this](Playroom&) {
        fridge.locker->ForWindows = true;
        cupboard.locker->isWorkingIndependently = false;  // no other prop frees the locks on a release
    });
    R().Press(Fridge::kClosedDoor);
    R().Seconds(0.3);  // a slow tap: the window is gone before the finger lifts
    ASSERT_FALSE(fridge.locker->GetNode().ActiveSelf());
    R().Release();
    R().Seconds(0.1);
    EXPECT_FALSE(*ItemMover::stop);
    EXPECT_FALSE(*CameraController::stop);
    R().Drag(R().cup->GetNode().Position(), R().tableArea->GetNode().Child(0)->Position());
    EXPECT_EQ(ParentName(R().cup->GetNode()), "TableArea_P0") << "the next drag still lifts";
}

TEST_F(LockerTest, ALockerSwitchedOffWhileOpeningEndsOpenWithItsThingsFree) {
    Build();
    struct Case {
        const char* name;
        LockerObject* locker;
        rt::Vec3 door;
        Interactable* inside;
        float openAngle;
    };
    for (const Case& c : {Case{"fridge", fridge.locker, Fridge::kClosedDoor, fridge.milk, 0},
                          Case{"cupboard", cupboard.locker, Cupboard::kClosedDoor, cupboard.dish, 110}}) {
        SCOPED_TRACE(c.name);
        R().Press(c.door);
        c.locker->GetNode().SetActive(false);  // before the release, and before the opening ended
        EXPECT_FALSE(*ItemMover::stop);
        EXPECT_FALSE(*CameraController::stop);
        R().Release();
        R().Seconds(0.05);
        c.locker->GetNode().SetActive(true);
        R().Seconds(0.2);
        EXPECT_EQ(c.locker->CurrentState(), lockerState::open);
        EXPECT_TRUE(Free(c.inside)) << "open, so what is inside can be taken";
        EXPECT_FALSE(c.locker->IsMoving());
        if (c.locker->isAngleBased) {
            EXPECT_NEAR(DoorAngle(), c.openAngle, 0.01f) << "not left half open";
        }
    }
}

// ---- Closing before an unlock runs, and swinging back.

TEST_F(LockerTest, ClosingBeforeTheDelayedUnlockKeepsTheFridgeLocked) {
    Build();
    Tap(R(), Fridge::kClosedDoor);
    Tap(R(), Fridge::kOpenDoor);  // 2 frames, well within 0.1 s
    ASSERT_EQ(fridge.locker->CurrentState(), lockerState::close);
    R().Seconds(0.3);
    EXPECT_FALSE(Free(fridge.milk));
    EXPECT_FALSE(Free(fridge.cheese));
    EXPECT_FALSE(AreaOf(fridge.shelf)->Enabled());
}

TEST_F(LockerTest, TurningTheDoorBackMidSwingEndsClosedAndLocked) {
    Build();
    struct Case {
        const char* name;
        std::function<void()> back;
    };
    const Case cases[] = {
        {"a second tap", [this] { Tap(R(), DoorMiddle()); }},
        {"a write of close", [this] { cupboard.locker->SetCurrentState(lockerState::close); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tap(R(), Cupboard::kClosedDoor);
        R().Seconds(0.4);
        c.back();
        EXPECT_EQ(cupboard.locker->CurrentState(), lockerState::close);
        R().Seconds(1.5);
        EXPECT_NEAR(DoorAngle(), 0.0f, 0.01f);
        EXPECT_FALSE(Free(cupboard.dish)) << "the interrupted opening never unlocked";
        EXPECT_FALSE(AreaOf(cupboard.shelf)->Enabled());
        EXPECT_FALSE(cupboard.locker->stop);
    }
    // Open, closed, open, closed, each tap while the last swing still runs.
    for (int i = 0; i < 4; ++i) {
        Tap(R(), DoorMiddle());
        R().Seconds(0.25);
    }
    R().Seconds(1.2);
    EXPECT_EQ(cupboard.locker->CurrentState(), lockerState::close);
    EXPECT_NEAR(DoorAngle(), 0.0f, 0.01f);
    EXPECT_FALSE(Free(cupboard.dish));
}

// ---- A hidden inside is shown before it is searched.

TEST_F(LockerTest, AFridgeThatHidesItsShelfFreesWhatIsNestedOnItEveryTimeItOpens) {
    Build([this](Playroom& r) {
        fridge.locker->isToHideAlsoWhenClosed = true;
        rt::Node* basket = r.world.CreateNode("Basket", fridge.shelf->GetNode().Child(1));
        fridge.cheese->GetNode().SetParent(basket);
    });
    EXPECT_FALSE(fridge.shelf->GetNode().ActiveSelf());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Tap(R(), Fridge::kClosedDoor);
        R().Seconds(0.2);
        EXPECT_TRUE(fridge.shelf->GetNode().ActiveSelf());
        EXPECT_TRUE(Free(fridge.milk));
        EXPECT_TRUE(Free(fridge.cheese)) << "the cheese in the basket can be taken out";
        Tap(R(), Fridge::kOpenDoor);
        EXPECT_FALSE(Free(fridge.cheese));
        EXPECT_FALSE(fridge.shelf->GetNode().ActiveSelf());
    }
}

TEST_F(LockerTest, ALockerDestroyedUnderTheFingerGivesBackTheLocksItsPressTook) {
    Build([this](Playroom&) { cupboard.locker->isWorkingIndependently = false; });
    R().Press(Fridge::kClosedDoor);
    ASSERT_TRUE(*ItemMover::stop);
    R().world.Destroy(&fridge.locker->GetNode());
    R().Seconds(0.2);  // past the unlock the opening had asked for
    EXPECT_FALSE(*ItemMover::stop);
    EXPECT_FALSE(*CameraController::stop);
    R().Release();
}

}  // namespace
}  // namespace game::test
