// The independent selection controller: picks by highest order and forwards to ActionHandler.
#include <gtest/gtest.h>

#include "game/core/action_handler.hpp"
#include "game/core/touch_controller.hpp"
#include "playroom.hpp"
#include "runtime/scene/node.hpp"

namespace game::test {
namespace {

// Runs one playroom with a TouchController and the ball's ActionHandler, and records each
// forwarded event as a word in calls. A test presses, moves and releases through the room, then
// compares the words in order and reads the log for what the pick found. The ball starts at
// sorting order 4, so it can be picked until a test lowers it.
class TouchControllerTest : public PlayroomTest {
  protected:
    TouchControllerTest()
        : room([this](Playroom& r) {
              controller = r.world.CreateNode("Selector")->AddComponent<TouchController>();
              handler = r.ball->GetNode().AddComponent<ActionHandler>();
          }) {
        handler->OnMouseDown.Add([this] { calls.push_back("down"); });
        handler->OnMouseDrag.Add([this] { calls.push_back("drag"); });
        handler->OnMouseUp.Add([this] { calls.push_back("up"); });
        // The controller reads the scene alone: keep the drag controller out of it.
        room.mover->SetEnabled(false);
        room.ball->ChangeMySortingOrderAccordingToGround(4, "Default");
    }
    // Both pointers stand before room because the room's setup callback fills them; declared after
    // it, their nullptr initialisers would run later and wipe them.
    TouchController* controller = nullptr;
    ActionHandler* handler = nullptr;
    Playroom room;
    std::vector<std::string> calls;
};

TEST_F(TouchControllerTest, ASelectionForwardsPressAndReleaseAndDragsOnlyWhenAllowed) {
    room.Press(room.ball->GetNode().Position());
    room.MoveTo(room.ball->GetNode().Position() + rt::Vec3{0.5f, 0, 0}, 2);
    room.Release();
    EXPECT_EQ(calls, (std::vector<std::string>{"down", "up"}));
    EXPECT_TRUE(log.Contains("Object Selected Ball"));
    EXPECT_EQ(controller->SelectedItem.Get(), nullptr);

    calls.clear();
    handler->isDragable = true;
    room.Press(room.ball->GetNode().Position());
    // Two move steps give two drags now that isDragable is set; the same two steps gave none
    // above.
    room.MoveTo(room.ball->GetNode().Position() + rt::Vec3{0.5f, 0, 0}, 2);
    room.Release();
    EXPECT_EQ(calls, (std::vector<std::string>{"down", "drag", "drag", "up"}));
}

TEST_F(TouchControllerTest, OnlyOrdersAboveZeroCanBePicked) {
    room.ball->ChangeMySortingOrderAccordingToGround(0, "Default");
    room.Press(room.ball->GetNode().Position());
    room.Release();
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(log.Contains("Nothing Selected "));
}

TEST_F(TouchControllerTest, ThePressIsIgnoredWhileStoppedAndOnTheUi) {
    *TouchController::IsStop = true;
    room.Press(room.ball->GetNode().Position());
    room.Release();
    *TouchController::IsStop = false;
    room.TapScreen(room.settingsButtonPixel);
    EXPECT_TRUE(calls.empty());
    // The missing log line shows that the press ended before the pick, not that the pick found
    // nothing.
    EXPECT_FALSE(log.Contains("Nothing Selected "));
}

}  // namespace
}  // namespace game::test
