// End-to-end: the living room played by the built `play` binary, headless, with a finger replayed from a
// script written in world units and the scene read back from --dump. Every run also checks that the log
// stayed free of warnings and errors.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// The room's camera shows 10 world units of height (orthographic size 5). The entry curtain holds
// every touch for 1.5 s, so the scripts start after it.
constexpr double kStart = 2.0;

std::string Slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

struct Screen {
    int width = 1280, height = 720;
    std::string Arg() const { return std::to_string(width) + "x" + std::to_string(height); }
    float HalfWidth() const { return 5.0f * static_cast<float>(width) / static_cast<float>(height); }
};

// A finger script in world units, turned into the replay's screen fractions through the camera's x at
// the time of each event (which the script keeps track of itself).
class Finger {
public:
    explicit Finger(Screen s) : screen_(s) {}
    Finger& CameraAt(float x) {
        camX_ = x;
        return *this;
    }
    Finger& Wait(double seconds) {
        t_ += seconds;
        return *this;
    }
    Finger& Down(float x, float y) { return Event("down", x, y); }
    /// A press and a lift at one point given in screen fractions, 0.1 s apart (a tap on a UI button).
    Finger& TapAt(float fx, float fy) {
        Line("down", fx, fy);
        t_ += 0.1;
        return Line("up", fx, fy);
    }
    Finger& Move(float x, float y) { return Event("move", x, y); }
    Finger& Up(float x, float y) { return Event("up", x, y); }
    /// Press at `from`, slide to `to` in a few moves over 0.3 s, lift there.
    Finger& Drag(float fx, float fy, float tx, float ty) {
        Down(fx, fy);
        for (int i = 1; i <= 6; ++i) {
            t_ += 0.05;
            const float k = static_cast<float>(i) / 6.0f;
            Move(fx + (tx - fx) * k, fy + (ty - fy) * k);
        }
        t_ += 0.05;
        return Up(tx, ty);
    }
    /// The same in screen fractions (x from the left, y from the top), for swipes across the screen.
    Finger& Swipe(float fromX, float fromY, float toX, float toY) {
        return Drag(WorldX(fromX), WorldY(fromY), WorldX(toX), WorldY(toY));
    }
    double Time() const { return t_; }
    std::string Text() const { return text_.str(); }

private:
    float WorldX(float fraction) const { return camX_ + (fraction - 0.5f) * 2.0f * screen_.HalfWidth(); }
    static float WorldY(float fraction) { return (0.5f - fraction) * 10.0f; }
    Finger& Event(const char* what, float x, float y) {
        return Line(what, 0.5f + (x - camX_) / (2.0f * screen_.HalfWidth()), 0.5f - y / 10.0f);
    }
    Finger& Line(const char* what, float fx, float fy) {
        char line[128];
        std::snprintf(line, sizeof line, "%.4f %s %.6f %.6f\n", t_, what, fx, fy);
        text_ << line;
        return *this;
    }

    Screen screen_;
    float camX_ = 0;
    double t_ = kStart;
    std::ostringstream text_;
};

struct RoomRun {
    int status = -1;
    std::string err;
    Json dump;

    /// The dumped object whose path ends in `/name` (the room's names are unique).
    const Json& Object(const std::string& name) const {
        static const Json none;
        for (const Json& o : dump["objects"]) {
            const std::string& p = o["path"].get_ref<const std::string&>();
            if (p == name || (p.size() > name.size() && p.compare(p.size() - name.size() - 1, std::string::npos, "/" + name) == 0))
                return o;
        }
        ADD_FAILURE() << "no object named " << name << " in the dump";
        return none;
    }
    float X(const std::string& name) const { return Object(name)["position"][0].get<float>(); }
    float Y(const std::string& name) const { return Object(name)["position"][1].get<float>(); }
    std::string Parent(const std::string& name) const {
        const Json& p = Object(name)["parent"];
        return p.is_string() ? p.get<std::string>() : std::string("(none)");
    }
    int Order(const std::string& name) const { return Object(name)["sortingOrder"].get<int>(); }
    std::string Layer(const std::string& name) const { return Object(name)["sortingLayer"].get<std::string>(); }
    float CameraX() const { return dump["camera"]["position"][0].get<float>(); }
};

// Runs the living room for `frames` frames at 1/60 s with the finger script, and reads the dump.
RoomRun PlayRoom(const std::string& script, int frames, Screen screen = {}) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string tag = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& ch : tag)
        if (ch == '/') ch = '_';
    const std::string base = ::testing::TempDir() + "livingroom_" + tag + "_" + std::to_string(frames);
    const std::string input = base + ".txt", dump = base + ".json", err = base + ".err", prefs = base + ".prefs";
    std::ofstream(input) << script;
    std::remove(dump.c_str());
    std::remove(prefs.c_str());
    const std::string cmd = "'" PLAY_BINARY "' --headless --scene LivingRoom --frames " + std::to_string(frames) +
                            " --size " + screen.Arg() + " --input '" + input + "' --dump '" + dump + "' --prefs '" +
                            prefs + "' >/dev/null 2>'" + err + "'";
    RoomRun r;
    const int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.err = Slurp(err);
    r.dump = Json::parse(Slurp(dump), nullptr, false);
    for (const std::string& f : {input, dump, err, prefs}) std::remove(f.c_str());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(r.dump.is_discarded()) << "no readable dump";
    std::istringstream lines(r.err);
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(line.rfind("warning: ", 0) != 0 && line.rfind("error: ", 0) != 0) << line;
    if (r.dump.is_discarded()) r.dump = Json{{"objects", Json::array()}};
    return r;
}

// Frames enough for a script ending at `t` plus `settle` seconds.
int FramesFor(double t, double settle = 0.8) { return static_cast<int>((t + settle) * 60.0); }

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
void PrintTo(const TableDrop& c, std::ostream* os) { *os << c.name; }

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
        // A cup does not go into the fruit bowl: it falls through to the floor line at the back, where it
        // stands level with the car (order 10) and, put down last, in front of it.
        TableDrop{"CupOverTheBowlFallsToTheFloor", "CupBlue", 4.5f, -3.5f, 2.6f, 1.2f, "Room/Floor", 2.6f,
                  -2.6f, 11},
        // Fruit does go in: the bowl has no points, the banana falls to the bowl's own height and is
        // sorted there among the free-standing things it touches (none: the fruit in the bowl is placed).
        TableDrop{"BananaIntoTheBowl", "Banana", 4.95f, 0.4f, 2.6f, 2.0f, "Room/Table/Bowl", 2.6f, -0.1f,
                  10}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------

TEST(LivingRoomToyBox, ToyDroppedInGoesInShrinksAndGoesHome) {
    Finger f{Screen{}};
    f.Drag(-3.2f, -3.5f, 7.3f, 0.0f);  // the duck, from the rug to the box's opening
    const double letGo = f.Time();
    // 0.05 s after the finger lifts the drop starts; the toy snaps in and shrinks away in 0.25 s.
    const RoomRun inside = PlayRoom(f.Text(), FramesFor(letGo, 0.15));
    EXPECT_EQ(inside.Parent("Duck"), "Room/ToyBox/Opening/Inside");
    const RoomRun home = PlayRoom(f.Text(), FramesFor(letGo, 1.0));
    EXPECT_EQ(home.Parent("Duck"), "Room/Floor");
    EXPECT_NEAR(home.X("Duck"), -3.2f, 1e-4);
    EXPECT_NEAR(home.Y("Duck"), -4.3f, 1e-4);
    EXPECT_EQ(home.Layer("Duck"), "Default");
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
void PrintTo(const BallFall& c, std::ostream* os) { *os << c.name; }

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
        // High over the table (whose plates take no balls): down to the back line, behind the blocks.
        BallFall{"FromAboveTheTableToTheBackLine", 1.3f, 1.5f, -2.6f, "Blocks", false},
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
void PrintTo(const Pan& c, std::ostream* os) { *os << c.name; }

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
                      Pan{"LongSwipeRightStopsAtTheLeftEdge", {1280, 720}, 0.05f, 0.85f, -(18.0f - 8.8889f)},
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
    f.TapAt((b.right - 50.0f) / static_cast<float>(screen.width), (b.top + 50.0f) / static_cast<float>(screen.height));
    const RoomRun r = PlayRoom(f.Text(), FramesFor(f.Time(), 0.3));
    EXPECT_EQ(r.Object("SettingsPanel")["activeInHierarchy"], true);
    EXPECT_FLOAT_EQ(r.dump["timeScale"].get<float>(), 0.0f);
    EXPECT_EQ(r.dump["GameManager"]["ForUI"], true);
    EXPECT_FLOAT_EQ(r.CameraX(), 0.0f);
}

// Put the book on the shelf's right end, which at the right edge of the room lies partly under the
// button; a press there, on the button and the book at once, then a slide away to the lower right: the
// book stays, the camera stays (the finger moved right, which would pan the view left), and the panel
// stays shut because the finger left the button before lifting.
TEST(LivingRoomSettings, PressOnTheButtonLiftsNothingUnderItAndDoesNotPan) {
    const Screen screen;
    const ButtonSpot b = SettingsButtonAt(screen);
    const float ppu = static_cast<float>(screen.height) / 10.0f;
    const float rightEdge = 18.0f - screen.HalfWidth();
    // The book on Place3 covers x 16.2 +- 0.94 and y 1.48 to 3.25; the press goes 60 px in from the
    // button's right side, at the middle of the heights the book and the button share.
    const float pressX = rightEdge + (b.right - 60.0f - static_cast<float>(screen.width) * 0.5f) / ppu;
    const float buttonTop = (static_cast<float>(screen.height) * 0.5f - b.top) / ppu, buttonBottom = buttonTop - 100.0f / ppu;
    const float low = std::max(buttonBottom, 1.55f), high = std::min(buttonTop, 3.2f);
    ASSERT_LT(low, high) << "the book on the shelf's right end must reach under the settings button";
    const float pressY = (low + high) * 0.5f;
    ASSERT_NEAR(pressX, 16.2f, 0.9f) << "the press must land on the book";

    Finger f{screen};
    f.Swipe(0.8f, 0.12f, 0.05f, 0.12f).CameraAt(rightEdge).Wait(0.3);
    f.Drag(14.8f, 2.4f, 16.0f, 2.62f).Wait(0.6);  // Place2 -> Place3
    const double pressAt = f.Time();
    f.Down(pressX, pressY);
    for (int i = 1; i <= 6; ++i) f.Wait(0.05).Move(pressX + 0.18f * static_cast<float>(i), pressY - 0.4f * static_cast<float>(i));
    f.Wait(0.05).Up(pressX + 1.08f, pressY - 2.4f);
    const RoomRun before = PlayRoom(f.Text(), FramesFor(pressAt, 0.0));
    ASSERT_EQ(before.Parent("Book"), "Room/Shelf/Board/Place3");
    const RoomRun r = PlayRoom(f.Text(), FramesFor(f.Time(), 0.5));
    EXPECT_EQ(r.Parent("Book"), "Room/Shelf/Board/Place3");
    EXPECT_EQ(r.Layer("Book"), "Default");
    EXPECT_NEAR(r.X("Book"), 16.2f, 1e-4);
    EXPECT_NEAR(r.CameraX(), rightEdge, 1e-3);
    EXPECT_EQ(r.Object("SettingsPanel")["activeInHierarchy"], false);
    EXPECT_FLOAT_EQ(r.dump["timeScale"].get<float>(), 1.0f);
}

}  // namespace
