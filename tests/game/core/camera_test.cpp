// Camera panning: a swipe on empty space scrolls the scene within the background's edges.
#include <gtest/gtest.h>

#include "game/core/camera_controller.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/item_mover.hpp"
#include "playroom.hpp"
#include "runtime/scene/node.hpp"

namespace game::test {
namespace {

// Injects pointer events and reads the camera node's position after the frames have run, to check
// how far a swipe pans the scene and what stops it. Each test builds its own Playroom, where 72
// screen pixels make one world unit and the camera starts at x 0. The camera moves against the
// finger and is held between minimum_CameraX and maximum_CameraX. The camera lock and the
// GameManager flags outlast a swipe, so a test that plays on after setting them clears them
// itself.
class CameraTest : public PlayroomTest {
  protected:
    float CamX() const { return room.camera->GetNode().Position().x; }
    /// A swipe by `dx` screen pixels starting at the screen's centre, then a release.
    void Swipe(float dx) {
        // With the camera at x 0 this pixel is the world point (0, -2.22), above and between the
        // cup and the ball, so the press lifts nothing and can become a pan.
        room.pointer = {640, 200};
        room.input->InjectPointer(Playroom::Action::Down, room.pointer);
        room.Frame();
        for (int i = 1; i <= 4; ++i) {
            room.pointer = {640 + dx * static_cast<float>(i) / 4, 200};
            room.input->InjectPointer(Playroom::Action::Move, room.pointer);
            room.Frame();
        }
        room.Release();
    }

    Playroom room;
};

TEST_F(CameraTest, LimitsComeFromTheBackgroundAndTheScreen) {
    // Half the view is 5 * 1280 / 720 = 8.889 wide; the background reaches 18 either side.
    EXPECT_NEAR(room.cameraController->minimum_CameraX, -18 + 5.0f * 1280 / 720, 1e-4f);
    EXPECT_NEAR(room.cameraController->maximum_CameraX, 18 - 5.0f * 1280 / 720, 1e-4f);
}

TEST_F(CameraTest, AWiderScreenNarrowsTheRange) {
    // Half the view grows from 8.89 to 5 * 2400 / 1080 = 11.11 units, so the upper limit drops
    // from 9.11 to 6.89. No frame runs here: the limits are recomputed by the direct call.
    room.camera->SetScreenSize({2400, 1080});
    room.cameraController->SetCameraRelatedSettings();
    EXPECT_NEAR(room.cameraController->maximum_CameraX, 18 - 5.0f * 2400 / 1080, 1e-4f);
    EXPECT_LT(room.cameraController->maximum_CameraX, 18 - 5.0f * 1280 / 720);
}

TEST_F(CameraTest, TheSceneFollowsTheFinger) {
    Swipe(-144);  // two world units to the left: the camera goes two to the right
    EXPECT_NEAR(CamX(), 2.0f, 1e-3f);
    EXPECT_FLOAT_EQ(room.camera->GetNode().Position().z, -10.0f);
}

TEST_F(CameraTest, FarSwipesStopAtTheEdges) {
    Swipe(-5000);
    EXPECT_NEAR(CamX(), room.cameraController->maximum_CameraX, 1e-4f);
    // This swipe starts with the camera at the right edge. 9000 pixels are 125 units, far more
    // than the 18.2 between the two limits.
    Swipe(9000);
    EXPECT_NEAR(CamX(), room.cameraController->minimum_CameraX, 1e-4f);
}

TEST_F(CameraTest, ThePanStepHoldsZAtMinusTen) {
    room.camera->GetNode().SetPosition({0, 0, -3});
    Swipe(-72);
    EXPECT_FLOAT_EQ(room.camera->GetNode().Position().z, -10.0f);
    EXPECT_FLOAT_EQ(room.camera->GetNode().Position().y, 0.0f);
}

TEST_F(CameraTest, ABackgroundNarrowerThanTheViewHoldsTheCameraAtItsCentre) {
    room.background->SetPosition({3, 0, 0});
    room.background->SetLocalScale({0.3f, 1, 1});  // 10.8 units wide, less than the 17.8 of the view
    // Worked out as usual the limits would cross, with a minimum of 3 - 5.4 + 8.89 = 6.49 and a
    // maximum of 3 + 5.4 - 8.89 = -0.49, so both take the background's centre instead.
    room.cameraController->OnSceneChange();
    EXPECT_FLOAT_EQ(room.cameraController->minimum_CameraX, 3.0f);
    EXPECT_FLOAT_EQ(room.cameraController->maximum_CameraX, 3.0f);
    Swipe(-300);
    EXPECT_FLOAT_EQ(CamX(), 3.0f);
    Swipe(300);
    EXPECT_FLOAT_EQ(CamX(), 3.0f);
}

TEST_F(CameraTest, NoPanWhileSomethingIsDraggedOrTheFlagsAreSet) {
    struct Case {
        const char* name;
        std::function<void()> block;
    };
    const Case cases[] = {
        {"camera lock", [] { *CameraController::stop = true; }},
        {"ForUI", [] { GameManager::Instance().ForUI = true; }},
        {"ForMiniGame", [] { GameManager::Instance().ForMiniGame = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.block();
        Swipe(-300);
        EXPECT_FLOAT_EQ(CamX(), 0.0f);
        *CameraController::stop = false;
        GameManager::Instance().ForUI = false;
        GameManager::Instance().ForMiniGame = false;
        // Longer than the 0.05 s a release waits, so nothing left over from this case runs into
        // the next one.
        room.Seconds(0.1);
    }
}

TEST_F(CameraTest, DraggingAnObjectDoesNotPan) {
    room.Press(room.cup->GetNode().Position());
    room.MoveTo({-6, -2, 0}, 4);
    EXPECT_FLOAT_EQ(CamX(), 0.0f);
    room.Release();
    room.Settle();
    EXPECT_FLOAT_EQ(CamX(), 0.0f);
}

TEST_F(CameraTest, ALockSetMidPanFreezesItAndClearingItFollowsTheFingerAgain) {
    room.pointer = {640, 200};
    room.input->InjectPointer(Playroom::Action::Down, room.pointer);
    room.Frame();
    room.input->InjectPointer(Playroom::Action::Move, {568, 200});
    room.Frame();
    EXPECT_NEAR(CamX(), 1.0f, 1e-3f);
    *CameraController::stop = true;
    room.input->InjectPointer(Playroom::Action::Move, {496, 200});
    room.Frame();
    EXPECT_NEAR(CamX(), 1.0f, 1e-3f) << "frozen";
    *CameraController::stop = false;
    // 424 is 216 pixels left of the press, which gives 3 units. Counting only from where the lock
    // was cleared would give 2.
    room.input->InjectPointer(Playroom::Action::Move, {424, 200});
    room.Frame();
    EXPECT_NEAR(CamX(), 3.0f, 1e-3f) << "relative to where the pan began";
}

TEST_F(CameraTest, APanWhoseLiftCameWhileAMiniGameHeldTheTouchesIsOver) {
    // A tap on something in the room that opens a mini-game: the press began a pan, the lift came
    // while the mini-game owned the touches.
    room.pointer = {640, 200};
    room.input->InjectPointer(Playroom::Action::Down, room.pointer);
    room.Frame();
    room.input->InjectPointer(Playroom::Action::Move, {568, 200});
    room.Frame();
    EXPECT_NEAR(CamX(), 1.0f, 1e-3f);
    GameManager::Instance().ForMiniGame = true;
    room.pointer = {568, 200};
    room.Release();
    room.Seconds(0.5);
    GameManager::Instance().ForMiniGame = false;
    room.Frame();
    EXPECT_FALSE(room.cameraController->onTouchMove);
    // The next drag (a cup) must leave the camera where it is.
    room.Drag(room.cup->GetNode().Position(), {-4, -3, 0});
    EXPECT_NEAR(CamX(), 1.0f, 1e-3f);
}

TEST_F(CameraTest, APressOnAUiButtonNeverStartsAPan) {
    room.input->InjectPointer(Playroom::Action::Down, room.settingsButtonPixel);
    room.Frame();
    // 400 pixels are 5.56 units, inside the limit of 9.11, so a pan would show in full.
    room.input->InjectPointer(Playroom::Action::Move, room.settingsButtonPixel - rt::Vec2{400, 0});
    room.Frame();
    EXPECT_FALSE(room.cameraController->onTouchMove);
    EXPECT_FLOAT_EQ(CamX(), 0.0f);
}

}  // namespace
}  // namespace game::test
