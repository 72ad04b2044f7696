// End-to-end: the bathroom's two mini-games played by the built `play` binary through a replayed
// finger, from the tap on the crack or the broken tiles to the mended bath and wall, read back from
// --dump half-way and at the end; the room's own things answer afterwards.
#include <gtest/gtest.h>

#include <algorithm>

#include "stage_run.hpp"

namespace game::e2e {
namespace {

bool Before(const std::vector<std::string>& all, const std::string& a, const std::string& b) {
    auto ia = std::find(all.begin(), all.end(), a), ib = std::find(all.begin(), all.end(), b);
    return ia != all.end() && ib != all.end() && ia < ib;
}

TEST(Bathroom, TheCrackIsGluedFromTheTapOnItToTheWholeBath) {
    const StageFinger f = BathroomCrack();
    const RoomRun mid = PlayStage("Bathroom", f, 4.5);
    EXPECT_TRUE(ForMiniGame(mid));
    EXPECT_EQ(Running(mid), "minigames2/1");
    EXPECT_TRUE(Active(mid, "StageCanvas/Blocker"));
    EXPECT_TRUE(Active(mid, "Room/Bath/TubCrack"));
    EXPECT_EQ(mid.Parent("Stages/Tub/Cap"), "Main Camera/Stages/Tub") << "the cap came off the tube";

    StageFinger after = BathroomCrack();
    after.Wait(0.5).Drag(-1.0f, -0.3f, -1.0f, -3.0f).Wait(0.8);  // the boat out of the bath
    const RoomRun end = PlayStage("Bathroom", after, after.Time() + 0.2);
    EXPECT_FALSE(ForMiniGame(end));
    EXPECT_EQ(Running(end), "");
    EXPECT_FALSE(Active(end, "Room/Bath/TubCrack")) << "the bath is whole";
    EXPECT_TRUE(Active(end, "Room/Rewards/TubSparkles"));
    EXPECT_TRUE(Controller(end, "minigames2")["done"][0].get<bool>());
    EXPECT_TRUE(OneHintAtATime(end));
    EXPECT_EQ(HintsShown(end), (std::vector<std::string>{"GlueButton", "HandCap", "HandCap", "CrackFrame"}));
    EXPECT_NEAR(end.Y("Boat"), -4.3f, 0.05f) << "the room answers a drag again";
}

TEST(Bathroom, TheBrokenTilesAreReplacedFromTheBar) {
    const StageFinger f = BathroomTiles();
    const RoomRun mid = PlayStage("Bathroom", f, 4.6);
    EXPECT_TRUE(ForMiniGame(mid));
    EXPECT_EQ(Running(mid), "minigames2/2");
    EXPECT_EQ(Controller(mid, "minigames2")["counters"]["count"], 0) << "the three are out, none is in yet";

    StageFinger after = BathroomTiles();
    after.Wait(0.3).Drag(-3.8f, 0.0f, -6.0f, -3.0f).Wait(0.8);  // the duck out of the bath
    const RoomRun end = PlayStage("Bathroom", after, after.Time() + 0.2);
    EXPECT_FALSE(ForMiniGame(end));
    EXPECT_FALSE(Active(end, "Room/Tiles/TilesBroken"));
    EXPECT_TRUE(Active(end, "Room/Rewards/TileSparkles"));
    EXPECT_TRUE(Controller(end, "minigames2")["done"][1].get<bool>());
    // The broken tiles pulse while they may be knocked out, the new ones while they may be put in.
    const std::vector<std::string> shown = HintsShown(end);
    ASSERT_EQ(shown.size(), 6u);
    for (const char* knock : {"Knock0", "Knock1", "Knock2"})
        for (const char* place : {"Place0", "Place1", "Place2"}) EXPECT_TRUE(Before(shown, knock, place));
    const Json& hints = end.dump["MiniGames"]["hints"];
    double lastKnockHidden = 0, firstPlaceShown = 1e9;
    for (const Json& h : hints) {
        const std::string p = h["path"].get<std::string>();
        if (p.find("Knock") != std::string::npos)
            lastKnockHidden = std::max(lastKnockHidden, h["hidden"].get<double>());
        if (p.find("Place") != std::string::npos)
            firstPlaceShown = std::min(firstPlaceShown, h["shown"].get<double>());
    }
    EXPECT_LE(lastKnockHidden, firstPlaceShown) << "one step at a time";
    EXPECT_NEAR(end.X("Duck"), -6.0f, 0.05f) << "the room answers a drag again";
    EXPECT_NEAR(end.Y("Duck"), -4.3f, 0.05f);
}

TEST(Bathroom, TheShowerCurtainAndTheBathTapAnswerATap) {
    StageFinger f;
    f.PanTo(-7.1f).Wait(0.3);
    f.Tap(-9.6f, 0.5f).Wait(0.8);   // the closed curtain opens
    f.Tap(-4.9f, 0.95f).Wait(0.6);  // the bath tap runs
    const RoomRun r = PlayStage("Bathroom", f, f.Time());
    EXPECT_EQ(r.Object("Room/Shower/Curtain")["animationState"], "CurtainOpen");
    EXPECT_TRUE(r.dump["Props"]["SwitcherObject"][0]["on"].get<bool>()) << r.dump["Props"]["SwitcherObject"];
}

// Mum and Granny wait in the character bar, the baby stands between the tiles and the basin.
// Granny carried out of the bar stands on the floor where she is let go, clear of the bath; the
// button shuts the bar again with Mum in it and the camera back at the room's height.
TEST(Bathroom, GrannyFromTheBarStandsOnTheFloorAndTheBarShutsAgain) {
    Finger f{Screen{}};
    OpenBar(f);
    FromBar(f, 3, 2.0f, -3.6f);
    ShutBar(f);
    const RoomRun r = PlayScene("Bathroom", f.Text(), FramesFor(f.Time()));
    const Json& granny = Character(r, "Granny");
    EXPECT_EQ(granny["parent"], "Room/Floor/FrontLine");
    EXPECT_EQ(granny["isInCharacterBar"], false);
    EXPECT_EQ(granny["animationState"], "Stand");
    EXPECT_NEAR(granny["position"][0].get<float>(), 2.0f, 1e-3f);
    EXPECT_NEAR(granny["position"][1].get<float>(), -4.3f, 1e-3f) << "fallen onto the front floor line";
    const Json& mum = Character(r, "Mum");
    EXPECT_EQ(mum["isInCharacterBar"], true);
    EXPECT_NEAR(mum["scale"][0].get<float>(), 0.1f, 1e-3f);
    EXPECT_EQ(r.dump["Characters"]["bar"]["active"], false);
    EXPECT_NEAR(r.CameraY(), 0.0f, 1e-3f);
    EXPECT_EQ(r.Plays("button_click.wav"), 2) << "opened and shut by the button";
    ExpectLocksFree(r);
}

// While the glue close-up is up the baby standing beside it stays where she is: the stage owns the
// finger that tries to carry her off.
TEST(Bathroom, TheBabyStaysPutWhileTheCrackIsGlued) {
    StageFinger f;
    f.Tap(-2.3f, -1.2f).Wait(0.5);
    f.Drag(6.7f, -4.3f + kGrip, 3.0f, -3.0f).Wait(0.8);
    const RoomRun r = PlayStage("Bathroom", f, f.Time());
    EXPECT_EQ(Running(r), "minigames2/1");
    const Json& baby = Character(r, "Baby");
    EXPECT_NEAR(baby["position"][0].get<float>(), 6.7f, 1e-3f);
    EXPECT_NEAR(baby["position"][1].get<float>(), -4.3f, 1e-3f);
}

// The pictures whose tap opens a task.
const std::vector<std::string> kTasks{"TubCrack", "TilesBroken"};

class BathroomUi : public ::testing::TestWithParam<UiCase> {};

// Nothing a child drags or drops onto lies under the settings button or the bar's button, at every
// screen shape and wherever the camera rests.
TEST_P(BathroomUi, NoTargetLiesUnderTheButtons) {
    const UiCase& c = GetParam();
    const RoomRun r = PlayAtRestingSpot("Bathroom", c, FramesFor(kStart + 0.5, 0.5));
    for (const char* button : CornerButtons(c)) {
        int checked = 0;
        // Either button would take a tap meant for a task's picture under it.
        EXPECT_EQ(UnderTheButton(r, c.screen, button, checked, kTasks), std::vector<std::string>{})
            << "these lie under the " << button;
        EXPECT_GE(checked, 12 + static_cast<int>(kTasks.size()))
            << "the bath, the shelf, the basin, the rail, their things and the family";
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, BathroomUi, ::testing::ValuesIn(RestingSpots()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::e2e
