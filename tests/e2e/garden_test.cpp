// End-to-end: the garden played by the built `play` binary, headless, through real input: digging,
// sowing and covering a patch, filling the can at the tap and watering a flower until it has grown,
// for each of the three flowers; the same steps in a wrong order; the tap alone making a puddle. The
// dump's Garden section shows each patch's stage, the can's water and each flower's growth.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "room_run.hpp"

namespace {

// The garden runs at 30 frames a second: its steps take long (a can fills in 7.3 s) and nothing in them
// depends on the frame rate.
constexpr double kFps = 30;
const std::string kFixedDt = "--fixed-dt 0.0333333333";

/// Frames at 30 a second for a script ending at `t` plus `settle` seconds.
int FramesAt30(double t, double settle) {
    return static_cast<int>((t + settle) * kFps);
}

// Where things are in the garden (world units; the camera stays at x 0). Each tool is taken at a
// point of its own and follows the finger at that offset; Put places the tool's own point (the tip of
// the shovel's blade, the bottom of a seed packet or of the can) at a spot.
struct Spot {
    float x, y;
};
struct Tool {
    Spot at;    // its own point, where it stands at the start
    Spot grip;  // where the finger takes it, relative to its own point
};
const Tool kShovel{{-8.0f, -4.2f}, {0, 2.2f}};
const Tool kBags[3] = {
    {{-4.55f, -4.2f}, {0, 0.9f}}, {{-0.6f, -4.2f}, {0, 0.9f}}, {{3.35f, -4.2f}, {0, 0.9f}}};
const Tool kCan{{6.9f, -4.2f}, {-0.1f, 0.9f}};
const char* kFlowers[3] = {"art/gd_flower_daisy.svg", "art/gd_flower_tulip.svg",
                           "art/gd_flower_sunflower.svg"};
constexpr float kPatchX[3] = {-5.6f, -1.6f, 2.4f};
constexpr float kPatchY = -1.7f;
// Points in a patch, relative to its centre: the hole, and where a bag stands to pour into it.
constexpr Spot kHole{-0.44f, 0.02f};
constexpr Spot kSeedSpot{-1.49f, 0.26f};
// Tools that leave a patch land on the front floor line, below where they worked.
constexpr float kFrontLineY = -4.2f;
constexpr Spot kTap{6.1f, 0.7f};
constexpr Spot kUnderTheTap{5.9f, -2.7f};
// Where the can stands once it has snapped under the tap.
constexpr Spot kCanUnderTheTap{5.89f, -3.0f};

Spot InPatch(int patch, Spot p) {
    return {kPatchX[patch] + p.x, kPatchY + p.y};
}

/// The finger script of a child in the garden.
class Gardener {
  public:
    explicit Gardener(Screen screen = {}) : f_(screen) {}
    /// Takes a tool standing with its own point at `from` and lets go with its own point at `to`.
    Gardener& Put(const Tool& tool, Spot from, Spot to) {
        f_.Drag(from.x + tool.grip.x, from.y + tool.grip.y, to.x + tool.grip.x, to.y + tool.grip.y);
        return *this;
    }
    /// Takes the can standing at `from` and holds its stream over a patch's flower, `seconds` long.
    Gardener& Water(Spot from, int patch, double seconds) {
        finger_ = {from.x + kCan.grip.x, from.y + kCan.grip.y};
        f_.Down(finger_.x, finger_.y);
        return CarryOver(patch, seconds);
    }
    /// With the can held, carries its stream over a patch's flower and holds it there.
    Gardener& CarryOver(int patch, double seconds) {
        // The stream hangs below and left of the can: its own point 0.9 right of the flower and above it.
        const Spot over{kPatchX[patch] + kHole.x + 0.9f, 0.6f};
        SlideTo({over.x + kCan.grip.x, over.y + kCan.grip.y});
        f_.Wait(seconds);
        return *this;
    }
    /// With the can held, carries it back under the tap and lets go.
    Gardener& CanBackUnderTheTap() {
        SlideTo({kUnderTheTap.x + kCan.grip.x, kUnderTheTap.y + kCan.grip.y});
        f_.Wait(0.05).Up(finger_.x, finger_.y);
        return *this;
    }
    /// A tap of the tap, and the moment a hand takes to move on from it.
    Gardener& TapTheTap() {
        f_.Down(kTap.x, kTap.y).Wait(0.1).Up(kTap.x, kTap.y).Wait(0.3);
        return *this;
    }
    Gardener& Wait(double seconds) {
        f_.Wait(seconds);
        return *this;
    }
    /// Dig, sow from `bag` (still where it started), cover: each tool's motion waited for.
    Gardener& Plant(int patch, int bag) {
        const Spot hole = InPatch(patch, kHole);
        Put(kShovel, shovel_, hole).Wait(4.0);
        Put(kBags[bag], kBags[bag].at, InPatch(patch, kSeedSpot)).Wait(4.5);
        Put(kShovel, {hole.x, kFrontLineY}, hole).Wait(3.5);
        shovel_ = {hole.x, kFrontLineY};
        return *this;
    }
    double Time() const { return f_.Time(); }
    std::string Text() const { return f_.Text(); }

  private:
    /// From where the finger is (held down), six moves 0.05 s apart to `to`.
    void SlideTo(Spot to) {
        const Spot from = finger_;
        for (int i = 1; i <= 6; ++i) {
            const float k = static_cast<float>(i) / 6.0f;
            f_.Wait(0.05).Move(from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k);
        }
        finger_ = to;
    }

    Finger f_;
    Spot finger_{0, 0};         // where the finger is while it holds the can
    Spot shovel_ = kShovel.at;  // where the shovel stands now
};

/// Plays the script until `until` (its end when negative) plus `settle` seconds.
RoomRun PlayGarden(const Gardener& g, double settle = 0.8, double until = -1, Screen screen = {},
                   const std::string& screenshot = {}) {
    const std::string extra = kFixedDt + (screenshot.empty() ? "" : " --screenshot '" + screenshot + "'");
    return PlayScene("Garden", g.Text(), FramesAt30(until < 0 ? g.Time() : until, settle), screen, "", extra);
}

const Json& PatchOf(const RoomRun& r, int patch) {
    static const Json none;
    const std::string path = "Patch" + std::to_string(patch + 1);
    for (const Json& p : r.dump["Garden"]["patches"])
        if (p["path"] == path) return p;
    ADD_FAILURE() << "no " << path << " in the dump";
    return none;
}
const Json& Can(const RoomRun& r) {
    return r.dump["Garden"]["cans"][0];
}
const Json& Tap(const RoomRun& r) {
    return r.dump["Garden"]["taps"][0];
}

// ---------------------------------------------------------------------------------------------------

TEST(Garden, StartsWithUntouchedPatchesAnEmptyCanAndTheTapClosed) {
    const RoomRun r = PlayGarden(Gardener().Wait(0.5));
    EXPECT_EQ(r.dump["scene"]["name"], "Garden");
    ASSERT_EQ(r.dump["Garden"]["patches"].size(), 3u);
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(PatchOf(r, p)["stage"], "untouched");
        EXPECT_EQ(PatchOf(r, p)["openArea"], "DigArea");
        EXPECT_EQ(PatchOf(r, p)["flower"]["growth"], 0.0);
    }
    EXPECT_EQ(Can(r)["level"], 0.0);
    EXPECT_EQ(Tap(r)["isTurned"], false);
    EXPECT_EQ(Tap(r)["puddle"], 0.0);
    EXPECT_EQ(r.dump["GameManager"]["ForUI"], false) << "the entry curtain has lifted";
}

TEST(Garden, TheBackDoorLeadsIntoTheHouse) {
    // The door is at the garden's left edge: a swipe across the sky (between the character bar's button
    // and the settings button) brings it into view, a tap opens it and the button in the bottom-left
    // corner goes in.
    Finger f{Screen{}};
    f.Swipe(0.2f, 0.15f, 0.85f, 0.15f).Wait(0.5);
    const float leftmost = -15.0f + Screen{}.HalfWidth();
    f.CameraAt(leftmost).Down(-11.65f, 0.5f).Wait(0.1).Up(-11.65f, 0.5f).Wait(0.6);
    const RoomRun open = PlayScene("Garden", f.Text(), FramesFor(f.Time(), 0));
    EXPECT_NEAR(open.CameraX(), leftmost, 1e-3);
    EXPECT_EQ(open.dump["Props"]["DoorScripts"][0]["open"], true) << open.dump["Props"]["DoorScripts"];
    f.TapAt(99.0f / 1280.0f, 621.0f / 720.0f).Wait(3.0);
    const RoomRun r = PlayScene("Garden", f.Text(), FramesFor(f.Time(), 0.5));
    EXPECT_EQ(r.dump["scene"]["name"], "Workshop") << "the next room of the house that is there";
}

TEST(Garden, TheShedKeepsWhatIsPutInBehindItsGate) {
    // The shed is at the garden's right edge: a swipe across the sky brings it into view.
    Finger f{Screen{}};
    f.Swipe(0.85f, 0.25f, 0.05f, 0.25f)
        .Wait(0.5);  // across the sky, clear of the settings button and the tap
    f.CameraAt(15.0f - Screen{}.HalfWidth());
    // The gate covers the doorway while shut; open, it stands pushed aside to the doorway's left.
    const Spot gate{12.9f, 0.3f}, gateAside{9.98f, 0.3f};
    f.Down(gate.x, gate.y).Wait(0.1).Up(gate.x, gate.y).Wait(0.8);
    const RoomRun open = PlayScene("Garden", f.Text(), FramesFor(f.Time(), 0));
    EXPECT_EQ(open.dump["Props"]["CellDoorHandler"][0]["open"], true);
    EXPECT_EQ(open.dump["Props"]["CellDoorHandler"][0]["greenLight"], true);

    // The sunflower seeds go inside, and the gate shuts on them.
    const Tool& bag = kBags[2];
    f.Drag(bag.at.x + bag.grip.x, bag.at.y + bag.grip.y, 12.5f + bag.grip.x, 0.2f + bag.grip.y).Wait(0.8);
    f.Down(gateAside.x, gateAside.y).Wait(0.1).Up(gateAside.x, gateAside.y).Wait(0.8);
    const RoomRun shut = PlayScene("Garden", f.Text(), FramesFor(f.Time(), 0));
    EXPECT_EQ(shut.Parent("SeedsSunflower"), "Garden/Shed/Inside/Left");
    EXPECT_EQ(shut.dump["Props"]["CellDoorHandler"][0]["open"], false);
    EXPECT_EQ(shut.dump["Props"]["CellDoorHandler"][0]["redLight"], true);
    int locked = 0;
    for (const Json& t : shut.dump["Garden"]["tools"])
        locked += t["path"] == "Garden/Shed/Inside/Left/SeedsSunflower" && t["isAllowToDrag"] == false;
    EXPECT_EQ(locked, 1) << "locked in behind the gate";
}

// The character bar opens from its button in the top-left corner, the camera going down by the bar's
// height, 3.6, to the bar's standing points (x -7.8 + 2.6 i, y -8.1); a person carried out of it
// stands on the grass where it is let go.
TEST(Garden, APersonFromTheBarStandsOnTheGrass) {
    constexpr float kBarDown = -3.6f, kPointY = -8.1f, kGrip = 1.2f;
    Finger f{Screen{}};
    f.TapAt(89.0f / 1280.0f, 165.0f / 720.0f).Wait(1.0).CameraHeight(kBarDown);
    // Mia, at point 3, let go with her feet between the patches and the packets.
    f.Drag(0.0f, kPointY + kGrip, -3.6f, -3.6f + kGrip).Wait(0.8);
    const RoomRun r = PlayScene("Garden", f.Text(), FramesAt30(f.Time(), 0), Screen{}, "", kFixedDt);
    EXPECT_EQ(r.dump["Characters"]["bar"]["isCharacterPanelOpen"], true);
    int inBar = 0;
    for (const Json& c : r.dump["Characters"]["characters"]) {
        const std::string path = c["path"];
        if (!path.ends_with("/Mia")) {
            inBar += c["isInCharacterBar"] == true;
            continue;
        }
        EXPECT_EQ(c["parent"], "Garden/Floor/FrontLine");
        EXPECT_EQ(c["animationState"], "Stand");
        EXPECT_EQ(c["isInCharacterBar"], false);
        EXPECT_NEAR(c["position"][0].get<float>(), -3.6f, 1e-3f);
        EXPECT_NEAR(c["position"][1].get<float>(), -4.2f, 1e-3f) << "on the front floor line";
    }
    EXPECT_EQ(inBar, 3) << "the others wait in the bar";
    const Json& locks = r.dump["Characters"]["locks"];
    EXPECT_EQ(locks["drag"], false);
    EXPECT_EQ(locks["camera"], false);
}

class EveryFlower : public ::testing::TestWithParam<int> {};

TEST_P(EveryFlower, DigSowCoverFillAndWaterUntilItHasGrown) {
    const int flower = GetParam();
    const int patch = flower;  // each flower in a patch of its own
    Gardener g;
    g.Plant(patch, flower);
    const double planted = g.Time();
    // To the tap, open it, fill up.
    g.Put(kCan, kCan.at, kUnderTheTap).Wait(0.4).TapTheTap().Wait(7.6);
    const double filled = g.Time();
    // A full can grows the flower by 0.73 of its size; back to the tap for more.
    g.Water(kCanUnderTheTap, patch, 8.0).CanBackUnderTheTap().Wait(3.8);
    const double refilled = g.Time();
    g.Water(kCanUnderTheTap, patch, 3.6).CanBackUnderTheTap().Wait(0.5).TapTheTap();

    // Each look is taken a moment before the next step's first touch.
    const RoomRun sown = PlayGarden(g, -0.1, planted);
    EXPECT_EQ(PatchOf(sown, patch)["stage"], "ready");
    EXPECT_EQ(PatchOf(sown, patch)["looks"]["covered"], true);
    EXPECT_EQ(PatchOf(sown, patch)["flower"]["picture"], kFlowers[flower]);
    EXPECT_EQ(PatchOf(sown, patch)["flower"]["growth"], 0.0);
    for (const Json& t : sown.dump["Garden"]["tools"]) EXPECT_EQ(t["isAllowToDrag"], true) << t["path"];

    const RoomRun full = PlayGarden(g, -0.1, filled);
    EXPECT_NEAR(Can(full)["level"].get<double>(), 1.0, 1e-3);
    EXPECT_EQ(Can(full)["IsFilling"], false);
    EXPECT_EQ(Tap(full)["hasChild"], true);

    const RoomRun half = PlayGarden(g, -0.1, refilled);
    EXPECT_NEAR(PatchOf(half, patch)["flower"]["growth"].get<double>(), 0.73, 0.03);
    EXPECT_EQ(PatchOf(half, patch)["flower"]["step"], 2) << "past 0.7 it shows its bloom";

    const RoomRun r = PlayGarden(g, 1.0);
    const Json& grown = PatchOf(r, patch)["flower"];
    EXPECT_GE(grown["growth"].get<double>(), 1.0);
    EXPECT_LE(grown["growth"].get<double>(), 1.0021);
    EXPECT_EQ(grown["picture"], kFlowers[flower]);
    for (int other = 0; other < 3; ++other) {
        if (other == patch) continue;
        EXPECT_EQ(PatchOf(r, other)["stage"], "untouched");
    }
    EXPECT_EQ(Can(r)["upright"], true);
    EXPECT_EQ(Can(r)["IsEmpty"], false);
    EXPECT_EQ(Tap(r)["isTurned"], false);
    EXPECT_EQ(r.dump["GameManager"]["ForUI"], false);
}

const char* kFlowerNames[3] = {"Daisy", "Tulip", "Sunflower"};

// ---------------------------------------------------------------------------------------------------
// Steps in a wrong order do nothing to the patch; the tool lands on the grass below like any released
// thing and can be taken again.

struct WrongStep {
    const char* name;
    int before;  // steps done first on patch 1: 0 nothing, 1 dug, 3 dug, sown and covered
    int tool;    // 0 the shovel, 1 the tulip seeds
    const char* stage;
};
void PrintTo(const WrongStep& w, std::ostream* os) {
    *os << w.name;
}

class WrongOrder : public ::testing::TestWithParam<WrongStep> {};

TEST_P(WrongOrder, DoesNothingToThePatchAndTheToolLands) {
    const WrongStep& c = GetParam();
    Gardener g;
    Spot shovel = kShovel.at;
    const Spot hole = InPatch(0, kHole);
    if (c.before >= 1) {
        g.Put(kShovel, shovel, hole).Wait(4.0);
        shovel = {hole.x, kFrontLineY};
    }
    if (c.before >= 3) {
        g.Put(kBags[0], kBags[0].at, InPatch(0, kSeedSpot)).Wait(4.5);
        g.Put(kShovel, shovel, hole).Wait(3.5);
    }
    const RoomRun before = PlayGarden(g, -0.1);
    // Let go right over the hole, where every one of the patch's areas lies.
    if (c.tool == 0)
        g.Put(kShovel, shovel, hole);
    else
        g.Put(kBags[1], kBags[1].at, hole);
    g.Wait(1.5);
    const RoomRun r = PlayGarden(g);
    EXPECT_EQ(PatchOf(r, 0)["stage"], c.stage);
    EXPECT_EQ(PatchOf(r, 0)["looks"], PatchOf(before, 0)["looks"]);
    EXPECT_EQ(PatchOf(r, 0)["openArea"], PatchOf(before, 0)["openArea"]);
    EXPECT_EQ(PatchOf(r, 0)["flower"], PatchOf(before, 0)["flower"]);
    const std::string tool = c.tool == 0 ? "Shovel" : "SeedsTulip";
    EXPECT_EQ(r.Parent(tool), "Garden/Floor") << "it stands on the grass, not in the patch";
    EXPECT_NEAR(r.Y(tool), kFrontLineY, 1e-3);
    for (const Json& t : r.dump["Garden"]["tools"]) EXPECT_EQ(t["isAllowToDrag"], true) << t["path"];
}

INSTANTIATE_TEST_SUITE_P(Steps, WrongOrder,
                         ::testing::Values(WrongStep{"SeedsOnAnUntouchedPatch", 0, 1, "untouched"},
                                           WrongStep{"ShovelOnAnUnsownHole", 1, 0, "dug"},
                                           WrongStep{"SeedsOnACoveredPatch", 3, 1, "ready"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Garden, WateringAPatchThatIsNotCoveredUsesWaterButGrowsNothing) {
    Gardener g;
    g.Put(kShovel, kShovel.at, InPatch(0, kHole)).Wait(4.0);
    g.Put(kCan, kCan.at, kUnderTheTap).Wait(0.4).TapTheTap().Wait(4.0).TapTheTap();
    g.Water(kCanUnderTheTap, 0, 3.0);
    const RoomRun r = PlayGarden(g, 0);
    EXPECT_EQ(PatchOf(r, 0)["stage"], "dug");
    EXPECT_EQ(PatchOf(r, 0)["flower"]["growth"], 0.0);
    EXPECT_EQ(Can(r)["IsEmpty"], true) << "it pours all the same";
    EXPECT_LT(Can(r)["level"].get<double>(), (0.4 - 0.2) / 0.73);
}

// ---------------------------------------------------------------------------------------------------

TEST(Garden, TheTapRunningAloneMakesAPuddleThatDriesWhenItIsTurnedOff) {
    // The puddle grows and dries by 0.1 of its size a second, from the press on the tap on.
    Gardener g;
    g.TapTheTap();
    const double opened = g.Time() - 0.4;
    g.Wait(5.7);
    const RoomRun running = PlayGarden(g, 0);
    EXPECT_EQ(Tap(running)["isTurned"], true);
    EXPECT_EQ(Tap(running)["fallingWaterShown"], true);
    EXPECT_EQ(Tap(running)["fallingWater"], 2.0) << "with no can below, the water reaches the ground";
    EXPECT_NEAR(Tap(running)["puddle"].get<double>(), 0.1 * (g.Time() - opened), 0.02);
    EXPECT_EQ(Can(running)["level"], 0.0) << "the can on the grass stays empty";

    const double grown = Tap(running)["puddle"].get<double>();
    g.TapTheTap();
    const double closed = g.Time() - 0.4;
    g.Wait(2.7);
    const RoomRun drying = PlayGarden(g, 0);
    EXPECT_EQ(Tap(drying)["isTurned"], false);
    EXPECT_EQ(Tap(drying)["fallingWaterShown"], false);
    EXPECT_NEAR(Tap(drying)["puddle"].get<double>(), grown - 0.1 * (g.Time() - closed), 0.02);
    g.Wait(4.0);
    const RoomRun dry = PlayGarden(g, 0);
    EXPECT_EQ(Tap(dry)["puddle"], 0.0);
}
INSTANTIATE_TEST_SUITE_P(Flowers, EveryFlower, ::testing::Values(0, 1, 2),
                         [](const auto& info) { return std::string(kFlowerNames[info.param]); });

// ---------------------------------------------------------------------------------------------------
// Nothing a child needs lies under the settings button or the bar's button, at every screen shape and
// wherever the camera rests: no placing area, no tool where it starts, not the tap, the door or the gate.

class GardenUi : public ::testing::TestWithParam<UiCase> {};

TEST_P(GardenUi, NoTargetLiesUnderTheButtons) {
    const UiCase& c = GetParam();
    const RoomRun r = PlayAtRestingSpot("Garden", c, FramesFor(kStart + 0.5, 0.5));
    for (const char* button : CornerButtons(c)) {
        int checked = 0;
        const std::vector<std::string> named{"Tap", "ClosedBox", "OpenBox"};
        for (const std::string& path : UnderTheButton(r, c.screen, button, checked, named))
            ADD_FAILURE() << path << " lies under the " << button;
        // The three patches' dig areas (their other areas have the same boxes and are shut at the
        // start), the spot under the tap, the shed, five tools, the tap and the closed gate.
        EXPECT_GE(checked, 11) << "every open area, tool and prop of the garden is looked at";
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, GardenUi, ::testing::ValuesIn(RestingSpots()),
                         [](const auto& info) { return std::string(info.param.name); });

// The garden with one flower grown and one half grown, drawn on a 16:9 and on a 20:9 screen.
class GardenPicture : public ::testing::TestWithParam<Screen> {};

TEST_P(GardenPicture, OneFlowerGrownAndOneHalfGrown) {
    const Screen screen = GetParam();
    Gardener g(screen);
    g.Plant(0, 0).Plant(1, 1);
    g.Put(kCan, kCan.at, kUnderTheTap).Wait(0.4).TapTheTap().Wait(7.6);
    g.Water(kCanUnderTheTap, 0, 8.0).CanBackUnderTheTap().Wait(7.6);
    g.Water(kCanUnderTheTap, 0, 3.6).CarryOver(1, 5.0).CanBackUnderTheTap().Wait(0.4).TapTheTap().Wait(0.5);
    const std::string shot = ::testing::TempDir() + "garden_" + screen.Arg() + ".png";
    std::remove(shot.c_str());
    const RoomRun r = PlayGarden(g, 0.5, -1, screen, shot);
    EXPECT_GE(PatchOf(r, 0)["flower"]["growth"].get<double>(), 1.0);
    EXPECT_EQ(PatchOf(r, 0)["flower"]["step"], 2) << "in bloom";
    EXPECT_GT(PatchOf(r, 1)["flower"]["growth"].get<double>(), 0.35);
    EXPECT_LT(PatchOf(r, 1)["flower"]["growth"].get<double>(), 0.7);
    EXPECT_EQ(PatchOf(r, 1)["flower"]["step"], 1) << "a bud";
    EXPECT_EQ(PatchOf(r, 2)["stage"], "untouched");
    std::ifstream png(shot, std::ios::binary);
    char magic[4] = {};
    png.read(magic, 4);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG") << shot;
}

INSTANTIATE_TEST_SUITE_P(Screens, GardenPicture, ::testing::Values(Screen{1280, 720}, Screen{2400, 1080}),
                         [](const auto& info) { return info.param.Arg(); });

}  // namespace
