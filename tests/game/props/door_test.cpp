// Doors: a tap opens the door and shows the next button, which leads to the next room after 2 s.
#include <gtest/gtest.h>

#include <optional>

#include "game/core/camera_controller.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/item_mover.hpp"
#include "game/interaction/sound_manager.hpp"
#include "game/props/door_scripts.hpp"
#include "house.hpp"
#include "runtime/data/scene_manager.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/ui/ui_button.hpp"
#include "runtime/ui/ui_image.hpp"
#include "runtime/ui/ui_rect.hpp"

namespace game::test {
namespace {

// The door stands at (6.5, -1): closed 1.5 x 3, open beside it at (7.3, -1). The next button is a UI
// button in the bottom-right corner. The scene loader reads a build list whose rooms are "Hall" and
// "Attic".
class DoorTest : public HouseTest {
  protected:
    void Build(const std::string& next, const std::function<void(Playroom&)>& extra = {}) {
        room.emplace(
            [&](Playroom& r) {
                scenes = rt::SceneManager::Find(r.world);
                r.sounds->buttonClick = Playroom::Clip("click.wav");
                rt::Node* door = r.world.CreateNode("Door", r.room);
                closed = r.world.CreateNode("Closed", door);
                closed->SetPosition({6.5f, -1, 0});
                r.AddSprite(closed, 1.5f, 3, 10);
                open = r.world.CreateNode("Open", door);
                open->SetPosition({7.3f, -1, 0});
                r.AddSprite(open, 1.5f, 3, 10);
                rt::Node* nextNode = r.world.CreateNode("Next", r.settingsButton->GetNode().Parent());
                auto* rect = nextNode->AddComponent<rt::UiRect>();
                rect->anchorMin = rect->anchorMax = {1, 0};
                rect->anchoredPosition = {-100, 100};
                rect->sizeDelta = {120, 120};
                nextNode->AddComponent<rt::UiImage>();
                button = nextNode->AddComponent<rt::UiButton>();
                doorScripts = door->AddComponent<DoorScripts>();
                doorScripts->openDoor = open;
                doorScripts->closeDoor = closed;
                doorScripts->nextButton = button;
                doorScripts->nextSceneName = next;
                doorScripts->openingSound = Playroom::Clip("door_open.wav");
                doorScripts->closingSound = Playroom::Clip("door_close.wav");
                if (extra) extra(r);
            },
            PLAYHOUSE_TEST_DIR "/fixture");
    }
    Playroom& R() { return *room; }
    bool ButtonShown() { return button->GetNode().ActiveSelf(); }

    static constexpr rt::Vec3 kClosed{6.5f, -0.5f, 0};
    static constexpr rt::Vec3 kOpen{7.6f, -0.5f, 0};
    static constexpr rt::Vec2 kButton{1180, 100};

    rt::SceneManager* scenes = nullptr;
    rt::Node *closed = nullptr, *open = nullptr;
    rt::UiButton* button = nullptr;
    DoorScripts* doorScripts = nullptr;
    std::optional<Playroom> room;
};

TEST_F(DoorTest, StartsClosedAndSilentWithTheNextButtonHidden) {
    Build("Attic");
    EXPECT_TRUE(closed->ActiveSelf());
    EXPECT_FALSE(open->ActiveSelf());
    EXPECT_FALSE(ButtonShown());
    EXPECT_FALSE(doorScripts->IsOpen());
    EXPECT_TRUE(R().Audio().Events().empty());
}

TEST_F(DoorTest, ATapOpensTheDoorAndShowsTheButtonAndATapOnTheOpenDoorClosesIt) {
    Build("Attic");
    Tap(R(), kClosed);
    EXPECT_TRUE(doorScripts->IsOpen());
    EXPECT_TRUE(open->ActiveSelf());
    EXPECT_TRUE(ButtonShown());
    EXPECT_EQ(R().Plays("door_open.wav"), 1);
    EXPECT_FALSE(*ItemMover::stop) << "a door takes no touch locks";
    EXPECT_FALSE(*CameraController::stop);
    Tap(R(), kOpen);
    EXPECT_FALSE(doorScripts->IsOpen());
    EXPECT_FALSE(ButtonShown());
    EXPECT_EQ(R().Plays("door_close.wav"), 1);
}

TEST_F(DoorTest, ADoorThatStartsUnderAPopupMakesItsFirstRealClosingSilent) {
    Build("Attic", [](Playroom&) { GameManager::Instance().ForUI = true; });
    EXPECT_TRUE(closed->ActiveSelf());
    Tap(R(), kClosed);
    EXPECT_FALSE(doorScripts->IsOpen()) << "no door opens under a popup";
    GameManager::Instance().ForUI = false;
    Tap(R(), kClosed);
    Tap(R(), kOpen);
    EXPECT_EQ(R().Plays("door_close.wav"), 0);
    Tap(R(), kClosed);
    Tap(R(), kOpen);
    EXPECT_EQ(R().Plays("door_close.wav"), 1);
}

TEST_F(DoorTest, TheNextButtonLeadsToTheNextRoomOnceAfterTwoSeconds) {
    Build("Attic");
    Tap(R(), kClosed);
    R().TapScreen(kButton);
    R().TapScreen(kButton);
    EXPECT_TRUE(doorScripts->stop);
    EXPECT_EQ(R().Plays("click.wav"), 1);
    EXPECT_EQ(GameManager::Instance().loading, 2);
    EXPECT_TRUE(doorScripts->IsOpen()) << "a press on the button is not a press on the door";
    R().Seconds(1.8);
    EXPECT_FALSE(scenes->IsLoading());
    EXPECT_NE(scenes->ActiveSceneName(), "Attic");
    R().Seconds(0.3);
    // A fixed-time room's background load is done in a few frames on any machine.
    R().Frames(3);
    EXPECT_EQ(scenes->ActiveSceneName(), "Attic");
    EXPECT_NE(R().world.FindByName("AtticFloor"), nullptr);
}

TEST_F(DoorTest, ADoorThatLeadsNowhereSaysSoOnceAndNeverShowsItsButton) {
    struct Case {
        const char* next;
        const char* warning;
    };
    const Case cases[] = {
        {"",
         "DoorScripts on 'Room/Door': its nextSceneName is empty; the door opens but shows no next button"},
        {"Basement",
         "DoorScripts on 'Room/Door': its nextSceneName 'Basement' is not a scene of the build list; the "
         "door opens but shows no next button"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        rt::StaticsRegistry::ResetAll();
        log.Clear();
        Build(c.next);
        EXPECT_EQ(log.Texts(rt::LogLevel::Warning), std::vector<std::string>{c.warning});
        Tap(R(), kClosed);
        EXPECT_TRUE(doorScripts->IsOpen()) << "the door still opens";
        EXPECT_FALSE(ButtonShown());
        doorScripts->GoToNextScene();  // as a call bound in scene data might
        EXPECT_FALSE(doorScripts->stop);
        EXPECT_EQ(GameManager::Instance().loading, 0);
        EXPECT_EQ(R().Plays("click.wav"), 0);
        R().Seconds(2.5);
        EXPECT_FALSE(scenes->IsLoading());
        EXPECT_FALSE(*ItemMover::stop);
        EXPECT_FALSE(*CameraController::stop);
        EXPECT_EQ(log.Texts(rt::LogLevel::Warning).size(), 1u);
        room.reset();
    }
}

TEST_F(DoorTest, ADoorThatMovedAnswersWhereItIsDrawn) {
    Build("Attic");
    doorScripts->GetNode().SetPosition({-3, 0, 0});
    Tap(R(), kClosed);
    EXPECT_FALSE(doorScripts->IsOpen());
    Tap(R(), kClosed + rt::Vec3{-3, 0, 0});
    EXPECT_TRUE(doorScripts->IsOpen());
}

}  // namespace
}  // namespace game::test
