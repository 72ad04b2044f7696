// End-to-end: the living room played by the built `play` binary, headless, with a finger replayed from a
// script written in world units and the scene read back from --dump (see room_run.hpp).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "room_run.hpp"

namespace {

// Runs the living room for `frames` frames at 1/60 s with the finger script, and reads the dump. `prefs`
// is the preferences file the run starts with (empty: none, a first run); `extra` more switches.
RoomRun PlayRoom(const std::string& script, int frames, Screen screen = {}, const std::string& prefs = "",
                 const std::string& extra = "") {
    return PlayScene("LivingRoom", script, frames, screen, prefs, extra);
}

// ---------------------------------------------------------------------------------------------------

TEST(LivingRoom, StartsWithEverythingInItsPlaceAndNoWarning) {
    const RoomRun r = PlayRoom("", 300);
    EXPECT_EQ(r.dump["scene"]["name"], "LivingRoom");
    EXPECT_EQ(r.dump["scene"]["index"], 3);
    EXPECT_FLOAT_EQ(r.CameraX(), 0.0f);
    EXPECT_EQ(r.dump["GameManager"]["ForUI"], false) << "the entry curtain has lifted";
    int draggables = 0;
    for (const Json& o : r.dump["objects"]) {
        bool interactable = false;
        for (const Json& k : o["components"]) interactable = interactable || k == "Interactable";
        if (!interactable) continue;
        ++draggables;
        EXPECT_EQ(o["sortingLayer"], "Default") << o["path"];
    }
    EXPECT_GE(draggables, 12);
    // Things in places start on their points; floor toys stand on the floor lines, sorted by height.
    EXPECT_EQ(r.Parent("Teddy"), "Room/Sofa/Seats/Seat1");
    EXPECT_EQ(r.Parent("CupRed"), "Room/Table/PlateL/Spot1");
    EXPECT_EQ(r.Parent("Book"), "Room/Shelf/Board/Place2");
    EXPECT_FLOAT_EQ(r.Y("Car"), -2.6f);
    EXPECT_FLOAT_EQ(r.Y("CupBlue"), -4.3f);
    EXPECT_LT(r.Order("Car"), r.Order("CupBlue")) << "the cup stands lower, in front of the car";
    // Granny and Leo sit on the sofa beside the teddy, taking nothing in their hands while they sit;
    // the other four wait in the shut character bar.
    for (const char* name : {"Granny", "Leo"}) {
        const Json& who = Character(r, name);
        EXPECT_EQ(who["isInCharacterBar"], false) << name;
        EXPECT_EQ(who["animationState"], "Sit") << name;
        for (const Json& hand : who["hands"])
            EXPECT_TRUE(r.Object(hand["path"].get<std::string>())["bounds"].is_null())
                << name << "'s " << hand["hand"] << " hand takes nothing";
    }
    EXPECT_EQ(Character(r, "Granny")["parent"], "Room/Sofa/Seats/Seat2");
    EXPECT_EQ(Character(r, "Leo")["parent"], "Room/Sofa/Seats/Seat3");
    EXPECT_GT(r.Order("Granny/Shadow"), r.Order("Sofa/Picture")) << "drawn on the sofa, not behind it";
    for (const char* name : {"Baby", "Mia", "Mum", "Dad"})
        EXPECT_EQ(Character(r, name)["isInCharacterBar"], true) << name;
    EXPECT_EQ(r.dump["Characters"]["bar"]["active"], false);
    ExpectLocksFree(r);
}

// The character bar works here as in the bedroom: Leo gets up from the sofa into the open bar, and Mum
// comes out of it to sit in his place.
TEST(LivingRoomPeople, ThroughTheBarOneGetsUpAndAnotherSitsDown) {
    Finger f{Screen{}};
    OpenBar(f);
    f.Drag(-3.014f, -1.1f + 1.0f, PointX(1), kPointY + kGrip).Wait(0.8);
    FromBar(f, 4, -3.0f, -1.0f);
    const RoomRun r = PlayRoom(f.Text(), FramesFor(f.Time()));
    EXPECT_EQ(Character(r, "Leo")["isInCharacterBar"], true);
    EXPECT_EQ(Character(r, "Leo")["parent"], "Main Camera/CharacterBar/Point1");
    EXPECT_EQ(Character(r, "Leo")["animationState"], "Stand");
    const Json& mum = Character(r, "Mum");
    EXPECT_EQ(mum["isInCharacterBar"], false);
    EXPECT_EQ(mum["parent"], "Room/Sofa/Seats/Seat3");
    EXPECT_EQ(mum["animationState"], "Sit");
    EXPECT_NEAR(mum["position"][1].get<float>(), -1.1f, 1e-3f);
    EXPECT_NEAR(r.CameraY(), kBarDown, 1e-3f) << "the bar is still open";
    ExpectLocksFree(r);
}

// ---------------------------------------------------------------------------------------------------
// Drops onto the table: a free point of an area the object may enter, or on through the table to the floor.

struct TableDrop {
    const char* name;
    const char* item;
    float grabX, grabY;  // a point on the item where the finger takes it
    float dropX, dropY;  // where the finger lets go
    const char* parent;  // where it ends
    float x, y;          // and its world position there
    int order;           // its order in layer on "Default"
};
void PrintTo(const TableDrop& c, std::ostream* os) {
    *os << c.name;
}

class LivingRoomTable : public ::testing::TestWithParam<TableDrop> {};

TEST_P(LivingRoomTable, DropEndsWhereItBelongs) {
    const TableDrop& c = GetParam();
    Finger f{Screen{}};
    f.Drag(c.grabX, c.grabY, c.dropX, c.dropY);
    const RoomRun r = PlayRoom(f.Text(), FramesFor(f.Time()));
    EXPECT_EQ(r.Parent(c.item), c.parent);
    EXPECT_NEAR(r.X(c.item), c.x, 1e-3);
    EXPECT_NEAR(r.Y(c.item), c.y, 1e-3);
    EXPECT_EQ(r.Layer(c.item), "Default");
    EXPECT_EQ(r.Order(c.item), c.order);
    EXPECT_FLOAT_EQ(r.CameraX(), 0.0f) << "a drag never pans";
}

// Plate points stand 0.5 to either side of the plate: PlateL at x 0.75 (the red cup on Spot1), PlateR at
// 4.45 (the banana on Spot2); things on a plate are drawn one above the plate (order 2).
INSTANTIATE_TEST_SUITE_P(
    Drops, LivingRoomTable,
    ::testing::Values(
        // Let go right over the banana's point: the nearest free point is the plate's other one.
        TableDrop{"CupOntoTheBananasPoint", "CupBlue", 4.5f, -3.5f, 4.95f, 0.4f, "Room/Table/PlateR/Spot1",
                  3.95f, -0.39f, 2},
        // Let go high above the left plate: the ray down finds the plate and its free point.
        TableDrop{"CupFromHighAboveThePlate", "CupBlue", 4.5f, -3.5f, 0.3f, 3.0f, "Room/Table/PlateL/Spot2",
                  1.25f, -0.39f, 2},
        // A cup does not go into the fruit bowl: it stands on the tabletop in front of it, sorted among
        // the free-standing things it touches (none: what is in the bowl and on the plates is placed).
        TableDrop{"CupOverTheBowlStandsOnTheTable", "CupBlue", 4.5f, -3.5f, 2.6f, 1.2f, "Room/Table/Top",
                  2.6f, -0.6f, 10},
        // Let go on the front half of a plate, its foot below the plate's own height: still the plate.
        TableDrop{"CupOnThePlatesFrontHalf", "CupBlue", 4.5f, -3.5f, 1.25f, -0.2f, "Room/Table/PlateL/Spot2",
                  1.25f, -0.39f, 2},
        // Fruit does go in: the bowl has no points, the banana falls to the bowl's own height and is
        // sorted there among the free-standing things it touches (none: the fruit in the bowl is placed).
        TableDrop{"BananaIntoTheBowl", "Banana", 4.95f, 0.4f, 2.6f, 2.0f, "Room/Table/Bowl", 2.6f, -0.1f,
                  10}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------

// The toy box keeps what goes in, peeking out over its front, and gives it back to a press on the box.
TEST(LivingRoomToyBox, KeepsAToyAndGivesItBackWhenPressed) {
    Finger f{Screen{}};
    f.Drag(-3.2f, -3.5f, 7.3f, 0.0f).Wait(2.0);  // the duck, from the rug to the box's opening
    const RoomRun kept = PlayRoom(f.Text(), FramesFor(f.Time(), 0.0));
    EXPECT_EQ(kept.Parent("Duck"), "Room/ToyBox/Opening/Spot2");
    EXPECT_EQ(kept.Object("Duck")["activeInHierarchy"], true);
    EXPECT_NEAR(kept.ScaleX("Duck"), 1.0f, 1e-4) << "whole, not shrunk away";
    EXPECT_LT(kept.Order("Duck"), kept.Order("Front")) << "the box's front hides its lower half";
    // A press on the box's front, where the duck sits behind it, takes it back out.
    f.Drag(7.3f, -1.7f, -5.0f, -3.4f);
    const RoomRun out = PlayRoom(f.Text(), FramesFor(f.Time(), 1.0));
    EXPECT_EQ(out.Parent("Duck"), "Room/Floor");
    EXPECT_NEAR(out.X("Duck"), -5.0f, 1e-3);
}

// ---------------------------------------------------------------------------------------------------
// A ball let go in the air falls to the floor line below it and is sorted against what it touches.

struct BallFall {
    const char* name;
    float dropX, dropY;     // the finger's release; the ball's feet are 0.9 below the finger
    float landY;            // the floor line it lands on
    const char* neighbour;  // a toy it ends up touching
    bool inFront;           // the ball is drawn in front of that toy
};
void PrintTo(const BallFall& c, std::ostream* os) {
    *os << c.name;
}

class LivingRoomBall : public ::testing::TestWithParam<BallFall> {};

TEST_P(LivingRoomBall, FallsToTheLineBelowAndSortsByHeight) {
    const BallFall& c = GetParam();
    Finger f{Screen{}};
    f.Drag(-0.9f, -3.4f, c.dropX, c.dropY);
    const RoomRun r = PlayRoom(f.Text(), FramesFor(f.Time(), 1.0));
    EXPECT_EQ(r.Parent("Ball"), "Room/Floor");
    EXPECT_NEAR(r.X("Ball"), c.dropX, 1e-3);
    EXPECT_NEAR(r.Y("Ball"), c.landY, 1e-4);
    EXPECT_EQ(r.Layer("Ball"), "Default");
    if (c.inFront)
        EXPECT_GT(r.Order("Ball"), r.Order(c.neighbour));
    else
        EXPECT_LT(r.Order("Ball"), r.Order(c.neighbour));
}

INSTANTIATE_TEST_SUITE_P(
    Falls, LivingRoomBall,
    ::testing::Values(
        // Behind the table, lower than its top: down to the back line, behind the blocks.
        BallFall{"BehindTheTableToTheBackLine", 1.3f, -1.4f, -2.6f, "Blocks", false},
        // Between the two lines: down to the front line, in front of the car parked at the back.
        BallFall{"FromBetweenTheLinesToTheFrontLine", 3.9f, -2.6f, -4.3f, "Car", true},
        // Put down level with the duck and overlapping it: the one put down last is drawn in front.
        BallFall{"LevelWithTheDuckGoesInFrontOfIt", -2.5f, -3.4f, -4.3f, "Duck", true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------
// Where two things of the same order overlap, a press lifts the one drawn in front.

struct Pick {
    const char* name;
    float setupFromX, setupFromY, setupToX, setupToY;  // a drag before the press (none when equal)
    float pressX, pressY;                              // on the part where the two overlap
    const char* lifted;                                // drawn in front there
    const char* behind;                                // drawn behind, stays where it is
    const char* behindParent;
};
void PrintTo(const Pick& c, std::ostream* os) {
    *os << c.name;
}

class LivingRoomPick : public ::testing::TestWithParam<Pick> {};

TEST_P(LivingRoomPick, APressLiftsWhatIsDrawnInFront) {
    const Pick& c = GetParam();
    Finger f{Screen{}};
    if (c.setupFromX != c.setupToX || c.setupFromY != c.setupToY)
        f.Drag(c.setupFromX, c.setupFromY, c.setupToX, c.setupToY).Wait(0.6);
    // Carried off to the floor under the sofa, where nothing else stands.
    f.Drag(c.pressX, c.pressY, -5.5f, -3.6f);
    const RoomRun r = PlayRoom(f.Text(), FramesFor(f.Time(), 1.0));
    EXPECT_EQ(r.Parent(c.lifted), "Room/Floor");
    EXPECT_EQ(r.Parent(c.behind), c.behindParent);
}

// The orange (x 2.98) stands in the bowl right of the apple (2.22), both at order 2, the orange drawn
// over the apple where they overlap; the blue cup put on the left plate's free point (1.25) overlaps
// the red cup (0.25) the same way.
INSTANTIATE_TEST_SUITE_P(Overlaps, LivingRoomPick,
                         ::testing::Values(Pick{"OrangeOverTheApple", 0, 0, 0, 0, 2.5f, 0.7f, "Orange",
                                                "Apple", "Room/Table/Bowl"},
                                           Pick{"BlueCupOverTheRedCup", 4.5f, -3.5f, 0.3f, 3.0f, 0.6f, 0.4f,
                                                "CupBlue", "CupRed", "Room/Table/PlateL/Spot1"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------
// A swipe across empty wall pans the camera with the finger, never past the background's edges.

struct Pan {
    const char* name;
    Screen screen;
    float fromX, toX;  // screen fractions, along the top of the wall
    float cameraX;
};
void PrintTo(const Pan& c, std::ostream* os) {
    *os << c.name;
}

class LivingRoomPan : public ::testing::TestWithParam<Pan> {};

TEST_P(LivingRoomPan, CameraFollowsTheFingerWithinTheBackground) {
    const Pan& c = GetParam();
    Finger f{c.screen};
    f.Swipe(c.fromX, 0.15f, c.toX, 0.15f);
    const RoomRun r = PlayRoom(f.Text(), FramesFor(f.Time(), 0.2), c.screen);
    EXPECT_NEAR(r.CameraX(), c.cameraX, 1e-3);
    EXPECT_FLOAT_EQ(r.dump["camera"]["position"][2].get<float>(), -10.0f);
}

// The background is 36 units wide: at 16:9 the camera may go to +-(18 - 8.889), at 20:9 +-(18 - 11.111).
INSTANTIATE_TEST_SUITE_P(
    Swipes, LivingRoomPan,
    ::testing::Values(Pan{"ShortSwipeLeftMovesTheViewRight", {1280, 720}, 0.7f, 0.3f, 0.4f * 17.7778f},
                      Pan{"LongSwipeLeftStopsAtTheRightEdge", {1280, 720}, 0.85f, 0.05f, 18.0f - 8.8889f},
                      // Begun right of the character bar's button, which holds the top-left corner.
                      Pan{"LongSwipeRightStopsAtTheLeftEdge", {1280, 720}, 0.15f, 0.95f, -(18.0f - 8.8889f)},
                      Pan{"PhoneShortSwipe", {2400, 1080}, 0.6f, 0.4f, 0.2f * 22.2222f},
                      Pan{"PhoneLongSwipeStopsSooner", {2400, 1080}, 0.7f, 0.3f, 18.0f - 11.1111f}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------
// The settings button sits in the top right corner of the shell's safe frame; the tests read where from
// a short run rather than from the shell's template, and take it to be at least 100 px square.

struct ButtonSpot {
    float right = 0, top = 0;  // its top right corner in pixels, y from the top of the screen
};

ButtonSpot SettingsButtonAt(Screen screen) {
    const RoomRun probe = PlayRoom("", 2, screen);
    const Json& p = probe.Object("SettingsButton")["position"];  // the pivot: its top right corner
    if (!p.is_array()) return {};
    return {p[0].get<float>(), static_cast<float>(screen.height) - p[1].get<float>()};
}

TEST(LivingRoomSettings, TapOnTheButtonOpensThePanelAndPauses) {
    const Screen screen;
    const ButtonSpot b = SettingsButtonAt(screen);
    Finger f{screen};
    f.TapAt((b.right - 50.0f) / static_cast<float>(screen.width),
            (b.top + 50.0f) / static_cast<float>(screen.height));
    const RoomRun r = PlayRoom(f.Text(), FramesFor(f.Time(), 0.3));
    EXPECT_EQ(r.Object("SettingsPanel")["activeInHierarchy"], true);
    EXPECT_FLOAT_EQ(r.dump["timeScale"].get<float>(), 0.0f);
    EXPECT_EQ(r.dump["GameManager"]["ForUI"], true);
    EXPECT_FLOAT_EQ(r.CameraX(), 0.0f);
}

// ---------------------------------------------------------------------------------------------------
// Nothing a child needs lies under the UI: at every screen shape and wherever the camera is, no
// placing area's trigger and no draggable's starting box meets the settings button or the character
// bar's button.

class LivingRoomUi : public ::testing::TestWithParam<UiCase> {};

TEST_P(LivingRoomUi, NoTargetLiesUnderTheButtons) {
    const UiCase& c = GetParam();
    const RoomRun r = PlayAtRestingSpot("LivingRoom", c, FramesFor(kStart + 0.5, 0.5));
    for (const char* button : CornerButtons(c)) {
        int checked = 0;
        EXPECT_EQ(UnderTheButton(r, c.screen, button, checked), std::vector<std::string>{})
            << "these lie under the " << button;
        EXPECT_GE(checked, 20) << "every area and draggable of the room is looked at";
    }
}

// At 16:9, 20:9 (with a notch's 90 px on both long sides) and 4:3, the camera at the room's left edge,
// its middle and its right edge.
INSTANTIATE_TEST_SUITE_P(Shapes, LivingRoomUi, ::testing::ValuesIn(RestingSpots()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------
// The drop sweep: every target of the room takes a drop let go 0 to 40 px below, and 30 px either
// side of, where the object comes to rest on it (1280x720, 72 px a unit). One run per offset drops
// something on every target: the objects are picked so that none is in another's way.

struct SweepDrop {
    const char* item;
    float x, y;          // where the item stands at the start (its foot)
    float restX, restY;  // where it comes to rest on the target
    const char* target;  // the target's path: the item ends under it
};

// The shelf is at the room's right end, out of view at the start: its drops come after a swipe.
const SweepDrop kSweepAtStart[] = {
    {"Duck", -3.2f, -4.3f, -4.4f, -1.1f, "Room/Sofa/Seats"},       // the middle seat
    {"Ball", -0.9f, -4.3f, -3.014f, -1.1f, "Room/Sofa/Seats"},     // the right seat
    {"CupBlue", 4.5f, -4.3f, 1.25f, -0.39f, "Room/Table/PlateL"},  // the left plate's free point
    {"Banana", 4.95f, -0.39f, 2.6f, -0.1f, "Room/Table/Bowl"},     // into the fruit bowl
    {"Blocks", 1.3f, -4.3f, 2.6f, -0.6f, "Room/Table/Top"},        // on the bare tabletop
    {"Car", 3.9f, -2.6f, 7.3f, -1.97f, "Room/ToyBox/Opening"},     // into the toy box
};
const SweepDrop kSweepAtRightEnd[] = {
    {"Pear", 12.8f, -4.3f, 3.95f, -0.39f, "Room/Table/PlateR"},  // the right plate's free point
    {"Book", 12.8f, -0.84f, 14.2f, -0.84f, "Room/Shelf/Board"},  // the shelf's free right place
};

struct Offset {
    int dx, dy;  // pixels: sideways, and below the resting spot
};
void PrintTo(const Offset& o, std::ostream* os) {
    *os << o.dx << "," << o.dy;
}

class LivingRoomSweep : public ::testing::TestWithParam<Offset> {};

TEST_P(LivingRoomSweep, EveryTargetTakesASloppyDrop) {
    const Offset o = GetParam();
    const Screen screen;
    const float ppu = static_cast<float>(screen.height) / 10.0f;
    const float dx = static_cast<float>(o.dx) / ppu, dy = static_cast<float>(o.dy) / ppu;
    constexpr float kGrab = 0.7f;  // the finger takes each item this far above its foot
    Finger f{screen};
    // Granny and Leo sit on the sofa's middle and right seats: first they get up and stand on the
    // back line by the lamp, out of the way of the drops.
    constexpr float kSeatY = -1.1f, kSeatGrip = 1.0f;
    f.Drag(-4.4f, kSeatY + kSeatGrip, -7.3f, -2.3f + kSeatGrip).Wait(0.8);
    f.Drag(-3.014f, kSeatY + kSeatGrip, -6.1f, -2.3f + kSeatGrip).Wait(0.8);
    auto drop = [&](const SweepDrop& d) {
        f.Drag(d.x, d.y + kGrab, d.restX + dx, d.restY - dy + kGrab).Wait(0.8);
    };
    for (const SweepDrop& d : kSweepAtStart) drop(d);
    const float rightEnd = 18.0f - screen.HalfWidth();
    f.Swipe(0.9f, 0.12f, 0.02f, 0.12f).CameraAt(rightEnd).Wait(0.3);
    for (const SweepDrop& d : kSweepAtRightEnd) drop(d);
    const RoomRun r = PlayRoom(f.Text(), FramesFor(f.Time(), 0.5));
    ASSERT_NEAR(r.CameraX(), rightEnd, 1e-3);
    for (const char* who : {"Granny", "Leo"}) {
        EXPECT_EQ(r.Parent(who), "Room/Floor/BackLine") << who << " got up";
        EXPECT_NEAR(r.Y(who), -2.6f, 1e-3f);
    }
    auto landed = [&](const SweepDrop& d) {
        const std::string parent = r.Parent(d.item);
        EXPECT_EQ(parent.rfind(d.target, 0), 0u) << d.item << " ended under " << parent;
        EXPECT_NEAR(r.Y(d.item), d.restY, 0.03f) << d.item << " stands where it rests";
    };
    for (const SweepDrop& d : kSweepAtStart) landed(d);
    for (const SweepDrop& d : kSweepAtRightEnd) landed(d);
}

INSTANTIATE_TEST_SUITE_P(Offsets, LivingRoomSweep,
                         ::testing::Values(Offset{-30, 0}, Offset{0, 0}, Offset{30, 0}, Offset{-30, 20},
                                           Offset{0, 20}, Offset{30, 20}, Offset{-30, 40}, Offset{0, 40},
                                           Offset{30, 40}),
                         [](const auto& info) {
                             const Offset& o = info.param;
                             return (o.dx < 0   ? "Left"
                                     : o.dx > 0 ? "Right"
                                                : "Centre") +
                                    std::to_string(std::abs(o.dx)) + "Below" + std::to_string(o.dy);
                         });

// ---------------------------------------------------------------------------------------------------
// A press on a toy while the last drop still settles never slides the room; the toy is lifted as soon
// as the drop has settled, and follows the finger from there.

struct SettlingPress {
    const char* name;
    float fromX, fromY, toX, toY;  // the drop that is settling (a snap onto a seat, or a fall)
    const char* pressed;
    float pressX, pressY;  // a point on the pressed toy
};
void PrintTo(const SettlingPress& c, std::ostream* os) {
    *os << c.name;
}

class LivingRoomSettling : public ::testing::TestWithParam<SettlingPress> {};

TEST_P(LivingRoomSettling, APressWaitsForTheDropInsteadOfPanning) {
    const SettlingPress& c = GetParam();
    Finger f{Screen{}};
    f.Drag(c.fromX, c.fromY, c.toX, c.toY).Wait(0.1);
    // Held still for a moment, then carried to the left of the rug.
    f.Down(c.pressX, c.pressY).Wait(0.5);
    for (int i = 1; i <= 6; ++i) f.Wait(0.05).Move(c.pressX - 0.5f * static_cast<float>(i), c.pressY);
    f.Wait(0.05).Up(c.pressX - 3.0f, c.pressY);
    const RoomRun r = PlayRoom(f.Text(), FramesFor(f.Time(), 1.0));
    EXPECT_FLOAT_EQ(r.CameraX(), 0.0f) << "the room did not slide";
    EXPECT_EQ(r.Parent(c.pressed), "Room/Floor");
    EXPECT_NEAR(r.X(c.pressed), c.pressX - 3.0f, 1e-3) << "lifted once the drop settled, then carried";
}

INSTANTIATE_TEST_SUITE_P(
    Drops, LivingRoomSettling,
    ::testing::Values(
        // The duck snaps into the toy box (0.3 s); the press is on the ball.
        SettlingPress{"WhileASnapSettles", -3.2f, -3.5f, 7.3f, 0.0f, "Ball", -0.9f, -3.6f},
        // The blocks, let go high between the sofa and the table, fall to the back line (0.55 s); the
        // press is on the duck.
        SettlingPress{"WhileAFallSettles", 1.3f, -3.4f, -0.8f, 3.5f, "Duck", -3.2f, -3.6f}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------
// Every landing answers with the object's placed sound; a touch squashes what it lifts; a snap buzzes
// when vibration is on.

struct Landing {
    const char* name;
    float fromX, fromY, toX, toY;
    const char* sound;
    int plays;  // with the tapping sound, when it is the same
};
void PrintTo(const Landing& c, std::ostream* os) {
    *os << c.name;
}

class LivingRoomLanding : public ::testing::TestWithParam<Landing> {};

TEST_P(LivingRoomLanding, PlaysThePlacedSound) {
    const Landing& c = GetParam();
    Finger f{Screen{}};
    f.Drag(c.fromX, c.fromY, c.toX, c.toY);
    const RoomRun r = PlayRoom(f.Text(), FramesFor(f.Time(), 1.0));
    EXPECT_EQ(r.Plays(c.sound), c.plays) << r.dump["sounds"].dump();
}

INSTANTIATE_TEST_SUITE_P(
    Sounds, LivingRoomLanding,
    ::testing::Values(Landing{"BallFallsToTheFloor", -0.9f, -3.4f, -0.8f, 1.0f, "ball_bounce.wav", 1},
                      // The banana's tapping sound is its placed sound too.
                      Landing{"BananaIntoTheBowl", 4.95f, 0.4f, 2.6f, 2.0f, "pop.wav", 2},
                      Landing{"DuckIntoTheToyBox", -3.2f, -3.5f, 7.3f, 0.0f, "toybox_drop.wav", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LivingRoomTouch, ATouchSquashesTheToyItLifts) {
    Finger f{Screen{}};
    f.Down(-3.2f, -3.5f).Wait(0.07);
    const RoomRun r = PlayRoom(f.Text(), FramesFor(f.Time(), 0.0));
    EXPECT_EQ(r.Layer("Duck"), "Drag_Layer") << "lifted";
    EXPECT_GT(r.ScaleX("Duck"), 1.05f);
    EXPECT_LT(r.ScaleY("Duck"), 0.95f);
}

// The preferences of a player who has been here before, with vibration on or off.
std::string Prefs(int vibration) {
    return "playhouse-prefs 1 keys=5\nIsFirstTime=1\nMusic=1\nVolume=1\nvibration=" +
           std::to_string(vibration) + "\nPolicyOff=100\n";
}

TEST(LivingRoomTouch, ASnapBuzzesOnlyWithVibrationOn) {
    Finger f{Screen{}};
    f.Drag(-3.2f, -3.5f, 7.3f, 0.0f);  // the duck into the toy box (people sit on the sofa)
    for (int vibration : {1, 0}) {
        const RoomRun r = PlayRoom(f.Text(), FramesFor(f.Time(), 1.0), Screen{}, Prefs(vibration));
        ASSERT_EQ(r.Parent("Duck"), "Room/ToyBox/Opening/Spot2");
        EXPECT_EQ(r.dump["Shell"]["vibrations"], vibration) << "vibration " << vibration;
    }
}

}  // namespace
