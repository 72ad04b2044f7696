// End-to-end: the workshop's four mini-games played by the built `play` binary through a replayed
// finger, from the tap on the broken thing in the room to the mended picture, read back from --dump
// half-way (the stage owns the touches) and at the end (the room answers again).
#include <gtest/gtest.h>

#include <functional>

#include "stage_run.hpp"

namespace game::e2e {
namespace {

constexpr float kHoles[4] = {-0.25f, 0.25f, 0.75f, 1.25f};
// UI buttons of the stairs, bottom right, as fractions of the screen from its top-left corner.
constexpr float kLogButton[2] = {0.797f, 0.861f};
constexpr float kScrewButton[2] = {0.922f, 0.861f};

// The stairs: pan to the left end, tap the broken stairs, throw both broken planks into the bin,
// fetch and fit two new planks, put the four screws in, fetch the screwdriver and screw them.
// Positions inside the stage are from the middle of the screen, wherever the camera is.
StageFinger Stairs() {
    StageFinger f;
    f.PanTo(-7.11f).Wait(0.3);
    const float c = f.CameraX();
    f.Tap(-12.6f, 0.2f).Wait(0.6);
    f.Drag(c - 0.75f, -0.3f, c - 4.9f, -1.6f).Wait(0.8);
    f.Drag(c + 1.75f, -0.3f, c - 4.9f, -1.6f).Wait(0.8);
    for (int k = 0; k < 2; ++k) {
        f.TapScreen(kLogButton[0], kLogButton[1]).Wait(0.3);
        f.Drag(c + 1.9f, 1.18f, c + 0.5f, -0.3f).Wait(0.8);
    }
    for (float x : kHoles) f.Drag(c + x, -1.5f, c + x, -0.3f).Wait(0.8);
    f.TapScreen(kScrewButton[0], kScrewButton[1]).Wait(0.4);
    for (int i = 3; i >= 0; --i) f.Drag(c + 4.3f, -1.0f, c + kHoles[i], 0.3f).Wait(1.4);
    return f;
}

// Rubs a tool from its place over a spot and off it again, `times` times.
void Rub(StageFinger& f, float c, std::pair<float, float> tool, std::pair<float, float> spot, int times = 2) {
    std::vector<std::pair<float, float>> pts{{c + tool.first, tool.second}};
    const float off = spot.second > 0 ? spot.second - 1.9f : spot.second + 1.9f;
    for (int k = 0; k < times; ++k) {
        pts.push_back({c + (tool.first * 2 + spot.first) / 3, (tool.second * 2 + spot.second) / 3});
        pts.push_back({c + spot.first, spot.second});
        pts.push_back({c + spot.first, off});
    }
    pts.push_back({c + spot.first, spot.second});
    f.Path(pts, 0.07).Wait(0.4);
}

// The window: tap it, spray the three mud splats until they foam, then wipe them and the two smears
// with the cloth that takes the sprayer's place.
StageFinger Window() {
    StageFinger f;
    f.Tap(-6.5f, 0.4f).Wait(0.5);
    const std::pair<float, float> foam[] = {{-3.0f, 1.5f}, {0.9f, 1.6f}, {-1.4f, -1.2f}};
    for (auto s : foam) Rub(f, 0, {3.5f, -0.5f}, s);
    f.Wait(1.8);
    for (auto s : foam) Rub(f, 0, {3.5f, -0.5f}, s);
    for (auto s : {std::pair{1.4f, -1.3f}, std::pair{-3.3f, -1.4f}}) Rub(f, 0, {3.5f, -0.5f}, s, 1);
    return f;
}

// The painting: tap it, then brush back and forth across it until its colour is back.
StageFinger Painting() {
    StageFinger f;
    f.Tap(5.4f, 0.45f).Wait(0.5);
    std::vector<std::pair<float, float>> pts{{3.9f, -1.8f}, {3.0f, 0.3f}};
    for (int k = 0; k < 4; ++k) {
        for (int i = 5; i >= -7; --i) pts.push_back({static_cast<float>(i) / 2, 0.3f});
        for (int i = -7; i <= 5; ++i) pts.push_back({static_cast<float>(i) / 2, 0.3f});
    }
    f.Path(pts, 0.04).Wait(1.6);
    return f;
}

// The picture: pan right, tap it, wait for the glue to slide in, then run it up and down the crack.
StageFinger Picture() {
    StageFinger f;
    f.PanTo(6.8f).Wait(0.3);
    const float c = f.CameraX();
    f.Tap(10.4f, 0.45f).Wait(1.3);
    const std::pair<float, float> a{-1.0f, 1.86f}, b{2.48f, -1.36f};
    std::vector<std::pair<float, float>> pts{{c - 4.0f, 0}};
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i <= 12; ++i)
            pts.push_back({c + a.first + (b.first - a.first) * i / 12.0f,
                           a.second + (b.second - a.second) * i / 12.0f});
        for (int i = 12; i >= 0; --i)
            pts.push_back({c + a.first + (b.first - a.first) * i / 12.0f,
                           a.second + (b.second - a.second) * i / 12.0f});
    }
    f.Path(pts, 0.04).Wait(1.6);
    return f;
}

struct StageCase {
    const char* name;
    std::function<StageFinger()> script;
    const char* running;  // "kind/stage"
    double midway;        // seconds into the run when it is looked at half-way
    std::vector<const char*> mended, broken, reward;
    std::vector<std::string> hints;  // empty: checked by the case itself
    // A thing in the room that the finger drags afterwards: where it is taken and let go, where it ends.
    const char* toy;
    float grabX, grabY, dropX, dropY, endsX;
};
void PrintTo(const StageCase& c, std::ostream* os) {
    *os << c.name;
}

const StageCase kStages[] = {
    {"Stairs",
     Stairs,
     "minigames1/1",
     11.0,
     {"Room/Stairs/StairsMended"},
     {"Room/Stairs/StairsBroke"},
     {"Room/Rewards/StairsSparkles"},
     // The log and screw buttons pulse when they are the next thing to tap.
     {"HandLog1", "BinArrow", "HandLog2", "BinArrow", "LogButton", "HandNewLog", "SlotRing", "LogButton",
      "HandNewLog", "SlotRing", "NailHint", "NailHint", "NailHint", "NailHint", "ScrewButton", "HandScrew"},
     "Hammer",
     -1.5f,
     0.7f,
     -1.0f,
     -3.0f,
     -1.0f},
    {"Window",
     Window,
     "minigames1/2",
     6.0,
     {"Room/Window/WindowClean"},
     {"Room/Window/WindowDirty"},
     {"Room/Rewards/WindowSparkles"},
     {},
     "Wrench",
     -3.4f,
     -3.6f,
     -1.4f,
     -3.6f,
     -1.4f},
    {"Painting",
     Painting,
     "minigames3/1",
     3.4,
     {"Room/Frames/PaintingFull"},
     {"Room/Frames/PaintingFaded"},
     {"Room/Rewards/PaintingSparkles"},
     {"HandPaint", "PaintRing"},
     "Wrench",
     -3.4f,
     -3.6f,
     -1.4f,
     -3.6f,
     -1.4f},
    {"Picture",
     Picture,
     "minigames3/2",
     5.0,
     {"Room/Frames/PictureIntact"},
     {"Room/Frames/PictureCracked"},
     {"Room/Rewards/PictureSparkles"},
     {"HandGlue", "CrackRing"},
     "PaintPot",
     9.0f,
     -3.5f,
     7.0f,
     -3.5f,
     7.0f},
};

class WorkshopStage : public ::testing::TestWithParam<StageCase> {};

TEST_P(WorkshopStage, PlaysFromTheTapInTheRoomToTheMendedPicture) {
    const StageCase& c = GetParam();
    const StageFinger f = c.script();

    // Half-way: the stage owns the touches, the broken thing is still broken.
    const RoomRun mid = PlayStage("Workshop", f, c.midway);
    EXPECT_TRUE(ForMiniGame(mid));
    EXPECT_EQ(Running(mid), c.running);
    EXPECT_TRUE(Active(mid, "Main Camera/Stages/Dim")) << "the room is dimmed behind the stage";
    EXPECT_TRUE(Active(mid, "StageCanvas/Blocker")) << "and its own touch handlers are kept out";
    for (const char* b : c.broken)
        EXPECT_TRUE(mid.Object(b)["active"].get<bool>()) << b << " is not mended yet";
    ASSERT_FALSE(HintsShown(mid).empty());
    EXPECT_EQ(HintsShown(mid).front(), c.hints.empty() ? "HandSpray" : c.hints.front());

    // The end, and a drag in the room afterwards.
    StageFinger after = c.script();
    after.Wait(1.0).Drag(c.grabX, c.grabY, c.dropX, c.dropY).Wait(0.8);
    const RoomRun end = PlayStage("Workshop", after, after.Time() + 0.2);
    EXPECT_FALSE(ForMiniGame(end)) << "clear once the stage is over";
    EXPECT_EQ(Running(end), "");
    EXPECT_FALSE(Active(end, "Main Camera/Stages/Dim"));
    EXPECT_FALSE(Active(end, "StageCanvas/Blocker"));
    for (const char* m : c.mended) EXPECT_TRUE(Active(end, m)) << m << " shows the repair";
    for (const char* b : c.broken) EXPECT_FALSE(Active(end, b)) << b << " is gone";
    for (const char* s : c.reward) EXPECT_TRUE(Active(end, s)) << s << " sparkled";
    const std::string kind = std::string(c.running).substr(0, 10);
    const int stage = c.running[11] - '0';
    EXPECT_TRUE(Controller(end, kind)["done"][stage - 1].get<bool>());

    EXPECT_TRUE(OneHintAtATime(end));
    const std::vector<std::string> shown = HintsShown(end);
    if (!c.hints.empty()) {
        EXPECT_EQ(shown, c.hints);
    } else {
        // The window: the sprayer's and then the cloth's hints, waiting and dragging by turns.
        ASSERT_GE(shown.size(), 4u);
        for (size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(shown[i], i % 2 == 0 ? "HandSpray" : "WindowRing") << i;
        EXPECT_EQ(shown.size() % 2, 0u) << "ends with the dragging hint put away";
    }
    EXPECT_NEAR(end.X(c.toy), c.endsX, 0.05f) << "the room answers a drag again";
}

INSTANTIATE_TEST_SUITE_P(Tasks, WorkshopStage, ::testing::ValuesIn(kStages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Workshop, OpensWithEverythingStillToMend) {
    StageFinger nothing;
    const RoomRun r = PlayStage("Workshop", nothing, 2.5);
    EXPECT_EQ(r.dump["scene"]["name"], "Workshop");
    EXPECT_FALSE(ForMiniGame(r)) << "the entry curtain has lifted";
    for (const char* b : {"Room/Stairs/StairsBroke", "Room/Window/WindowDirty", "Room/Frames/PaintingFaded",
                          "Room/Frames/PictureCracked"})
        EXPECT_TRUE(Active(r, b)) << b;
    for (const char* m : {"Room/Stairs/StairsMended", "Room/Window/WindowClean", "Room/Frames/PaintingFull"})
        EXPECT_FALSE(Active(r, m)) << m;
    for (const char* s : {"Stairs", "Window", "Painting", "Picture"})
        EXPECT_FALSE(Active(r, std::string("Main Camera/Stages/") + s)) << s;
    EXPECT_EQ(Running(r), "");
}

TEST(Workshop, TheStairsMendedStayMendedAndAnotherStageCanFollow) {
    StageFinger f = Stairs();
    f.Wait(1.0).PanTo(0).Wait(0.3);
    f.Tap(-6.5f, 0.4f).Wait(0.6);
    const RoomRun r = PlayStage("Workshop", f, f.Time());
    EXPECT_TRUE(Active(r, "Room/Stairs/StairsMended"));
    EXPECT_EQ(Running(r), "minigames1/2") << "the window opens after the stairs";
    EXPECT_TRUE(ForMiniGame(r));
    EXPECT_TRUE(LogHas(r, "completed"));
}

// Dad and Mia wait in the character bar, Leo stands under the window clear of the bench and the
// tools. Mia carried out of the bar stands on the floor where she is let go; the button shuts the bar
// again with Dad in it, shrunk to the closed bar's size, and the camera back at the room's height.
TEST(Workshop, MiaFromTheBarStandsOnTheFloorAndTheBarShutsAgain) {
    Finger f{Screen{}};
    OpenBar(f);
    FromBar(f, 3, -1.0f, -3.6f);
    ShutBar(f);
    const RoomRun r = PlayScene("Workshop", f.Text(), FramesFor(f.Time()));
    const Json& mia = Character(r, "Mia");
    EXPECT_EQ(mia["parent"], "Room/Floor/FrontLine");
    EXPECT_EQ(mia["isInCharacterBar"], false);
    EXPECT_EQ(mia["animationState"], "Stand");
    EXPECT_NEAR(mia["position"][0].get<float>(), -1.0f, 1e-3f);
    EXPECT_NEAR(mia["position"][1].get<float>(), -4.3f, 1e-3f) << "fallen onto the front floor line";
    const Json& dad = Character(r, "Dad");
    EXPECT_EQ(dad["isInCharacterBar"], true);
    EXPECT_NEAR(dad["scale"][0].get<float>(), 0.1f, 1e-3f);
    const Json& leo = Character(r, "Leo");
    EXPECT_NEAR(leo["position"][0].get<float>(), -8.3f, 1e-3f);
    EXPECT_EQ(r.dump["Characters"]["bar"]["active"], false);
    EXPECT_NEAR(r.CameraY(), 0.0f, 1e-3f);
    EXPECT_EQ(r.Plays("button_click.wav"), 2) << "opened and shut by the button";
    ExpectLocksFree(r);
}

// Nothing a child drags or drops onto, and no picture whose tap opens a task, lies under the settings
// button or the bar's button, at every screen shape and wherever the camera rests: the room's left
// edge, its start and its right edge.
// The pictures whose tap opens a task.
const std::vector<std::string> kTasks{"StairsBroke", "WindowDirty", "PaintingFaded", "PictureCracked"};

class WorkshopUi : public ::testing::TestWithParam<UiCase> {};

TEST_P(WorkshopUi, NoTargetLiesUnderTheButtons) {
    const UiCase& c = GetParam();
    const RoomRun r = PlayAtRestingSpot("Workshop", c, FramesFor(kStart + 0.5, 0.5));
    for (const char* button : CornerButtons(c)) {
        int checked = 0;
        // Either button would take a tap meant for a task's picture under it.
        EXPECT_EQ(UnderTheButton(r, c.screen, button, checked, kTasks), std::vector<std::string>{})
            << "these lie under the " << button;
        EXPECT_GE(checked, 9 + static_cast<int>(kTasks.size()))
            << "the bench, the toolbox, the tools and the family are looked at";
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, WorkshopUi, ::testing::ValuesIn(RestingSpots()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::e2e
