// The character bar: its layout, opening and closing with the camera, scrolling, taking characters
// back, making room, and the camera lock while it moves.
#include <gtest/gtest.h>

#include "game/core/camera_controller.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/item_mover.hpp"
#include "nursery.hpp"
#include "runtime/anim/animator.hpp"
#include "runtime/physics/collider.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/ui/ui_button.hpp"
#include "runtime/ui/ui_rect.hpp"

namespace game::test {
namespace {

float CameraY(Nursery& n) {
    return n.room.camera->GetNode().Position().y;
}
float CameraX(Nursery& n) {
    return n.room.camera->GetNode().Position().x;
}

/// A swipe across empty space in the room's upper half, `dx` pixels.
void Swipe(Nursery& n, float dx, float y = 600) {
    Playroom& r = n.room;
    r.pointer = {640, y};
    r.input->InjectPointer(Playroom::Action::Down, r.pointer);
    r.Frame();
    for (int i = 1; i <= 4; ++i) {
        r.pointer = {640 + dx * static_cast<float>(i) / 4, y};
        r.input->InjectPointer(Playroom::Action::Move, r.pointer);
        r.Frame();
    }
    r.Release();
}

rt::Vec3 Grip(const CharacterManager* c) {
    return c->GetNode().Position() + rt::Vec3{0, 1.2f, 0};
}

// A bar 20 wide under a view of half-width 8.89 (orthographic size 5 at 16:9) scrolls between local
// x -1.11 and 1.11; stretched to the view (isScrollingOff) it is 17.78 wide and does not scroll.
struct LayoutCase {
    bool scrollingOff;
    float width, range;
};

class BarLayoutTest : public NurseryTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(BarLayoutTest, WidthAndScrollRange) {
    const LayoutCase c = GetParam();
    Nursery n([&](Nursery& s) { s.bar->isScrollingOff = c.scrollingOff; });
    n.TapBarButton();
    EXPECT_NEAR(n.bar->GetNode().GetComponent<rt::SpriteRenderer>()->Bounds().Size().x, c.width, 1e-2f);
    EXPECT_NEAR(n.bar->minimum_CameraX, -c.range, 1e-2f);
    EXPECT_NEAR(n.bar->maximum_CameraX, c.range, 1e-2f);
    EXPECT_FALSE(n.bar->isScrollingOff);
}

INSTANTIATE_TEST_SUITE_P(Bars, BarLayoutTest,
                         ::testing::Values(LayoutCase{false, 20, 20 / 2.0f - 5.0f * 1280 / 720},
                                           LayoutCase{true, 2 * 5.0f * 1280 / 720, 0}));

TEST_F(NurseryTest, ClosedAtStartWithoutAClick) {
    Nursery n;
    n.SettleAll();
    EXPECT_FALSE(n.bar->GetNode().ActiveSelf());
    EXPECT_TRUE(n.bar->stop);
    EXPECT_NEAR(n.leo->GetNode().LocalScale().x, 0.1f, 1e-3f);
    EXPECT_FALSE(n.leo->isAllowToDrag);
    EXPECT_EQ(n.room.Plays(""), 0);
    EXPECT_TRUE(n.leo->isInCharacterBar);
    // Its top edge touches the background's bottom edge.
    const rt::Bounds b = n.bar->GetNode().GetComponent<rt::SpriteRenderer>()->Bounds();
    EXPECT_TRUE(b.empty);  // switched off: nothing drawn
    EXPECT_NEAR(n.bar->GetNode().Position().y, -5 - 1.5f, 1e-3f);
}

TEST_F(NurseryTest, TheButtonOpensAndClosesTheBarWithTheCamera) {
    Nursery n([](Nursery& s) { s.room.sounds->buttonClick = Playroom::Clip("click.wav"); });
    n.TapBarButton();
    EXPECT_TRUE(n.bar->isCharacterPanelOpen);
    EXPECT_FALSE(n.bar->stop);
    EXPECT_NEAR(CameraY(n), -3, 1e-3f);
    EXPECT_NEAR(n.bar->GetNode().Position().y, -6.5f, 1e-3f) << "the camera came down to the bar";
    EXPECT_NEAR(n.leo->GetNode().LocalScale().x, 1, 1e-3f);
    EXPECT_TRUE(n.leo->isAllowToDrag);
    EXPECT_TRUE(n.leo->GetNode().GetComponent<rt::Collider>()->Enabled());
    EXPECT_TRUE(n.leo->arrayOfHands[0]->ActiveSelf());
    EXPECT_EQ(n.room.Plays("click.wav"), 1);
    n.TapBarButton();
    EXPECT_FALSE(n.bar->isCharacterPanelOpen);
    EXPECT_FALSE(n.bar->GetNode().ActiveSelf());
    EXPECT_NEAR(CameraY(n), 0, 1e-3f);
    EXPECT_NEAR(n.leo->GetNode().LocalScale().x, 0.1f, 1e-3f);
    EXPECT_FALSE(n.leo->isAllowToDrag);
    EXPECT_FALSE(n.leo->arrayOfHands[0]->ActiveSelf());
    EXPECT_EQ(n.room.Plays("click.wav"), 2);
}

TEST_F(NurseryTest, ASecondPressWhileTheBarMovesIsLost) {
    Nursery n;
    n.room.TapScreen(n.barButtonPixel);
    n.room.TapScreen(n.barButtonPixel);
    n.SettleAll();
    EXPECT_TRUE(n.bar->isCharacterPanelOpen);
}

// The buttons kept away slide up off the screen while the bar is open and come back once it has shut;
// the bar's own button keeps its corner throughout, whatever heights the scene gives it, so the same
// tap there shuts the bar again.
TEST_F(NurseryTest, TheOpenBarSendsTheOtherButtonsAwayAndKeepsItsOwn) {
    rt::Node* gear = nullptr;
    Nursery n([&](Nursery& s) {
        s.bar->ButtonYPositionWithHiddenPanel = -60;
        s.bar->ButtonYPositionWithShowingPanel = -600;
        gear = s.room.world.CreateNode("Gear", s.room.world.FindByName("Canvas", true));
        auto* rect = gear->AddComponent<rt::UiRect>();
        rect->anchorMin = rect->anchorMax = rect->pivot = {1, 1};
        rect->anchoredPosition = {-20, -40};
        rect->sizeDelta = {100, 100};
        s.bar->buttonsAwayWhileOpen.emplace_back(gear);
    });
    auto y = [](rt::Node* b) { return b->GetComponent<rt::UiRect>()->anchoredPosition.y; };
    const float home = y(n.barButton);
    n.TapBarButton();
    EXPECT_TRUE(n.bar->isCharacterPanelOpen);
    EXPECT_FLOAT_EQ(y(n.barButton), home);
    EXPECT_FLOAT_EQ(y(gear), 110) << "its lower edge above the top edge";
    EXPECT_GE(gear->GetComponent<rt::UiRect>()->ScreenRect().y, 720.0f);
    n.room.TapScreen(n.barButtonPixel);
    n.SettleAll(2);
    EXPECT_FALSE(n.bar->isCharacterPanelOpen);
    EXPECT_FLOAT_EQ(y(n.barButton), home);
    EXPECT_FLOAT_EQ(y(gear), -40);
}

TEST_F(NurseryTest, TheCameraStaysLockedUntilTheBarHasArrived) {
    // The button fires on its release, and that very release reaches the bar too: it must not unlock a
    // camera that is still on its way down.
    Nursery n;
    n.room.TapScreen(n.barButtonPixel);
    EXPECT_TRUE(CameraController::cameraLock.IsHeld());
    Swipe(n, -200);
    EXPECT_NEAR(CameraX(n), 0, 1e-4f) << "no pan while the bar opens";
    n.SettleAll();
    EXPECT_FALSE(CameraController::cameraLock.IsHeld());
    EXPECT_NEAR(CameraY(n), -3, 1e-3f);
}

TEST_F(NurseryTest, TheBarArrivingDoesNotUnlockTheCameraUnderADrag) {
    Nursery n;
    n.room.TapScreen(n.barButtonPixel);  // opening: 0.8 s
    n.room.Press(Grip(n.mia));
    ASSERT_EQ(ItemMover::selectedItem->Get(), &n.mia->GetNode()) << "lifted";
    n.room.MoveTo(Grip(n.mia) + rt::Vec3{1, 0, 0}, 4);
    n.room.Seconds(1.0);  // the bar has arrived, the finger still carries Mia
    ASSERT_EQ(ItemMover::selectedItem->Get(), &n.mia->GetNode());
    EXPECT_TRUE(CameraController::cameraLock.IsHeld());
    n.room.Release();
    n.SettleAll();
    EXPECT_FALSE(CameraController::cameraLock.IsHeld());
}

TEST_F(NurseryTest, ScrollingMovesTheBarWithinItsRange) {
    Nursery n;
    n.TapBarButton();
    const float y = n.room.Screen(n.StandingPoint(1).Position() + rt::Vec3{0, 0.3f, 0}).y;
    const float x = n.room.Screen(n.StandingPoint(1).Position()).x;  // a free point: nothing lifted
    n.room.pointer = {x, y};
    n.room.input->InjectPointer(Playroom::Action::Down, n.room.pointer);
    n.room.Frame();
    n.room.MoveTo(n.StandingPoint(1).Position() + rt::Vec3{-0.5f, 0.3f, 0}, 3);
    EXPECT_NEAR(n.bar->GetNode().LocalPosition().x, -0.5f, 1e-3f);
    n.room.MoveTo(n.StandingPoint(1).Position() + rt::Vec3{-4, 0.3f, 0}, 3);
    EXPECT_NEAR(n.bar->GetNode().LocalPosition().x, n.bar->minimum_CameraX, 1e-3f);
    EXPECT_NEAR(CameraX(n), 0, 1e-4f) << "the room does not pan under a scroll";
    n.room.Release();
}

TEST_F(NurseryTest, ABarNarrowerThanTheViewStaysCentred) {
    // 2400 x 1080: the view is 22.2 wide, the bar 20; the scroll limits cross.
    Nursery n([](Nursery& s) { s.room.camera->SetScreenSize({2400, 1080}); });
    n.TapBarButton();
    ASSERT_GT(n.bar->minimum_CameraX, n.bar->maximum_CameraX);
    const rt::Vec3 on = n.StandingPoint(2).Position() + rt::Vec3{0, 0.3f, 0};
    n.room.Press(on);
    n.room.MoveTo(on + rt::Vec3{-1.5f, 0, 0}, 3);
    EXPECT_NEAR(n.bar->GetNode().LocalPosition().x, 0, 1e-4f);
    n.room.Release();
}

// What the bar takes for a scroll or for its move it gives back when it is switched off or goes away
// first: the touch's release, or the camera's arrival, no longer reaches it then.
enum class BarGone { SwitchedOffMidScroll, DestroyedMidScroll, DestroyedWhileOpening };

class BarGoneTest : public NurseryTest, public ::testing::WithParamInterface<BarGone> {};

TEST_P(BarGoneTest, TheCameraIsFreeAgain) {
    Nursery n;
    const bool opening = GetParam() == BarGone::DestroyedWhileOpening;
    if (opening) {
        n.room.TapScreen(n.barButtonPixel);  // 0.8 s on its way
    } else {
        n.TapBarButton();
        n.room.Press(n.StandingPoint(2).Position() + rt::Vec3{0, 0.3f, 0});  // a scroll begins
    }
    ASSERT_TRUE(CameraController::cameraLock.IsHeld());
    if (GetParam() == BarGone::SwitchedOffMidScroll)
        n.bar->SetEnabled(false);
    else
        n.room.world.Destroy(&n.bar->GetNode());
    n.room.Frame();
    if (!opening) n.room.Release();
    n.SettleAll();
    EXPECT_FALSE(CameraController::cameraLock.IsHeld());
    EXPECT_EQ(CameraController::cameraLock.Holders(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, BarGoneTest,
                         ::testing::Values(BarGone::SwitchedOffMidScroll, BarGone::DestroyedMidScroll,
                                           BarGone::DestroyedWhileOpening),
                         [](const auto& info) {
                             switch (info.param) {
                                 case BarGone::SwitchedOffMidScroll:
                                     return "SwitchedOffMidScroll";
                                 case BarGone::DestroyedMidScroll:
                                     return "DestroyedMidScroll";
                                 default:
                                     return "DestroyedWhileOpening";
                             }
                         });

TEST_F(NurseryTest, ScrollReleasedAfterTheFlagsChangedStillUnlocksTheCamera) {
    Nursery n;
    n.TapBarButton();
    const rt::Vec3 on = n.StandingPoint(2).Position() + rt::Vec3{0, 0.3f, 0};
    n.room.Press(on);
    ASSERT_TRUE(CameraController::cameraLock.IsHeld());
    GameManager::Instance().ForUI = true;  // the settings panel came up meanwhile
    n.room.Release();
    GameManager::Instance().ForUI = false;
    n.SettleAll();
    EXPECT_FALSE(CameraController::cameraLock.IsHeld());
    Swipe(n, -144);
    EXPECT_NEAR(CameraX(n), 2, 1e-3f);
}

TEST_F(NurseryTest, ADroppedCharacterGoesToTheNearestFreePointAndLetsGoOfWhatItHeld) {
    Nursery n;
    n.room.Drag(n.book->GetNode().Position(), n.mia->arrayOfHands[0]->Position());
    ASSERT_EQ(n.mia->HeldItem(0), n.book);
    n.TapBarButton();
    n.room.Drag(Grip(n.mia), n.StandingPoint(2).Position() + rt::Vec3{0.4f, 1.2f, 0}, 8);
    n.SettleAll();
    EXPECT_EQ(n.mia->GetNode().Parent(), &n.StandingPoint(2));
    EXPECT_TRUE(rt::NearlyEqual(n.mia->GetNode().LocalPosition(), rt::Vec3{}, 1e-4f));
    EXPECT_TRUE(n.mia->isInCharacterBar);
    EXPECT_EQ(n.mia->GetNode().GetComponent<rt::Animator>()->CurrentState(), "Stand");
    EXPECT_EQ(n.mia->GetNode().GetComponentInChildren<rt::SpriteRenderer>()->sortingLayerName,
              "Character_Layer");
    EXPECT_EQ(n.mia->HeldItem(0), nullptr);
    EXPECT_TRUE(rt::NearlyEqual(n.book->GetNode().Position(), rt::Vec3{3, -3.1f, 0}, 1e-3f)) << "back home";
    EXPECT_FALSE(n.mia->arrayOfHands[0]->GetComponent<rt::Collider>()->Enabled());
    EXPECT_FALSE(ItemMover::dragLock.IsHeld());
}

TEST_F(NurseryTest, CarriedOverTheBarTheOthersMakeRoomUnderTheFinger) {
    // Points 0, 1 and 2 taken, 3 free; Mia, brought from the room, hovers over point 1.
    Nursery n([](Nursery& s) {
        s.MakeCharacter("Kim", s.StandingPoint(1).Position(), &s.StandingPoint(1), 2.5f, true);
        s.MakeCharacter("Ola", s.StandingPoint(2).Position(), &s.StandingPoint(2), 2.5f, true);
    });
    n.TapBarButton();
    rt::Node* kim = n.StandingPoint(1).Child(0);
    rt::Node* ola = n.StandingPoint(2).Child(0);
    n.room.Press(Grip(n.mia));
    n.room.MoveTo(n.StandingPoint(1).Position() + rt::Vec3{0.2f, 1.2f, 0}, 8);
    n.room.Seconds(0.3);
    EXPECT_EQ(kim->Parent(), &n.StandingPoint(2));
    EXPECT_EQ(ola->Parent(), &n.StandingPoint(3));
    EXPECT_NEAR(ola->LocalPosition().x, 0, 1e-3f);
    n.room.Release();
    n.SettleAll();
    EXPECT_EQ(n.mia->GetNode().Parent(), &n.StandingPoint(1));
}

TEST_F(NurseryTest, RoomIsMadeTowardsTheNearestFreePointOnly) {
    // Point 0 free (Leo steps out), Kim on 1, Ola on 2, point 3 free; Mia hovers over point 2. Only Ola,
    // between the finger and the free point 3, moves; Kim keeps his place, however often the finger moves.
    Nursery n([](Nursery& s) {
        s.leo->GetNode().SetParent(s.room.room);
        s.MakeCharacter("Kim", s.StandingPoint(1).Position(), &s.StandingPoint(1), 2.5f, true);
        s.MakeCharacter("Ola", s.StandingPoint(2).Position(), &s.StandingPoint(2), 2.5f, true);
    });
    n.TapBarButton();
    rt::Node* kim = n.StandingPoint(1).Child(0);
    rt::Node* ola = n.StandingPoint(2).Child(0);
    n.room.Press(Grip(n.mia));
    // Over to point 2 above the bar, then down onto it.
    n.room.MoveTo({n.StandingPoint(2).Position().x, -4.5f + 1.2f, 0}, 6);
    n.room.MoveTo(n.StandingPoint(2).Position() + rt::Vec3{0, 1.2f, 0}, 4);
    n.room.MoveTo(n.StandingPoint(2).Position() + rt::Vec3{0.3f, 1.2f, 0}, 4);
    n.room.Seconds(0.3);
    EXPECT_EQ(kim->Parent(), &n.StandingPoint(1));
    EXPECT_EQ(ola->Parent(), &n.StandingPoint(3));
    EXPECT_EQ(n.StandingPoint(2).ChildCount(), 0u);
    n.room.Release();
    n.SettleAll();
    EXPECT_EQ(n.mia->GetNode().Parent(), &n.StandingPoint(2));
}

TEST_F(NurseryTest, OverAFullBarTheCharacterGoesBackWhereItsDragBegan) {
    Nursery n([](Nursery& s) {
        for (int p = 1; p < 4; ++p)
            s.MakeCharacter("Extra" + std::to_string(p), s.StandingPoint(p).Position(), &s.StandingPoint(p),
                            2.5f, true);
    });
    n.TapBarButton();
    const rt::Vec3 start = n.mia->GetNode().Position();
    n.room.Drag(Grip(n.mia), n.StandingPoint(2).Position() + rt::Vec3{0, 1.2f, 0}, 8);
    n.SettleAll();
    EXPECT_FALSE(n.mia->isInCharacterBar);
    EXPECT_TRUE(rt::NearlyEqual(n.mia->GetNode().Position(), start, 1e-3f));
}

TEST_F(NurseryTest, LiftedOutOfTheBarAndPutOnTheFloorItLeavesTheBar) {
    Nursery n;
    n.TapBarButton();
    n.room.Drag(Grip(n.leo), {0.5f, -2.3f, 0}, 8);
    n.SettleAll();
    EXPECT_FALSE(n.leo->isInCharacterBar);
    EXPECT_NEAR(n.leo->GetNode().Position().y, -3.5f, 1e-3f);
    EXPECT_EQ(n.leo->GetNode().GetComponentInChildren<rt::SpriteRenderer>()->sortingLayerName, "Default");
    EXPECT_EQ(n.StandingPoint(0).ChildCount(), 0u);
}

}  // namespace
}  // namespace game::test
