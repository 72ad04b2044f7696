// End-to-end: the party room played by the built `play` binary, headless, through a replayed finger
// (see room_run.hpp). The dump's Props section shows the fire, the bubbles, the paper and the stands;
// "Threads" the balloons' strings; "Machines" the present dispenser and the desk lamp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "room_run.hpp"

namespace {

using Strings = std::vector<std::string>;

RoomRun PlayParty(const std::string& script, int frames, Screen screen = {}) {
    return PlayScene("PartyRoom", script, frames, screen);
}

/// The entry of `kind` in the dump section `section` whose path is `path`, or ends in its last name
/// (a thing carried by the finger has no parent).
const Json& Entry(const RoomRun& r, const std::string& section, const std::string& kind, const std::string& path) {
    static const Json none = Json::object();
    const std::string name = path.substr(path.rfind('/') + 1);
    if (r.dump.contains(section) && r.dump[section].contains(kind))
        for (const Json& p : r.dump[section][kind])
            if (p["path"] == path || p["path"] == name) return p;
    ADD_FAILURE() << "no " << kind << " at " << path << " in the dump's " << section;
    return none;
}
const Json& Prop(const RoomRun& r, const std::string& kind, const std::string& path) {
    return r.Prop(kind, path);
}
/// The sounds playing at the end of the run, as the recording backend lists them ("clip volume loop").
bool PlayingAloud(const RoomRun& r, const std::string& clip) {
    for (const Json& line : r.dump["Audio"]["playing"]) {
        const std::string s = line;
        if (s.rfind(clip + " ", 0) == 0) return s.rfind(clip + " 0 ", 0) != 0;
    }
    return false;
}
float Near(const Json& xy, float x, float y) {
    return std::hypot(xy[0].get<float>() - x, xy[1].get<float>() - y);
}

// The room as the scene lays it out (world units); a finger takes each thing a little above its foot.
constexpr float kLogA[2] = {-14.2f, -4.05f};
constexpr float kHearth[2] = {-13.0f, -2.3f};    // puts a log's foot on the hearth's first place
constexpr float kLighter[2] = {-11.5f, 0.9f};    // on the mantelpiece
constexpr float kFire[2] = {-12.4f, -1.7f};      // inside the fireplace's opening
constexpr float kBlueBall[2] = {-8.4f, -3.9f};
constexpr float kBubbles[2] = {-8.0f, -2.0f};    // over the bubble machine
constexpr float kPencil[2] = {-4.95f, -0.41f};   // on the easel's tray
constexpr float kEraser[2] = {-3.7f, -0.36f};
constexpr float kPaper[2] = {-4.4f, 0.75f};
constexpr float kDrum[2] = {12.2f, -3.75f};
constexpr float kDrumStand[2] = {12.4f, -1.2f};  // puts the drum's foot on its stand
constexpr float kRedBalloon[2] = {-1.5f, 0.45f};
constexpr float kDispenser[2] = {10.0f, -1.2f};
constexpr float kLeftEnd = -9.111111f, kRightEnd = 9.111111f;

/// A swipe across the top of the screen (over the wall, where nothing is pressed) to one end.
void PanToEnd(Finger& f, bool left) {
    if (left)
        f.Swipe(0.02f, 0.12f, 0.98f, 0.12f).Wait(0.3);
    else
        f.Swipe(0.98f, 0.12f, 0.02f, 0.12f).Wait(0.3);
    f.CameraAt(left ? kLeftEnd : kRightEnd);
}
/// Presses at `from`, slides to `to` and holds the thing there for `hold` seconds before lifting.
void DragAndHold(Finger& f, const float* from, const float* to, double hold) {
    f.Down(from[0], from[1]);
    f.Slide(from[0], from[1], to[0], to[1]);
    for (double t = 0; t < hold; t += 0.25) f.Wait(0.25).Move(to[0], to[1]);
    f.Wait(0.05).Up(to[0], to[1]);
}

TEST(PartyRoom, StartsWithTheLightsOnTheFireOutAndEveryBalloonOnItsStringWithoutAWarning) {
    const RoomRun r = PlayParty("", 150);
    EXPECT_EQ(r.dump["scene"]["name"], "PartyRoom");
    EXPECT_EQ(r.dump["scene"]["index"], 6);
    EXPECT_FALSE(Prop(r, "ForFireArea", "Room/Fireplace/FireArea")["lit"].get<bool>());
    EXPECT_TRUE(Prop(r, "SwitcherObject", "Room/Wall/LightSwitch")["on"].get<bool>());
    for (const Json& light : r.dump["Props"]["DacingLights"]) EXPECT_TRUE(light["on"].get<bool>()) << light["path"];
    EXPECT_GE(r.dump["Props"]["DacingLights"].size(), 20u);
    EXPECT_TRUE(Prop(r, "ForBublleMachine", "Room/BubbleMachine")["blowing"].get<bool>());
    EXPECT_FALSE(PlayingAloud(r, "drum_loop.wav")) << "no instrument stands on its stand yet";
    const Json& threads = r.dump["Threads"];
    EXPECT_EQ(threads["AttacherObjects"].size(), 4u);
    EXPECT_EQ(threads["threadObjects"], 4);
    EXPECT_EQ(threads["threadsShown"], 4);
    for (const Json& b : threads["AttacherObjects"]) {
        EXPECT_LT(Near(b["line"][0], b["anchor"][0], b["anchor"][1]), 1e-3f) << b["path"];
        EXPECT_LT(Near(b["line"][1], b["end"][0], b["end"][1]), 1e-3f) << b["path"];
    }
    EXPECT_EQ(Entry(r, "Machines", "ObjectGenerator", "Room/Dispenser")["handedOut"], 0);
}

// Wood into the fireplace, then the lighter onto it: the fire burns with its crackle.
TEST(PartyRoom, TheLighterOnTheFireplaceWithWoodInItLightsTheFire) {
    Finger f{Screen{}};
    PanToEnd(f, true);
    f.Drag(kLighter[0], kLighter[1], kFire[0], kFire[1]).Wait(1.0);  // no wood yet: nothing
    const double noWood = f.Time();
    f.Drag(kLogA[0], kLogA[1], kHearth[0], kHearth[1]).Wait(0.8);
    const RoomRun before = PlayParty(f.Text(), FramesFor(noWood, 0.0));
    EXPECT_FALSE(Prop(before, "ForFireArea", "Room/Fireplace/FireArea")["lit"].get<bool>())
        << "a lighter without wood does nothing";
    // The lighter fell in front of the fireplace; from there onto the fire again.
    f.Drag(kFire[0], -2.65f, kFire[0], kFire[1]).Wait(0.5);

    const RoomRun r = PlayParty(f.Text(), FramesFor(f.Time(), 0.3));
    EXPECT_EQ(r.Parent("LogA"), "Room/Fireplace/Hearth/P0");
    const Json& fire = Prop(r, "ForFireArea", "Room/Fireplace/FireArea");
    EXPECT_TRUE(fire["lit"].get<bool>()) << fire;
    EXPECT_TRUE(Prop(r, "SoundWhileEmitting", "Room/Fireplace/Fire")["playing"].get<bool>());
    EXPECT_TRUE(PlayingAloud(r, "fire_loop.wav"));
}

// A blue ball carried over the bubble machine: the new bubbles are blue.
TEST(PartyRoom, ABallTouchingTheBubbleMachineTurnsTheBubblesItsColour) {
    Finger f{Screen{}};
    PanToEnd(f, true);
    f.Drag(kBlueBall[0], kBlueBall[1], kBubbles[0], kBubbles[1]).Wait(1.0);
    const RoomRun r = PlayParty(f.Text(), FramesFor(f.Time(), 0.0));
    const Json& machine = Prop(r, "ForBublleMachine", "Room/BubbleMachine");
    EXPECT_EQ(machine["colourTag"], "Blue");
    const Json& c = machine["startColor"];
    EXPECT_NEAR(c[0].get<float>(), 0x47 / 255.0f, 1e-3f);
    EXPECT_NEAR(c[1].get<float>(), 0xA2 / 255.0f, 1e-3f);
    EXPECT_NEAR(c[2].get<float>(), 0xF0 / 255.0f, 1e-3f);
    EXPECT_GT(machine["bubbles"].get<int>(), 0);
}

// The pencil held on the paper for two seconds draws half a picture more; the eraser wipes it out.
TEST(PartyRoom, ThePencilOnThePaperDrawsAndTheEraserWipes) {
    Finger f{Screen{}};
    PanToEnd(f, true);
    DragAndHold(f, kPencil, kPaper, 2.0);
    const double drawn = f.Time();
    f.Wait(1.0);
    DragAndHold(f, kEraser, kPaper, 3.0);

    const RoomRun start = PlayParty("", 150);
    const float before = Prop(start, "ForPaperCollision", "Room/Easel/Paper")["alpha"].get<float>();
    EXPECT_NEAR(before, 0.3f, 1e-3f) << "nothing touches the paper from the tray";
    const RoomRun d = PlayParty(f.Text(), FramesFor(drawn, 0.2));
    const float after = Prop(d, "ForPaperCollision", "Room/Easel/Paper")["alpha"].get<float>();
    EXPECT_GT(after, before + 0.4f) << "two seconds of pencil draw about half a picture";
    EXPECT_LT(after, before + 0.7f);
    const RoomRun e = PlayParty(f.Text(), FramesFor(f.Time(), 0.2));
    EXPECT_NEAR(Prop(e, "ForPaperCollision", "Room/Easel/Paper")["alpha"].get<float>(), 0.0f, 1e-3f);
}

// The drum on its stand plays; taken off again, it is silent.
TEST(PartyRoom, TheDrumOnItsStandPlaysAndStopsWhenTakenAway) {
    Finger f{Screen{}};
    PanToEnd(f, false);
    f.Drag(kDrum[0], kDrum[1], kDrumStand[0], kDrumStand[1]).Wait(0.8);
    const double placed = f.Time();
    f.Drag(kDrumStand[0], kDrumStand[1] + 0.1f, 11.4f, -3.8f).Wait(1.0);

    const RoomRun on = PlayParty(f.Text(), FramesFor(placed, 0.0));
    EXPECT_EQ(on.Parent("Drum"), "Room/DrumStand/Top/Spot");
    const Json& stand = Prop(on, "HandlingSoundsOfInstruments", "Room/DrumStand/Top/Spot");
    EXPECT_TRUE(stand["heard"].get<bool>()) << stand;
    EXPECT_TRUE(PlayingAloud(on, "drum_loop.wav"));
    EXPECT_FALSE(PlayingAloud(on, "trumpet_loop.wav")) << "only the drum's own stand plays";

    const RoomRun off = PlayParty(f.Text(), FramesFor(f.Time(), 0.0));
    EXPECT_NE(off.Parent("Drum"), "Room/DrumStand/Top/Spot");
    EXPECT_FALSE(Prop(off, "HandlingSoundsOfInstruments", "Room/DrumStand/Top/Spot")["heard"].get<bool>());
    EXPECT_FALSE(PlayingAloud(off, "drum_loop.wav"));
}

// A balloon carried across the room drags its string from the table; let go over nothing it slides home.
TEST(PartyRoom, ABalloonCarriedAcrossTheRoomKeepsItsStringAndSlidesBackWhenLetGoInEmptySpace) {
    Finger f{Screen{}};
    f.Down(kRedBalloon[0], kRedBalloon[1]);
    f.Slide(kRedBalloon[0], kRedBalloon[1], 7.0f, -1.0f, 10);
    f.Slide(7.0f, -1.0f, -6.5f, -1.5f, 12);
    f.Wait(0.1);
    const double across = f.Time();
    f.Up(-6.5f, -1.5f).Wait(1.0);

    for (const RoomRun& r : {PlayParty(f.Text(), FramesFor(across, 0.0)), PlayParty(f.Text(), FramesFor(f.Time()))}) {
        const Json& b = Entry(r, "Threads", "AttacherObjects", "Room/BalloonRed");
        ASSERT_TRUE(b["line"].is_array() && b["line"].size() == 2u) << b;
        EXPECT_TRUE(b["threadShown"].get<bool>());
        EXPECT_LT(Near(b["line"][0], b["anchor"][0], b["anchor"][1]), 1e-3f) << "tied to the table";
        EXPECT_LT(Near(b["line"][1], b["end"][0], b["end"][1]), 1e-3f) << "and to the balloon";
        EXPECT_EQ(r.dump["Threads"]["threadObjects"], 4) << "no stray string";
    }
    const RoomRun held = PlayParty(f.Text(), FramesFor(across, 0.0));
    EXPECT_LT(std::fabs(held.X("BalloonRed") + 6.5f), 0.3f) << "the balloon is under the finger";
    const RoomRun home = PlayParty(f.Text(), FramesFor(f.Time()));
    EXPECT_NEAR(home.X("BalloonRed"), kRedBalloon[0], 1e-3f);
    EXPECT_NEAR(home.Y("BalloonRed"), kRedBalloon[1], 1e-3f);
    EXPECT_FALSE(Entry(home, "Threads", "AttacherObjects", "Room/BalloonRed")["slidingHome"].get<bool>());
    EXPECT_EQ(home.Plays("balloon_squeak.wav"), 1);
}

// Ten presses on the dispenser: each hands out the next present under the finger, which carries it to
// where it is let go.
TEST(PartyRoom, TenPressesOnTheDispenserHandOutTenPresentsEachUnderTheFinger) {
    Finger f{Screen{}};
    PanToEnd(f, false);
    std::vector<float> to;
    for (int i = 0; i < 10; ++i) {
        to.push_back(1.0f + 0.85f * static_cast<float>(i));
        f.Drag(kDispenser[0], kDispenser[1], to.back(), -3.9f).Wait(0.9);
    }
    const RoomRun r = PlayParty(f.Text(), FramesFor(f.Time()));
    EXPECT_EQ(Entry(r, "Machines", "ObjectGenerator", "Room/Dispenser")["handedOut"], 10);
    for (int i = 0; i < 10; ++i) {
        const std::string name = "Present" + std::to_string(i + 1);
        EXPECT_TRUE(r.Object(name)["activeInHierarchy"].get<bool>()) << name;
        EXPECT_NEAR(r.X(name), to[static_cast<size_t>(i)], 1e-3f) << name << " went where the finger went";
        EXPECT_NEAR(r.Y(name), -4.3f, 1e-3f) << name << " rests on the front floor line";
    }
    EXPECT_EQ(r.Plays("present_pop.wav"), 10);
    EXPECT_FALSE(r.dump["GameManager"]["ForUI"].get<bool>());
}

// The desk lamp's head taken by a finger: its arm's target follows the finger, the camera stays put.
TEST(PartyRoom, TheDeskLampsArmFollowsTheFingerAndTheCameraStaysPut) {
    Finger f{Screen{}};
    f.Down(3.6f, 0.4f);
    f.Slide(3.6f, 0.4f, 3.2f, 0.5f, 8);
    f.Wait(0.1);
    const double held = f.Time();
    f.Up(3.2f, 0.5f).Wait(0.5);

    const RoomRun during = PlayParty(f.Text(), FramesFor(held, 0.0));
    const Json& lamp = Entry(during, "Machines", "HingeMachinesObjects", "Room/DeskLamp/Shoulder/Elbow/Head");
    EXPECT_TRUE(lamp["following"].get<bool>()) << lamp;
    EXPECT_LT(Near(lamp["target"], 3.2f, 0.5f), 0.05f) << lamp;
    EXPECT_LT(Near(lamp["handle"], 3.2f, 0.5f), 0.05f) << "the arm reaches the target";
    const RoomRun after = PlayParty(f.Text(), FramesFor(f.Time(), 0.0));
    EXPECT_FALSE(Entry(after, "Machines", "HingeMachinesObjects", "Room/DeskLamp/Shoulder/Elbow/Head")["following"].get<bool>());
    EXPECT_NEAR(after.CameraX(), 0.0f, 1e-3f) << "the drag on the lamp did not pan the room";
}

// The switch by the door turns the party lights off and on again.
TEST(PartyRoom, TheSwitchByTheDoorTurnsThePartyLightsOffAndOn) {
    Finger f{Screen{}};
    PanToEnd(f, true);
    f.Tap(-15.0f, 0.2f).Wait(0.5);
    const double off = f.Time();
    f.Tap(-15.0f, 0.2f).Wait(0.5);
    const RoomRun dark = PlayParty(f.Text(), FramesFor(off, 0.0));
    EXPECT_FALSE(dark.Prop("SwitcherObject", "Room/Wall/LightSwitch")["on"].get<bool>());
    EXPECT_FALSE(dark.Object("Lights")["activeInHierarchy"].get<bool>());
    const RoomRun lit = PlayParty(f.Text(), FramesFor(f.Time(), 0.0));
    EXPECT_TRUE(lit.Object("Lights")["activeInHierarchy"].get<bool>());
    EXPECT_GE(lit.Plays("lamp_click.wav"), 1) << "the switch answers";
}

// Nothing a child needs lies under the settings button or the bar's button where the camera rests, at
// any screen shape.
class PartyRoomUi : public ::testing::TestWithParam<UiCase> {};

TEST_P(PartyRoomUi, NoTargetLiesUnderTheButtons) {
    const UiCase& c = GetParam();
    const RoomRun r = PlayAtRestingSpot("PartyRoom", c, FramesFor(kStart + 0.5, 0.5));
    const Strings balloons = {"BalloonRed", "BalloonBlue", "BalloonYellow", "BalloonGreen"};
    for (const char* button : CornerButtons(c)) {
        int checked = 0;
        EXPECT_EQ(UnderTheButton(r, c.screen, button, checked, balloons), Strings{})
            << "these lie under the " << button;
        EXPECT_GE(checked, 20);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, PartyRoomUi, ::testing::ValuesIn(RestingSpots()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
