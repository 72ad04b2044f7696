// End-to-end: the kitchen played by the built `play` binary, headless, through a replayed finger (see
// room_run.hpp). The dump's Props section shows each locker, curtain, gate, door and switch, and the
// isAllowToDrag of everything kept inside them; its Audio section what was heard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "room_run.hpp"

namespace {

using Strings = std::vector<std::string>;

RoomRun PlayKitchen(const std::string& script, int frames, Screen screen = {}) {
    return PlayScene("Kitchen", script, frames, screen);
}

/// isAllowToDrag of each thing inside a prop, by name (the last part of its path).
std::map<std::string, bool> Inside(const Json& prop) {
    std::map<std::string, bool> out;
    if (!prop.contains("areas")) return out;
    for (const Json& area : prop["areas"])
        for (const Json& t : area["things"]) {
            const std::string path = t["path"];
            out[path.substr(path.rfind('/') + 1)] = t["isAllowToDrag"];
        }
    return out;
}
bool EndsWith(const Json& text, const std::string& tail) {
    if (!text.is_string()) return false;
    const std::string& s = text.get_ref<const std::string&>();
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
/// The audio lines that mention `clip`.
Strings Heard(const RoomRun& r, const std::string& clip) {
    Strings out;
    if (!r.dump.contains("Audio") || !r.dump["Audio"].is_object()) return out;
    for (const Json& line : r.dump["Audio"]["events"])
        if (line.get<std::string>().find(clip) != std::string::npos) out.push_back(line);
    return out;
}

// The kitchen, as the scene lays it out (world units). The camera starts at x 0 and pans between
// -9.11 and 9.11 on a 16:9 screen.
constexpr float kFridgeDoor[2] = {0.2f, 3.0f};      // the closed fridge door, above the milk
constexpr float kFridgeOpenDoor[2] = {2.6f, 2.0f};  // the door swung open beside the fridge
constexpr float kMilk[2] = {-0.65f, 0.45f};         // where a finger takes the milk (1 above its foot)
constexpr float kJuice[2] = {1.05f, 0.45f};
constexpr float kTableP0[2] = {4.2f, -0.2f};  // a finger there puts the milk's foot on the table's P0
constexpr float kTableP3[2] = {9.0f, -0.2f};
constexpr float kTap[2] = {-7.0f, 0.2f};
constexpr float kRadio[2] = {-3.2f, 0.2f};
constexpr float kDoor[2] = {15.6f, 0.0f};

// Swipes the camera from `cam` to `to` (clamped as the camera clamps itself) and tells the finger.
void PanTo(Finger& f, float& cam, float to) {
    const float limit = 18.0f - f.HalfWidth();
    to = std::clamp(to, -limit, limit);
    const float d = (cam - to) / (2.0f * f.HalfWidth());
    f.Swipe(0.5f - d / 2, 0.88f, 0.5f + d / 2, 0.88f).Wait(0.2);
    cam = to;
    f.CameraAt(cam);
}

TEST(Kitchen, StartsWithEveryDoorShutAndEverythingInsideLockedAndNoWarning) {
    const RoomRun r = PlayKitchen("", 240);
    EXPECT_EQ(r.dump["scene"]["name"], "Kitchen");
    EXPECT_EQ(r.dump["scene"]["index"], 5);
    int draggables = 0;
    for (const Json& o : r.dump["objects"])
        for (const Json& k : o["components"]) draggables += k == "Interactable" ? 1 : 0;
    EXPECT_GE(draggables, 12);
    for (const char* kind : {"LockerObject", "CurtainHandler"})
        for (const Json& p : r.dump["Props"].value(kind, Json::array())) {
            EXPECT_EQ(p["state"], "close") << p["path"];
            EXPECT_FALSE(p["moving"].get<bool>()) << p["path"];
            for (auto& [name, free] : Inside(p)) EXPECT_FALSE(free) << name << " in " << p["path"];
        }
    const Json& gate = r.Prop("CellDoorHandler", "Kitchen/Hutch");
    EXPECT_FALSE(gate["open"].get<bool>());
    EXPECT_TRUE(gate["redLight"].get<bool>());
    EXPECT_FALSE(Inside(gate)["Bunny"]);
    EXPECT_FALSE(r.Prop("DoorScripts", "Kitchen/Door")["nextButtonShown"].get<bool>());
    for (const Json& s : r.dump["Props"].value("SwitcherObject", Json::array()))
        EXPECT_FALSE(s["on"].get<bool>()) << s["path"];
    EXPECT_TRUE(Heard(r, "fridge_close.wav").empty()) << "closing at start is silent";
    EXPECT_EQ(r.dump["Shell"]["ads"]["bannerVisible"], false) << "no banner where the child plays";
}

// The fridge: open, milk out onto the table, shut; what is left cannot be lifted; a press on it opens
// the fridge again, and then it can.
TEST(Kitchen, MilkGoesFromTheFridgeToTheTableAndWhatIsLeftIsLockedUntilTheFridgeOpensAgain) {
    Finger f{Screen{}};
    float cam = 0;
    PanTo(f, cam, 3.0f);  // the fridge and the table in view
    f.Tap(kFridgeDoor[0], kFridgeDoor[1]).Wait(0.4);
    f.Drag(kMilk[0], kMilk[1], kTableP0[0], kTableP0[1]).Wait(0.6);
    f.Tap(kFridgeOpenDoor[0], kFridgeOpenDoor[1]).Wait(0.4);
    const double shut = f.Time();
    f.Wait(0.1);  // the dump at `shut` comes before the next press
    f.Drag(kJuice[0], kJuice[1], kTableP3[0], kTableP3[1]).Wait(0.6);  // through the shut door
    const double tried = f.Time();
    f.Wait(0.1);  // the dump at `tried` comes before the next press
    f.Drag(kJuice[0], kJuice[1], kTableP3[0], kTableP3[1]).Wait(0.6);  // the fridge is open now

    const RoomRun closed = PlayKitchen(f.Text(), FramesFor(shut, 0.0));
    const Json& fridge = closed.Prop("LockerObject", "Kitchen/Fridge");
    EXPECT_EQ(fridge["state"], "close");
    EXPECT_TRUE(fridge["closedPictureShown"].get<bool>());
    EXPECT_EQ(closed.Parent("Milk"), "Kitchen/Table/Top/P0");
    EXPECT_EQ(Inside(fridge),
              (std::map<std::string, bool>{{"Cheese", false}, {"Eggs", false}, {"Juice", false}}));
    for (const Json& area : fridge["areas"]) {
        EXPECT_FALSE(area["colliderEnabled"].get<bool>());
        EXPECT_FALSE(area["active"].get<bool>()) << "a shut fridge hides its shelves";
    }
    EXPECT_EQ(Heard(closed, "fridge_open.wav").size(), 1u);
    EXPECT_EQ(Heard(closed, "fridge_close.wav").size(), 1u);

    const RoomRun pressed = PlayKitchen(f.Text(), FramesFor(tried, 0.0));
    EXPECT_EQ(pressed.Parent("Juice"), "Kitchen/Fridge/TopShelf/P1") << "the press lifted nothing";
    EXPECT_EQ(pressed.Prop("LockerObject", "Kitchen/Fridge")["state"], "open") << "but it opened the fridge";
    EXPECT_TRUE(Inside(pressed.Prop("LockerObject", "Kitchen/Fridge"))["Juice"]);

    const RoomRun taken = PlayKitchen(f.Text(), FramesFor(f.Time()));
    EXPECT_EQ(taken.Parent("Juice"), "Kitchen/Table/Top/P3");
    EXPECT_FALSE(taken.dump["GameManager"]["ForUI"].get<bool>());
}

// A cupboard tapped four times, each tap while the door still swings: it turns back each time and
// ends shut with its dishes locked.
TEST(Kitchen, ACupboardSwungOpenAndShutTwiceQuicklyEndsShutAndLocked) {
    Finger f{Screen{}};
    float cam = 0;
    PanTo(f, cam, -4.0f);
    // Where the door's middle is drawn at each tap, 0.25 s into the last swing (its hinge at -7.8 on
    // its right, 2.8 wide, swinging to 105 degrees in 1 s with an ease-out); above the plates.
    const float hinge = -7.8f;
    float angle = 0, to = 105;
    for (int i = 0; i < 4; ++i) {
        f.Tap(hinge - 1.4f * std::cos(angle * 3.14159265f / 180.0f), -1.1f).Wait(0.15);
        const float from = angle;
        const float p = 1.0f - (1.0f - 0.25f) * (1.0f - 0.25f);
        angle = from + (to - from) * p;
        to = to == 105 ? 0 : 105;
    }
    f.Wait(1.3);
    const RoomRun r = PlayKitchen(f.Text(), FramesFor(f.Time(), 0.1));
    const Json& door = r.Prop("LockerObject", "Kitchen/CupboardA/Door");
    EXPECT_EQ(door["state"], "close");
    EXPECT_FALSE(door["moving"].get<bool>());
    EXPECT_NEAR(door["rotationY"].get<float>(), 0.0f, 0.01f);
    EXPECT_EQ(Inside(door), (std::map<std::string, bool>{{"PlateBlue", false}, {"PlatePink", false}}));
    EXPECT_EQ(Heard(r, "cupboard_open.wav").size(), 2u);
    EXPECT_EQ(Heard(r, "cupboard_close.wav").size(), 2u);
}

TEST(Kitchen, TheTapRunsWithItsWaterLoopAndStopsIt) {
    Finger f{Screen{}};
    float cam = 0;
    PanTo(f, cam, -4.0f);
    f.Tap(kTap[0], kTap[1]).Wait(0.5);
    const double on = f.Time();
    f.Wait(0.1);  // the dump at `on` comes before the next press
    f.Tap(kTap[0], kTap[1]).Wait(0.3);

    const RoomRun running = PlayKitchen(f.Text(), FramesFor(on, 0.0));
    const Json& tap = running.Prop("SwitcherObject", "Kitchen/Tap");
    EXPECT_TRUE(tap["on"].get<bool>());
    EXPECT_TRUE(tap["playing"].get<bool>());
    EXPECT_EQ(tap["objects"][0]["active"], true) << "the water runs";
    EXPECT_EQ(Heard(running, "water_loop.wav"), Strings{"play water_loop.wav 0.3 loop"});

    const RoomRun r = PlayKitchen(f.Text(), FramesFor(f.Time(), 0.1));
    EXPECT_FALSE(r.Prop("SwitcherObject", "Kitchen/Tap")["on"].get<bool>());
    EXPECT_EQ(Heard(r, "water_loop.wav"), (Strings{"play water_loop.wav 0.3 loop", "stop water_loop.wav"}));
    EXPECT_EQ(r.Object("Water")["active"], false);
}

TEST(Kitchen, TheRadioStepsThroughItsStationsBackToTheFirst) {
    Finger f{Screen{}};
    float cam = 0;
    PanTo(f, cam, -4.0f);
    double third = 0;
    for (int i = 0; i < 4; ++i) {
        f.Tap(kRadio[0], kRadio[1]).Wait(0.3);
        if (i == 2) {
            third = f.Time();
            f.Wait(0.1);
        }
    }
    const RoomRun three = PlayKitchen(f.Text(), FramesFor(third, 0.0));
    const RoomRun r = PlayKitchen(f.Text(), FramesFor(f.Time(), 0.1));
    const Json& radio = r.Prop("StateChangerObject", "Kitchen/Radio");
    EXPECT_EQ(radio["look"], 0) << "the fourth tap is back on the first station";
    EXPECT_EQ(radio["touchCount"], 1);
    EXPECT_TRUE(EndsWith(radio["picture"], "art/ktc_radio_pink.svg")) << radio["picture"];
    const Json& before = three.Prop("StateChangerObject", "Kitchen/Radio");
    EXPECT_EQ(before["look"], 2);
    EXPECT_TRUE(EndsWith(before["picture"], "art/ktc_radio_blue.svg"))
        << "the third station is the one it starts on";
    EXPECT_EQ(Heard(r, "radio_tune.wav").size(), 4u);
}

TEST(Kitchen, TheBunnyComesOutOfItsHutchOnceTheGateHasSlidOpen) {
    Finger f{Screen{}};
    float cam = 0;
    PanTo(f, cam, -9.2f);
    f.Tap(-15.35f, -0.6f).Wait(0.7);
    f.Drag(-15.35f, -1.7f, -12.5f, -3.2f).Wait(0.9);
    f.Tap(-17.05f, -0.6f).Wait(0.7);
    const RoomRun r = PlayKitchen(f.Text(), FramesFor(f.Time(), 0.1));
    EXPECT_EQ(r.Parent("Bunny"), "Kitchen/Floor") << "it sits on the floor in front";
    EXPECT_FLOAT_EQ(r.Y("Bunny"), -4.3f);
    const Json& gate = r.Prop("CellDoorHandler", "Kitchen/Hutch");
    EXPECT_FALSE(gate["open"].get<bool>());
    EXPECT_TRUE(gate["redLight"].get<bool>());
    EXPECT_EQ(Heard(r, "gate_open.wav").size(), 1u);
    EXPECT_EQ(Heard(r, "gate_close.wav").size(), 1u);
}

// The oven: the cake taken out onto the worktop and put back, the door shut, the bake button pressed:
// the oven glows and keeps its door shut for four seconds, then opens by itself on a baked cake.
TEST(Kitchen, TheOvenBakesACakePutIntoIt) {
    constexpr float kOvenDoor[2] = {-12.1f, -1.7f}, kOvenOpenDoor[2] = {-12.1f, -2.75f};
    constexpr float kCakeInOven[2] = {-12.1f, -1.6f}, kWorktop[2] = {-8.5f, -0.2f}, kCakeOnWorktop[2] = {-8.5f, -0.25f};
    constexpr float kBakeButton[2] = {-13.95f, 1.3f};
    Finger f{Screen{}};
    float cam = 0;
    PanTo(f, cam, -9.2f);
    f.Tap(kOvenDoor[0], kOvenDoor[1]).Wait(0.5);
    f.Drag(kCakeInOven[0], kCakeInOven[1], kWorktop[0], kWorktop[1]).Wait(0.8);
    const double out = f.Time();
    f.Drag(kCakeOnWorktop[0], kCakeOnWorktop[1], kCakeInOven[0], kCakeInOven[1]).Wait(0.8);
    f.Tap(kOvenOpenDoor[0], kOvenOpenDoor[1]).Wait(0.6);
    const double loaded = f.Time();
    f.Tap(kBakeButton[0], kBakeButton[1]);
    const double pressed = f.Time();

    const RoomRun taken = PlayKitchen(f.Text(), FramesFor(out, 0.0));
    EXPECT_EQ(taken.Parent("Cake"), "Kitchen/Counter/Worktop");
    EXPECT_EQ(taken.Prop("ForBaking", "Kitchen/Oven/BakeButton")["state"], "empty");

    const RoomRun armed = PlayKitchen(f.Text(), FramesFor(loaded, 0.0));
    const Json& ready = armed.Prop("ForBaking", "Kitchen/Oven/BakeButton");
    EXPECT_EQ(ready["state"], "loaded") << ready;
    EXPECT_TRUE(ready["buttonEnabled"].get<bool>());
    EXPECT_TRUE(EndsWith(ready["thing"], "/Cake"));

    const RoomRun baking = PlayKitchen(f.Text(), FramesFor(pressed, 2.0));
    const Json& b = baking.Prop("ForBaking", "Kitchen/Oven/BakeButton");
    EXPECT_EQ(b["state"], "baking") << b;
    EXPECT_FALSE(b["doorAnswersPresses"].get<bool>());
    EXPECT_EQ(b["door"], "close");

    const RoomRun done = PlayKitchen(f.Text(), FramesFor(pressed, 4.6));
    const Json& d = done.Prop("ForBaking", "Kitchen/Oven/BakeButton");
    EXPECT_TRUE(d["baked"].get<bool>()) << d;
    EXPECT_EQ(d["door"], "open");
    EXPECT_EQ(done.Parent("Cake"), "Kitchen/Oven/Rack/P0");
    EXPECT_EQ(Heard(done, "oven_open.wav").size(), 2u) << "opened by the finger, then by the oven";
}

// The character bar waits below the kitchen with four of the family; its button brings the camera down
// to it (by the bar's height, 3.6) and a character carried out of it stands on the floor where it is let go.
TEST(Kitchen, ACharacterFromTheBarStandsOnTheKitchenFloor) {
    Finger f{Screen{}};
    f.TapAt(89.0f / 1280, 165.0f / 720).Wait(1.0);  // the bar's button, top left
    f.CameraHeight(-3.6f);
    // Baby stands on the bar's point 2 (x -2.6, y -8.1); a finger takes her by her middle.
    f.Drag(-2.6f, -8.1f + 0.8f, -3.0f, -3.5f + 0.8f).Wait(0.8);
    const RoomRun r = PlayKitchen(f.Text(), FramesFor(f.Time()));
    int inBar = 0;
    for (const Json& p : r.dump["Characters"]["bar"]["points"]) inBar += p.is_string() ? 1 : 0;
    EXPECT_EQ(inBar, 3) << "the other three still wait in the bar";
    const Json* baby = nullptr;
    for (const Json& c : r.dump["Characters"]["characters"])
        if (EndsWith(c["path"], "/Baby")) baby = &c;
    ASSERT_NE(baby, nullptr);
    EXPECT_EQ((*baby)["parent"], "Kitchen/Floor/FrontLine");
    EXPECT_EQ((*baby)["isInCharacterBar"], false);
    EXPECT_EQ((*baby)["animationState"], "Stand");
    EXPECT_NEAR((*baby)["position"][1].get<float>(), -4.3f, 1e-3f) << "fallen onto the front floor line";
}

// The door at the far right: open it, press the next button, and 2 s later the next room is on.
TEST(Kitchen, TheDoorOpensAndItsNextButtonLeadsToTheNextRoom) {
    Finger f{Screen{}};
    float cam = 0;
    PanTo(f, cam, 9.2f);
    f.Tap(kDoor[0], kDoor[1]).Wait(0.4);
    const double opened = f.Time();
    f.Wait(0.1);  // the dump at `opened` comes before the next press
    f.TapAt(0.914f, 0.583f);
    const double pressed = f.Time();
    f.Wait(0.1);  // the dump at `pressed` comes before the next press

    const RoomRun open = PlayKitchen(f.Text(), FramesFor(opened, 0.0));
    const Json& door = open.Prop("DoorScripts", "Kitchen/Door");
    EXPECT_TRUE(door["open"].get<bool>());
    EXPECT_TRUE(door["nextButtonShown"].get<bool>());
    EXPECT_EQ(Heard(open, "door_open.wav").size(), 1u);

    const RoomRun waiting = PlayKitchen(f.Text(), FramesFor(pressed, 1.5));
    EXPECT_EQ(waiting.dump["scene"]["name"], "Kitchen") << "the door waits 2 s";
    EXPECT_TRUE(waiting.Prop("DoorScripts", "Kitchen/Door")["leaving"].get<bool>());
    EXPECT_EQ(waiting.dump["GameManager"]["loading"], 2);

    const RoomRun next = PlayKitchen(f.Text(), FramesFor(pressed, 4.0));
    EXPECT_EQ(next.dump["scene"]["name"], "PartyRoom") << "the next room of the build list";
}

// Nothing a child needs lies under the settings button or the bar's button where the camera rests, at
// any screen shape; and the lamp, the one thing on the ceiling, shows whole where the camera starts.
class KitchenUi : public ::testing::TestWithParam<UiCase> {};

TEST_P(KitchenUi, NoTargetLiesUnderTheButtons) {
    const UiCase& c = GetParam();
    const RoomRun r = PlayAtRestingSpot("Kitchen", c, FramesFor(kStart + 0.5, 0.5));
    for (const char* button : CornerButtons(c)) {
        int checked = 0;
        EXPECT_EQ(UnderTheButton(r, c.screen, button, checked, {"WallCabinet/Broken", "DirtyDishes", "Lamp"}),
                  Strings{})
            << "these lie under the " << button;
        // Areas behind shut doors have their colliders off, and the shut fridge hides its shelves: they
        // report no box. What opens is low: every place in the kitchen is below the buttons' lower edge.
        EXPECT_GE(checked, 20) << "the kitchen's open areas and draggables are looked at";
    }
    if (c.swipeTo == 0.5f && !c.barOpen) {
        EXPECT_EQ(NotWholeOnTheScreen(r, c.screen, {"Kitchen/Lamp"}, c.safeArea.empty() ? 0.0f : 90.0f),
                  Strings{})
            << "the lamp is out of sight where the camera starts";
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, KitchenUi, ::testing::ValuesIn(RestingSpots()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
