// Curtains: a window drape that opens and closes by animation and locks what stands on the sill.
#include <gtest/gtest.h>

#include <optional>

#include "game/core/camera_controller.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/item_mover.hpp"
#include "game/interaction/interactable.hpp"
#include "game/interaction/placing_object_data.hpp"
#include "game/props/curtain_handler.hpp"
#include "house.hpp"
#include "runtime/anim/animation_clip.hpp"
#include "runtime/anim/animator.hpp"
#include "runtime/physics/collider.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"

namespace game::test {
namespace {

// The drape hangs from the window's left edge at x -2: 2 x 3 closed (x -2..0, y 0.5..3.5), a quarter of
// that wide open, as the scene gives it. The sill behind it is at (-0.8, 1) with a pot on its point.
class CurtainTest : public HouseTest {
  protected:
    static std::shared_ptr<rt::AnimationClip> ScaleClip(const std::string& name, float from, float to) {
        auto clip = std::make_shared<rt::AnimationClip>();
        clip->name = name;
        clip->length = 0.5f;
        clip->tracks.push_back(
            {"", rt::TrackProperty::LocalScale, {{0, rt::Vec3{from, 1, 1}}, {0.5f, rt::Vec3{to, 1, 1}}}});
        return clip;
    }
    void Build(const std::function<void(Playroom&)>& extra = {}) {
        room.emplace([&](Playroom& r) {
            rt::Node* window = r.world.CreateNode("Window", r.room);
            drape = r.world.CreateNode("Drape", window);
            drape->SetPosition({-2, 2, 0});
            drape->SetLocalScale({0.25f, 1, 1});
            r.AddSprite(drape, 2, 3, 30)->pivot = {0, 0.5f};
            auto* animator = drape->AddComponent<rt::Animator>();
            animator->clips = {ScaleClip("CurtainOpen", 1, 0.25f), ScaleClip("CurtainClose", 0.25f, 1)};
            sill = r.MakeArea("Sill", {-0.8f, 1, 0}, {1.2f, 0.4f}, {0}, window);
            pot = r.MakeItem("Pot", {-0.8f, 1.2f, 0}, 0.5f, 0.5f, 5, sill->GetNode().Child(0));
            pot->ChildOfPAO = true;
            pot->arrayOfAreasToCollideWith = {AreaOf(sill), AreaOf(r.tableArea)};
            curtain = window->AddComponent<CurtainHandler>();
            curtain->CurtainObject = drape;
            curtain->arrayOfAreaUnderConsidration = {AreaOf(sill)};
            curtain->OpenClip = animator->clips[0];
            curtain->CloseClip = animator->clips[1];
            curtain->openingSound = Playroom::Clip("swish_open.wav");
            curtain->closingSound = Playroom::Clip("swish_close.wav");
            if (extra) extra(r);
        });
    }
    Playroom& R() { return *room; }
    std::string Pose() { return drape->GetComponent<rt::Animator>()->CurrentState(); }

    static constexpr rt::Vec3 kDrapeOpen{-1.8f, 2, 0};       // on the bunched drape
    static constexpr rt::Vec3 kDrapeClosed{-0.6f, 2.8f, 0};  // on the closed drape only

    rt::Node* drape = nullptr;
    PlacingObjectData* sill = nullptr;
    Interactable* pot = nullptr;
    CurtainHandler* curtain = nullptr;
    std::optional<Playroom> room;
};

TEST_F(CurtainTest, StartsClosedAndSilentWithItsPressBoxesMeasuredInBothPoses) {
    Build();
    EXPECT_EQ(curtain->CurrentState(), curtainState::close);
    EXPECT_EQ(Pose(), "CurtainClose");
    EXPECT_TRUE(R().Audio().Events().empty());
    EXPECT_FALSE(pot->isAllowToDrag);
    EXPECT_FALSE(AreaOf(sill)->Enabled());
    EXPECT_NEAR(curtain->openStateBound.max.x - curtain->openStateBound.min.x, 0.5f, 1e-3f);
    EXPECT_NEAR(curtain->closeStateBound.max.x - curtain->closeStateBound.min.x, 2.0f, 1e-3f);
}

TEST_F(CurtainTest, ATapOnTheDrapeOpensItAndATapOnTheBunchedDrapeClosesIt) {
    Build();
    Tap(R(), kDrapeClosed);
    EXPECT_EQ(curtain->CurrentState(), curtainState::open);
    EXPECT_EQ(Pose(), "CurtainOpen");
    EXPECT_EQ(R().Plays("swish_open.wav"), 1);
    EXPECT_FALSE(pot->isAllowToDrag) << "free only 0.1 s after the opening";
    R().Seconds(0.15);
    EXPECT_TRUE(pot->isAllowToDrag);
    EXPECT_TRUE(AreaOf(sill)->Enabled());

    Tap(R(), kDrapeClosed);
    EXPECT_EQ(curtain->CurrentState(), curtainState::open)
        << "the open curtain answers on its bunched drape only";
    DragItem(R(), pot, R().tableArea->GetNode().Child(0)->Position());
    EXPECT_EQ(ParentName(pot->GetNode()), "TableArea_P0");

    Tap(R(), kDrapeOpen);
    EXPECT_EQ(curtain->CurrentState(), curtainState::close);
    EXPECT_EQ(Pose(), "CurtainClose");
    EXPECT_EQ(R().Plays("swish_close.wav"), 1);
    EXPECT_FALSE(AreaOf(sill)->Enabled()) << "locked at once";
    EXPECT_FALSE(*ItemMover::stop);
}

TEST_F(CurtainTest, ACurtainThatDoesNotWorkOnItsOwnMovesOnlyWhenItsStateIsWritten) {
    Build([this](Playroom&) { curtain->isWorkingIndependently = false; });
    Tap(R(), kDrapeClosed);
    EXPECT_EQ(curtain->CurrentState(), curtainState::close);
    curtain->WriteCurrentState(0);
    R().Seconds(0.15);
    EXPECT_TRUE(pot->isAllowToDrag);
    curtain->WriteCurrentState(1);
    EXPECT_FALSE(pot->isAllowToDrag);
    EXPECT_EQ(R().Plays("swish_close.wav"), 1);
}

TEST_F(CurtainTest, WhileAPopupIsUpTheCurtainStaysAsItIs) {
    Build();
    GameManager::Instance().ForUI = true;
    Tap(R(), kDrapeClosed);
    EXPECT_EQ(curtain->CurrentState(), curtainState::close);
    EXPECT_TRUE(R().Audio().Events().empty());
}

TEST_F(CurtainTest, ClosingBeforeTheDelayedUnlockKeepsTheSillLocked) {
    Build();
    Tap(R(), kDrapeClosed);
    Tap(R(), kDrapeOpen);
    ASSERT_EQ(curtain->CurrentState(), curtainState::close);
    R().Seconds(0.3);
    EXPECT_FALSE(pot->isAllowToDrag);
    EXPECT_FALSE(AreaOf(sill)->Enabled());
}

TEST_F(CurtainTest, ACurtainSwitchedOffWhileOpeningGivesBackItsLocksAndEndsOpen) {
    Build();
    R().Press(kDrapeClosed);
    ASSERT_TRUE(*ItemMover::stop);
    curtain->SetEnabled(false);
    EXPECT_FALSE(*ItemMover::stop);
    EXPECT_FALSE(*CameraController::stop);
    R().Release();
    curtain->SetEnabled(true);
    R().Seconds(0.3);
    EXPECT_EQ(curtain->CurrentState(), curtainState::open);
    EXPECT_TRUE(pot->isAllowToDrag) << "an open curtain hides nothing locked";
}

TEST_F(CurtainTest, ACurtainDestroyedUnderTheFingerGivesBackItsLocks) {
    Build();
    R().Press(kDrapeClosed);
    ASSERT_TRUE(*ItemMover::stop);
    R().world.Destroy(&curtain->GetNode());
    R().Seconds(0.2);  // past the unlock the opening had asked for
    EXPECT_FALSE(*ItemMover::stop);
    EXPECT_FALSE(*CameraController::stop);
    R().Release();
}

}  // namespace
}  // namespace game::test
