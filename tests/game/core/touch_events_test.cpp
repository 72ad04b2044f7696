// The touch-event source and the flags record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/game_manager.hpp"
#include "game/core/main_script.hpp"
#include "playroom.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/data/scene_dumper.hpp"

namespace game::test {
namespace {

// Listens to the three static MainScript events and writes what arrives into heard as short
// strings. Inject feeds one pointer event and runs one frame, so the order in heard follows the
// order of injection. The later tests read published scene values, the GameManager record and the
// setup warnings instead.
class TouchEventsTest : public PlayroomTest {
  protected:
    TouchEventsTest() {
        MainScript::OnMouseDown->Add([this](rt::Vec3 p) {
            // The coordinates are cut to whole numbers so that the strings compare exactly: (100,
            // 200) becomes "down 100 200 0".
            heard.push_back("down " + std::to_string(static_cast<int>(p.x)) + " " +
                            std::to_string(static_cast<int>(p.y)) + " " +
                            std::to_string(static_cast<int>(p.z)));
        });
        MainScript::OnMouseMoved->Add([this] { heard.push_back("move"); });
        MainScript::OnMouseEnded->Add([this] { heard.push_back("up"); });
    }
    // Each event gets a frame of its own, so a press and its release are never handed over
    // together.
    void Inject(Playroom::Action a, rt::Vec2 p, int finger = 0) {
        room.input->InjectPointer(a, p, finger);
        room.Frame();
    }

    Playroom room;
    std::vector<std::string> heard;
};

using Strings = std::vector<std::string>;

TEST_F(TouchEventsTest, PressMoveAndReleaseAreBroadcastFromTheFirstTouch) {
    Inject(Playroom::Action::Down, {100, 200});
    Inject(Playroom::Action::Move, {110, 200});
    Inject(Playroom::Action::Up, {110, 200});
    EXPECT_EQ(heard, (Strings{"down 100 200 0", "move", "up"}));
}

TEST_F(TouchEventsTest, AFingerThatRestsMakesNoMoves) {
    Inject(Playroom::Action::Down, {100, 200});
    room.Frames(5);
    Inject(Playroom::Action::Up, {100, 200});
    EXPECT_EQ(heard, (Strings{"down 100 200 0", "up"}));
}

TEST_F(TouchEventsTest, APressOnTheUiIsDroppedButItsMovesAndReleaseAreNot) {
    // Listeners must therefore cope with a move and a release that had no press before them.
    Inject(Playroom::Action::Down, room.settingsButtonPixel);
    Inject(Playroom::Action::Move, {600, 300});
    Inject(Playroom::Action::Up, {600, 300});
    EXPECT_EQ(heard, (Strings{"move", "up"}));
}

TEST_F(TouchEventsTest, ACancelledTouchGivesNoRelease) {
    Inject(Playroom::Action::Down, {100, 200});
    Inject(Playroom::Action::Cancel, {100, 200});
    // Two more frames show that the release is absent and not merely late.
    room.Frames(2);
    EXPECT_EQ(heard, (Strings{"down 100 200 0"}));
}

TEST_F(TouchEventsTest, ASecondFingerChangesNothing) {
    Inject(Playroom::Action::Down, {100, 200}, 0);
    // The second finger goes down, moves and lifts while the first one rests, so a source that
    // mixed up the fingers would add a move or an early release.
    Inject(Playroom::Action::Down, {700, 300}, 1);
    Inject(Playroom::Action::Move, {710, 300}, 1);
    Inject(Playroom::Action::Up, {710, 300}, 1);
    Inject(Playroom::Action::Up, {100, 200}, 0);
    EXPECT_EQ(heard, (Strings{"down 100 200 0", "up"}));
}

TEST_F(TouchEventsTest, MouseModeReadsButtonZero) {
    // The press frame yields "down" alone; holding starts to count as a move in the frame after
    // it.
    room.mainScript->isTouchEnabled = false;
    Inject(Playroom::Action::Down, {100, 200});
    Inject(Playroom::Action::Move, {120, 200});
    Inject(Playroom::Action::Up, {120, 200});
    // Held counts as a move every frame, whether or not the pointer moved.
    EXPECT_EQ(heard, (Strings{"down 100 200 0", "move", "up"}));
}

TEST_F(TouchEventsTest, TheSourcePublishesTheSceneFacts) {
    EXPECT_EQ(MainScript::instance->Get(), room.mainScript);
    EXPECT_FLOAT_EQ(*MainScript::maxHeightFromCenter, 5.0f);
    EXPECT_FALSE(room.input->MultiTouch()) << "multiTouch false switches the platform's reporting off";
}

TEST_F(TouchEventsTest, ListenersThatLeaveHearNothing) {
    room.mover->SetEnabled(false);
    room.Press(room.cup->GetNode().Position());
    EXPECT_EQ(ItemMover::selectedItem->Get(), nullptr);
    // The mover is enabled again before the release, so it meets the end of a press whose start it
    // missed. The next press must still lift the cup.
    room.mover->SetEnabled(true);
    room.Release();
    room.Frames(5);
    room.Press(room.cup->GetNode().Position());
    EXPECT_EQ(ItemMover::selectedItem->Get(), &room.cup->GetNode());
}

TEST(GameManagerTest, OneRecordForTheWholeRunWithEverythingClearAtFirst) {
    rt::StaticsRegistry::ResetAll();
    GameManager& gm = GameManager::Instance();
    EXPECT_EQ(&gm, &GameManager::Instance());
    EXPECT_FALSE(gm.ForUI || gm.ForMiniGame || gm.ForPause || gm.ForEscape || gm.ForTutorial || gm.Forsound ||
                 gm.HandlingInstrumentSounds || gm.CamerMovement || gm.Tapped || gm.ForLift);
    EXPECT_EQ(gm.SelectedLevel + gm.ads + gm.loading, 0);
    gm.ForUI = true;
    {
        rt::World next;  // a scene load changes nothing in the record
        EXPECT_TRUE(GameManager::Instance().ForUI);
    }
    rt::StaticsRegistry::ResetAll();
}

TEST_F(TouchEventsTest, TheSceneDumpCarriesTheFlags) {
    GameManager::Instance().ForMiniGame = true;
    GameManager::Instance().loading = 4;
    rt::Json dump = rt::SceneDumper::Dump(room.world);
    EXPECT_EQ(dump["GameManager"]["ForMiniGame"], true);
    EXPECT_EQ(dump["GameManager"]["ForUI"], false);
    EXPECT_EQ(dump["GameManager"]["loading"], 4);
}

// Holds no Playroom, because its test builds one with a different setup.
class MainScriptSetupTest : public PlayroomTest {};

TEST_F(MainScriptSetupTest, ABackgroundWithoutASpriteIsNamedInOneWarning) {
    // The callback points bgTransform at a node without a sprite while the room is being set up,
    // so both components meet the gap at start. The exact list also fails if either warning is
    // repeated.
    Playroom room([](Playroom& r) { r.mainScript->bgTransform = r.room; });
    EXPECT_EQ(
        log.Texts(rt::LogLevel::Warning),
        (Strings{
            "MainScript on 'Main': bgTransform 'Room' has no sprite; drags are not limited in height",
            "CameraController on 'Camera': the background has no sprite; the camera stays where it is"}));
    // Without a sprite there is no height to work from, so the limit stays 0, against 5 in the
    // normal room.
    EXPECT_FLOAT_EQ(*MainScript::maxHeightFromCenter, 0.0f);
}

}  // namespace
}  // namespace game::test
