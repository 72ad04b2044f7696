// End-to-end: the bedroom played by the built `play` binary through real input: characters out of the
// bar onto a chair, into the bed and onto the floor, dressing, a book held in a hand, a character put
// back into the bar where the others make room, the bar's button moving the camera, and drops let go a
// little off every target.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "room_run.hpp"

namespace {

RoomRun PlayBedroom(const std::string& script, int frames, Screen screen = {}) {
    return PlayScene("Bedroom", script, frames, screen);
}

TEST(Bedroom, StartsWithTheBarShutAndEveryoneInPlace) {
    const RoomRun r = PlayBedroom("", 200);
    EXPECT_EQ(r.dump["scene"]["name"], "Bedroom");
    EXPECT_EQ(r.dump["scene"]["index"], 4);
    EXPECT_FLOAT_EQ(r.CameraY(), 0.0f);
    const Json& bar = r.dump["Characters"]["bar"];
    EXPECT_EQ(bar["active"], false);
    EXPECT_EQ(bar["isCharacterPanelOpen"], false);
    EXPECT_EQ(r.dump["Characters"]["characters"].size(), 6u);
    for (const char* name : {"Mia", "Leo", "Dad", "Granny"})
        EXPECT_EQ(Character(r, name)["isInCharacterBar"], true);
    EXPECT_EQ(Character(r, "Mum")["isInCharacterBar"], false);
    EXPECT_FLOAT_EQ(Character(r, "Mum")["position"][1].get<float>(), -3.7f);
    EXPECT_EQ(Character(r, "Baby")["animationState"], "Lie");
    EXPECT_EQ(Character(r, "Baby")["parent"], "Room/Bed/Back/Point");
    EXPECT_GE(r.dump["Characters"]["clothes"].size(), 5u);
    EXPECT_EQ(Clothes(r, "DressHearts")["folded"], true) << "folded on the wardrobe's shelf";
    EXPECT_EQ(Clothes(r, "DressFlowers")["folded"], false) << "hanging on the coat stand";
    // The bed's back place holds the baby and takes no drops; its front place is free and does.
    int beds = 0;
    for (const Json& h : r.dump["Characters"]["helpers"]) {
        if (h["kind"] != "HandlingBedIssue") continue;
        ++beds;
        const bool back = h["path"] == "Room/Bed/Back";
        EXPECT_EQ(h["hasChild"], back) << h["path"];
        EXPECT_EQ(h["colliderEnabled"], !back) << h["path"];
    }
    EXPECT_EQ(beds, 2);
    ExpectLocksFree(r);
}

/// The screen box (x, y from the bottom, width, height in px) of a UI button in the dump.
std::vector<float> ScreenBox(const RoomRun& r, const std::string& button) {
    return r.Object(button)["screenRect"].get<std::vector<float>>();
}

// The open bar takes the camera down and the room's middle comes up under the top corners: the
// settings button slides up off the screen and is back in its corner once the bar has shut; the bar's
// own button keeps its corner throughout.
TEST(Bedroom, TheButtonOpensTheBarWithTheCameraAndClosesItAgain) {
    Finger open(Screen{});
    OpenBar(open);
    const RoomRun opened = PlayBedroom(open.Text(), FramesFor(open.Time()));
    EXPECT_NEAR(opened.CameraY(), kBarDown, 1e-3f);
    EXPECT_EQ(opened.dump["Characters"]["bar"]["isCharacterPanelOpen"], true);
    EXPECT_NEAR(Character(opened, "Leo")["scale"][0].get<float>(), 1.0f, 1e-3f);
    EXPECT_EQ(ScreenBox(opened, "CharacterButton"), (std::vector<float>{24, 490, 130, 130})) << "in its corner";
    EXPECT_GE(ScreenBox(opened, "SettingsButton")[1], 720.0f) << "the settings button has left the screen";

    Finger both(Screen{});
    ShutBar(OpenBar(both));
    const RoomRun closed = PlayBedroom(both.Text(), FramesFor(both.Time()));
    EXPECT_NEAR(closed.CameraY(), 0.0f, 1e-3f);
    EXPECT_EQ(closed.dump["Characters"]["bar"]["active"], false);
    EXPECT_NEAR(Character(closed, "Leo")["scale"][0].get<float>(), 0.1f, 1e-3f);
    EXPECT_EQ(closed.Plays("button_click.wav"), 2) << "the first closing, at the start, is silent";
    EXPECT_EQ(ScreenBox(closed, "CharacterButton"), (std::vector<float>{24, 490, 130, 130}));
    EXPECT_EQ(ScreenBox(closed, "SettingsButton"), (std::vector<float>{1126, 490, 130, 130}));
    ExpectLocksFree(closed);
}

// Out of the bar: onto the chair it sits, into the bed it lies, onto the floor it stands on the line.
struct PlaceCase {
    const char* name;
    int point;  // the bar point it is lifted from
    const char* who;
    float x, y;          // where its feet are let go
    const char* parent;  // where it ends
    const char* state;
    float endY;
};
void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.name;
}

class BedroomPlaces : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(BedroomPlaces, ACharacterFromTheBar) {
    const PlaceCase c = GetParam();
    Finger f(Screen{});
    OpenBar(f);
    FromBar(f, c.point, c.x, c.y);
    const RoomRun r = PlayBedroom(f.Text(), FramesFor(f.Time()));
    const Json& who = Character(r, c.who);
    EXPECT_EQ(who["parent"], c.parent);
    EXPECT_EQ(who["animationState"], c.state);
    EXPECT_EQ(who["isInCharacterBar"], false);
    EXPECT_NEAR(who["position"][1].get<float>(), c.endY, 1e-3f);
    // The other three still stand in the bar (those it passed over made room as it went).
    int inBar = 0;
    for (const Json& p : r.dump["Characters"]["bar"]["points"])
        if (p.is_string()) {
            ++inBar;
            EXPECT_EQ(p.get<std::string>().find(c.who), std::string::npos);
        }
    EXPECT_EQ(inBar, 3);
    ExpectLocksFree(r);
}

INSTANTIATE_TEST_SUITE_P(
    Places, BedroomPlaces,
    ::testing::Values(PlaceCase{"Chair", 3, "Leo", 2.6f, -0.7f, "Room/Chair/Seat/Point", "Sit", -0.7f},
                      PlaceCase{"Bed", 2, "Mia", -6.0f, -1.15f, "Room/Bed/Front/Point", "Lie", -1.15f},
                      PlaceCase{"Floor", 4, "Dad", -3.0f, -3.3f, "Room/Floor/FrontLine", "Stand", -3.7f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Bedroom, ADressDroppedOnMumDressesHerAndTheOldOneFallsFolded) {
    // The dotted dress (garment 3) lies folded on the floor; Mum wears garment 2.
    Finger f(Screen{});
    f.Drag(0.9f, -3.3f, -0.6f, -1.6f).Wait(1.0);
    const RoomRun r = PlayBedroom(f.Text(), FramesFor(f.Time()));
    EXPECT_EQ(Character(r, "Mum")["currentDressNumber"], 3);
    const Json& item = Clothes(r, "DressDots");
    EXPECT_EQ(item["currentIndexHolding"], 2);
    EXPECT_EQ(item["folded"], true);
    EXPECT_NEAR(item["position"][1].get<float>(), -2.3f, 1e-3f) << "fell to the floor line behind her";
    ExpectLocksFree(r);
}

TEST(Bedroom, ABookInMumsHandTravelsWithHerAndComesOutUnderTheFinger) {
    // Mum's left hand hangs at about (0.14, -2.21); the book stands on the wall shelf at (7.75, -0.13).
    const float handX = 0.14f, handY = -2.21f, grab = 0.7f;
    Finger held(Screen{});
    held.Drag(7.75f, -0.13f + grab, handX, handY + grab).Wait(0.8);
    const RoomRun inHand = PlayBedroom(held.Text(), FramesFor(held.Time()));
    const std::string hand = "Room/Floor/Mum/Rig/Body/ArmL/ForearmL/PlacingObjectForLeftHand";
    EXPECT_EQ(Character(inHand, "Mum")["hands"][0]["holds"], hand + "/Point/Book");

    // Carried three units to the right, the book comes along in her hand.
    Finger carried(Screen{});
    carried.Drag(7.75f, -0.13f + grab, handX, handY + grab).Wait(0.8);
    carried.Drag(-0.6f, -3.7f + 3.4f, 2.4f, -3.7f + 3.4f)
        .Wait(0.8);  // by her head: the book covers her middle
    const RoomRun moved = PlayBedroom(carried.Text(), FramesFor(carried.Time()));
    EXPECT_EQ(Character(moved, "Mum")["hands"][0]["holds"], hand + "/Point/Book");
    EXPECT_NEAR(moved.X("Book"), moved.X(hand + "/Point"), 0.05f);
    EXPECT_NEAR(moved.X("Book"), handX + 3.0f, 0.3f);

    // A press on the held book takes it out of her hand: it follows the finger and lands on the floor.
    Finger out(Screen{});
    out.Drag(7.75f, -0.13f + grab, handX, handY + grab).Wait(0.8);
    out.Drag(handX, handY + grab, handX + 2.5f, -3.0f).Wait(0.8);
    const RoomRun taken = PlayBedroom(out.Text(), FramesFor(out.Time()));
    EXPECT_TRUE(Character(taken, "Mum")["hands"][0]["holds"].is_null());
    EXPECT_NEAR(taken.X("Book"), handX + 2.5f, 0.05f);
    EXPECT_NEAR(taken.Y("Book"), -3.7f, 0.1f) << "on the front floor line";
    EXPECT_EQ(taken.Parent("Book"), "Room/Floor");
    ExpectLocksFree(taken);
}

TEST(Bedroom, BroughtBackOverTheBarMumGoesInWhereTheFingerIsAndTheOthersShiftAside) {
    // Points 2 to 5 hold Mia, Leo, Dad and Granny. Mum is carried over point 3 (Leo's): Mia and Leo
    // each move one place towards the nearest free point, 1, and Mum goes in at point 3.
    // Points 1 and 6 are the free ones nearest; point 1 is nearer.
    Finger f(Screen{});
    OpenBar(f);
    const float grip = 1.5f, above = -4.5f, inBar = kPointY + 0.4f;
    f.Down(-0.6f, -3.7f + grip);
    f.Slide(-0.6f, -3.7f + grip, PointX(3), above + grip, 4);      // over to point 3, above the bar
    f.Slide(PointX(3), above + grip, PointX(3), inBar + grip, 6);  // and down onto it
    f.Wait(0.4);                                                   // the others slide aside
    f.Up(PointX(3), inBar + grip).Wait(0.8);
    const RoomRun r = PlayBedroom(f.Text(), FramesFor(f.Time()));
    const Json& points = r.dump["Characters"]["bar"]["points"];
    EXPECT_EQ(points[1], "Main Camera/CharacterBar/Point1/Mia");
    EXPECT_EQ(points[2], "Main Camera/CharacterBar/Point2/Leo");
    EXPECT_EQ(points[3], "Main Camera/CharacterBar/Point3/Mum");
    EXPECT_EQ(points[4], "Main Camera/CharacterBar/Point4/Dad");
    EXPECT_EQ(Character(r, "Mum")["isInCharacterBar"], true);
    EXPECT_EQ(Character(r, "Mum")["animationState"], "Stand");
    ExpectLocksFree(r);
}

// The window's two curtains hang closed; a tap on each draws it back to its side of the rod, and a tap
// where one is gathered closes it again.
TEST(Bedroom, TheWindowsCurtainsOpenOnATapAndCloseOnATapWhereTheyAreGathered) {
    Finger f{Screen{}};
    f.Tap(-0.6f, 2.0f).Wait(0.6);  // the left curtain, drawn across the window's left half
    f.Tap(1.7f, 2.0f).Wait(0.6);   // the right one
    const double opened = f.Time();
    f.Wait(0.1);  // the dump at `opened` comes before the next press
    f.Tap(-1.5f, 2.0f).Wait(0.6);  // where the left one is gathered now
    const RoomRun open = PlayBedroom(f.Text(), FramesFor(opened, 0.0));
    for (const char* side : {"Room/Window/CurtainLeft", "Room/Window/CurtainRight"})
        EXPECT_EQ(open.Prop("CurtainHandler", side)["state"], "open") << side;
    const RoomRun r = PlayBedroom(f.Text(), FramesFor(f.Time(), 0.1));
    EXPECT_EQ(r.Prop("CurtainHandler", "Room/Window/CurtainLeft")["state"], "close");
    EXPECT_EQ(r.Prop("CurtainHandler", "Room/Window/CurtainRight")["state"], "open");
    EXPECT_NEAR(r.ScaleX("Room/Window/CurtainLeft/Drape"), 1.0f, 1e-3f) << "drawn across again";
    EXPECT_EQ(r.Plays("curtain_open.wav"), 2);
    EXPECT_EQ(r.Plays("curtain_close.wav"), 1);
}

// ---------------------------------------------------------------------------------------------------
// The drop sweep: every target of the room takes a drop let go a little to either side of where the
// thing comes to rest on it, a fingertip below it or a little above it, and none let go clearly below
// it. One run per offset and screen drops something on every target. A thing that already rests on
// its target is carried away and brought back; the people come from the bar and the floor, and the
// flowered dress goes from the coat stand's left hook to the free right one, so a drop that strays
// towards the left hook still hangs it on the right.

struct BedroomSweepDrop {
    const char* item;
    float x, y;          // where the item's foot is at the start
    float grab;          // how far above its foot the finger takes it
    float restX, restY;  // where it comes to rest on the target
    const char* target;  // the target's path: the item ends under it
};

// The camera at the start: the nightstand, and the chair for Mum from the floor.
const BedroomSweepDrop kAtStart[] = {
    {"Toothbrush", -2.7f, -0.92f, 0.7f, -2.7f, -0.92f, "Room/NightStand/Top"},
    {"Mum", -0.6f, -3.7f, 1.5f, 2.6f, -0.7f, "Room/Chair/Seat"},
};
// With the bar open (the camera lowered): Mia into the bed, Leo onto the stool.
struct FromTheBar {
    const char* who;
    int point;
    float restX, restY;
    const char* target;
};
const FromTheBar kFromTheBar[] = {
    {"Mia", 2, -6.0f, -1.15f, "Room/Bed/Front"},
    {"Leo", 3, 5.6f, -1.37f, "Room/Stool/Seat"},
};
// At the room's right end, the wall shelf's free middle place and its right one; at its left end, the
// wardrobe's shelves and the coat stand.
const BedroomSweepDrop kAtRightEnd[] = {
    {"Book", 7.75f, -0.13f, 0.7f, 9.2f, -0.13f, "Room/WallShelf/Board"},
    {"Teddy", 10.65f, -0.13f, 0.7f, 10.65f, -0.13f, "Room/WallShelf/Board"},
};
const BedroomSweepDrop kAtLeftEnd[] = {
    {"DressHearts", -13.92f, -0.84f, 0.5f, -13.92f, -0.84f, "Room/Wardrobe/ShelfLow"},
    {"ShoesSlippers", -12.68f, 0.56f, 0.4f, -12.68f, 0.56f, "Room/Wardrobe/ShelfTop"},
    {"DressFlowers", -10.84f, -0.1f, 0.8f, -9.76f, -0.1f, "Room/Hanger/HookRight"},
};

struct SweepOffset {
    const char* name;
    Screen screen;
    int dx, dy;  // pixels: sideways, and below the resting spot (negative: above it)
    bool lands;
};
void PrintTo(const SweepOffset& o, std::ostream* os) {
    *os << o.name;
}

class BedroomSweep : public ::testing::TestWithParam<SweepOffset> {};

TEST_P(BedroomSweep, EveryTargetTakesASloppyDropAndNoneAClearMiss) {
    const SweepOffset& o = GetParam();
    const float ppu = static_cast<float>(o.screen.height) / 10.0f;
    const float dx = static_cast<float>(o.dx) / ppu, dy = static_cast<float>(o.dy) / ppu;
    Finger f{o.screen};
    // Lifted, carried a little way down and back over its target, and let go off its resting spot.
    auto drop = [&](const BedroomSweepDrop& d) {
        const float fromY = d.y + d.grab, toX = d.restX + dx, toY = d.restY - dy + d.grab;
        f.Down(d.x, fromY);
        f.Slide(d.x, fromY, d.x, fromY - 1.5f, 3);
        f.Slide(d.x, fromY - 1.5f, toX, toY, 4);
        f.Wait(0.05).Up(toX, toY).Wait(0.8);
    };
    for (const BedroomSweepDrop& d : kAtStart) drop(d);
    OpenBar(f);
    for (const FromTheBar& b : kFromTheBar) FromBar(f, b.point, b.restX + dx, b.restY - dy);
    ShutBar(f);
    const float end = 16.0f - o.screen.HalfWidth();  // the backdrop is 32 units wide
    // The swipes go along the very top of the wall, above the window's curtains (a press there would
    // draw one), and begin clear of the settings button.
    f.Swipe(0.75f, 0.06f, 0.02f, 0.06f).CameraAt(end).Wait(0.3);
    for (const BedroomSweepDrop& d : kAtRightEnd) drop(d);
    for (int i = 0; i < 3; ++i) f.Swipe(0.35f, 0.06f, 0.98f, 0.06f).Wait(0.2);
    f.CameraAt(-end).Wait(0.3);
    for (const BedroomSweepDrop& d : kAtLeftEnd) drop(d);
    const RoomRun r = PlayBedroom(f.Text(), FramesFor(f.Time(), 0.5), o.screen);
    ASSERT_NEAR(r.CameraX(), -end, 1e-3);
    ASSERT_NEAR(r.CameraY(), 0.0f, 1e-3) << "the bar is shut again";
    auto check = [&](const std::string& item, const std::string& parent, const Json& at, const char* target,
                     float restX, float restY) {
        if (o.lands) {
            EXPECT_EQ(parent.rfind(target, 0), 0u) << item << " ended under " << parent;
            EXPECT_NEAR(at[0].get<float>(), restX, 0.03f) << item << " rests in its place";
            EXPECT_NEAR(at[1].get<float>(), restY, 0.03f) << item << " rests in its place";
        } else {
            EXPECT_NE(parent.rfind(target, 0), 0u) << item << " took a drop clearly below its target";
        }
    };
    auto person = [&](const char* who, const char* target, float restX, float restY) {
        const Json& c = Character(r, who);
        check(who, c["parent"].is_string() ? c["parent"].get<std::string>() : "(none)", c["position"],
              target, restX, restY);
    };
    auto things = [&](const auto& list) {
        for (const BedroomSweepDrop& d : list) {
            if (std::string(d.item) == "Mum")
                person("Mum", d.target, d.restX, d.restY);
            else
                check(d.item, r.Parent(d.item), r.Object(d.item)["position"], d.target, d.restX, d.restY);
        }
    };
    things(kAtStart);
    things(kAtRightEnd);
    things(kAtLeftEnd);
    for (const FromTheBar& b : kFromTheBar) person(b.who, b.target, b.restX, b.restY);
    ExpectLocksFree(r);
}

// A fingertip and a little below is 47 px at 72 px a unit (0.65 units, about 4 mm on a 6-inch phone),
// 50 px at 76.8; 30 px to a side; 20 px above. 110 px below is clearly under the target: on the floor,
// or on the shelf below.
INSTANTIATE_TEST_SUITE_P(
    Offsets, BedroomSweep,
    ::testing::Values(SweepOffset{"Wide16x9Left30Below47", {1280, 720}, -30, 47, true},
                      SweepOffset{"Wide16x9Right30Below47", {1280, 720}, 30, 47, true},
                      SweepOffset{"Wide16x9Left30Above20", {1280, 720}, -30, -20, true},
                      SweepOffset{"Wide16x9Right30Above20", {1280, 720}, 30, -20, true},
                      SweepOffset{"Wide16x9Below110", {1280, 720}, 0, 110, false},
                      SweepOffset{"Tablet4x3Left30Below50", {1024, 768}, -30, 50, true},
                      SweepOffset{"Tablet4x3Right30Below50", {1024, 768}, 30, 50, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The nightstand's top takes what is let go anywhere over it: the toothbrush's mug stands at its left,
// and a drop over the lamp at its right end lands in the mug's place too, rather than in the hand of
// Mum, who stands below.
TEST(Bedroom, TheNightstandTakesAThingLetGoOverItsLampEnd) {
    Finger f{Screen{}};
    f.Down(-2.7f, -0.22f).Slide(-2.7f, -0.22f, -2.7f, -1.7f, 3).Slide(-2.7f, -1.7f, -1.8f, -0.22f, 4);
    f.Wait(0.05).Up(-1.8f, -0.22f).Wait(0.8);
    const RoomRun r = PlayBedroom(f.Text(), FramesFor(f.Time(), 0.5));
    EXPECT_EQ(r.Parent("Toothbrush"), "Room/NightStand/Top/Point");
    EXPECT_NEAR(r.X("Toothbrush"), -2.7f, 1e-3f);
    EXPECT_TRUE(Character(r, "Mum")["hands"][1]["holds"].is_null()) << "her right hand holds nothing";
}

// Nothing to drag or drop lies under the settings button or the bar's button, wherever the camera
// rests on a phone, a wide phone with a notch or a tablet.
class BedroomUi : public ::testing::TestWithParam<UiCase> {};

TEST_P(BedroomUi, NoTargetLiesUnderTheButtons) {
    const UiCase c = GetParam();
    const RoomRun r = PlayAtRestingSpot("Bedroom", c, FramesFor(kStart + 0.5, 0.5));
    for (const char* button : CornerButtons(c)) {
        int checked = 0;
        EXPECT_EQ(UnderTheButton(r, c.screen, button, checked), std::vector<std::string>{})
            << "these lie under the " << button;
        EXPECT_GE(checked, 10);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, BedroomUi, ::testing::ValuesIn(RestingSpots()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
