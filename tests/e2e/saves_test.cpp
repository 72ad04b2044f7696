// End-to-end: rooms that remember how the child left them. The built `play` binary arranges a room
// through real input; the arrangement read back from --dump (every thing's parent, place, size, order
// and whether it shows, the characters' clothes, hands and bar, the props' states, the repairs done)
// must be the same
// after leaving the room and coming back in one run, and after play is started again on the same
// preferences.
#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "asset_mirror.hpp"
#include "room_run.hpp"
#include "stage_run.hpp"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;
using game::e2e::StageFinger;

// The settings button, in screen fractions at 1280 x 720.
constexpr float kSettings[2] = {0.9305f, 0.2292f};

std::string BackAt(double t) {
    char line[64];
    std::snprintf(line, sizeof line, "%.4f back\n", t);
    return line;
}

/// One player's preferences and saves, in a folder of their own that goes with the test.
class Player {
  public:
    Player() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string tag = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& ch : tag)
            if (ch == '/') ch = '_';
        static int made = 0;  // several players in one test
        dir_ = fs::path(::testing::TempDir()) /
               ("saves_" + tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(++made));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~Player() { fs::remove_all(dir_); }
    std::string Prefs() const { return (dir_ / "prefs.txt").string(); }
    std::string Save(const std::string& room) const { return (dir_ / ("prefs." + room + ".save")).string(); }
    const fs::path& Dir() const { return dir_; }

    /// Runs play on `scene` with this player's files; `fresh` adds --fresh. Warnings are the caller's.
    RoomRun Play(const std::string& scene, const std::string& script, int frames, bool fresh,
                 const std::string& extra = "", const std::string& env = "") const {
        const std::string input = (dir_ / "input.txt").string();
        std::ofstream(input) << script;
        const playhouse_test::PlayResult run = playhouse_test::RunPlay(
            "--scene " + scene + " --frames " + std::to_string(frames) + " --input '" + input + "' --prefs '" +
                Prefs() + "'" + (fresh ? " --fresh " : " ") + extra,
            (dir_ / "run").string(), env);
        RoomRun r;
        r.status = run.status;
        r.err = run.err;
        r.dump = Json::parse(run.dump, nullptr, false);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_FALSE(r.dump.is_discarded()) << "no readable dump";
        if (r.dump.is_discarded()) r.dump = Json{{"objects", Json::array()}};
        return r;
    }

  private:
    fs::path dir_;
};

/// The middle of the selection's card of `room`, in screen fractions at 1280 x 720 (the cards follow
/// the build list, which grows as rooms are added).
struct Spot {
    float x = 0, y = 0;
};
Spot CardOf(const std::string& room) {
    static std::map<std::string, Spot> cards;
    if (cards.empty()) {
        Player probe;
        const RoomRun r = probe.Play("LevelSelection", "", 2, true);
        for (const Json& o : r.dump["objects"]) {
            const std::string& path = o["path"].get_ref<const std::string&>();
            const std::string head = "SelectionCanvas/Cards/";
            if (path.rfind(head, 0) != 0 || path.find('/', head.size()) != std::string::npos) continue;
            const Json& rect = o["screenRect"];  // x, y from the bottom, width, height in pixels
            if (!rect.is_array()) continue;
            cards[path.substr(head.size())] = {(rect[0].get<float>() + rect[2].get<float>() / 2) / 1280.0f,
                                               1.0f - (rect[1].get<float>() + rect[3].get<float>() / 2) / 720.0f};
        }
    }
    auto it = cards.find(room);
    if (it == cards.end()) ADD_FAILURE() << "no card for " << room << " on the selection";
    return it == cards.end() ? Spot{} : it->second;
}

bool Shown(const RoomRun& r, const std::string& path) {
    for (const Json& o : r.dump["objects"])
        if (o["path"] == path) return o["activeInHierarchy"].get<bool>();
    return false;
}

Strings Complaints(const RoomRun& r) {
    Strings out;
    std::istringstream lines(r.err);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("warning: ", 0) == 0 || line.rfind("error: ", 0) == 0) out.push_back(line);
    return out;
}

// Numbers to a thousandth, so the same place read twice compares equal; a picture by its name under
// the assets folder, wherever that is.
Json Rounded(const Json& j) {
    if (j.is_number_float()) return std::round(j.get<double>() * 1000.0) / 1000.0 + 0.0;
    if (j.is_string()) {
        const std::string& text = j.get_ref<const std::string&>();
        const size_t art = text.rfind("/art/");
        return art == std::string::npos ? j : Json(text.substr(art + 1));
    }
    if (j.is_array()) {
        Json out = Json::array();
        for (const Json& e : j) out.push_back(Rounded(e));
        return out;
    }
    if (j.is_object()) {
        Json out = Json::object();
        for (const auto& [k, v] : j.items()) out[k] = Rounded(v);
        return out;
    }
    return j;
}

/// `j[key]`, or null when it has none.
const Json& At(const Json& j, const char* key) {
    static const Json none;
    if (!j.is_object()) return none;
    auto it = j.find(key);
    return it == j.end() ? none : *it;
}

/// The arrangement a child sees, one line per thing: every object of the room with something to
/// drag or a place to put it (its parent, place, size, order, whether it shows), the characters
/// (clothes, pose, hands, bar), the garments, the bar's points, the props' states, the garden's
/// patches (stage, flower, growth) and can (its water), and the mini-games' repairs (which stages are
/// done, and whether each broken thing that opens one still shows).
Strings Arrangement(const RoomRun& r) {
    Strings out;
    // What hangs under the camera (the character bar and those waiting in it) goes where the camera
    // goes, and the camera is wherever the child last panned: it is kept by where it sits on the camera.
    const Json& cam = At(At(r.dump, "camera"), "position");
    auto onTheCamera = [&cam](const std::string& path, Json position) {
        if (path.rfind("Main Camera/", 0) != 0 || !position.is_array() || !cam.is_array()) return position;
        for (size_t i = 0; i < position.size() && i < cam.size(); ++i)
            if (position[i].is_number() && cam[i].is_number())
                position[i] = position[i].get<double>() - cam[i].get<double>();
        return position;
    };
    for (const Json& o : r.dump["objects"]) {
        const std::string& path = At(o, "path").get_ref<const std::string&>();
        if (path.rfind("SettingsCanvas", 0) == 0) continue;
        bool kept = false;
        for (const Json& k : At(o, "components"))
            kept = kept || k == "Interactable" || k == "CharacterManager" || k == "ClothAttacherObjects" ||
                   k == "PlacingObjectData" || k == "SceneButton";
        if (!kept) continue;
        // A character's hands and what they hold move with its breathing: where they are is its
        // pose, not the arrangement.
        const bool posed = path.find("/Rig/") != std::string::npos;
        Json line = {{"parent", At(o, "parent")},
                     {"position", posed ? Json() : onTheCamera(path, At(o, "position"))},
                     {"scale", At(o, "scale")},
                     {"active", At(o, "activeInHierarchy")},
                     {"sortingLayer", At(o, "sortingLayer")},
                     {"sortingOrder", At(o, "sortingOrder")}};
        out.push_back(path + " " + Rounded(line).dump());
    }
    const Json& chars = At(r.dump, "Characters");
    for (const char* list : {"characters", "clothes"})
        for (Json c : At(chars, list)) {
            if (c.contains("path") && c.contains("position"))
                c["position"] = onTheCamera(c["path"].get<std::string>(), c["position"]);
            out.push_back(std::string(list) + " " + Rounded(c).dump());
        }
    if (const Json& bar = At(chars, "bar"); bar.is_object()) out.push_back("bar " + At(bar, "points").dump());
    for (const char* kind :
         {"LockerObject", "CurtainHandler", "CellDoorHandler", "SwitcherObject", "StateChangerObject"})
        for (const Json& p : At(At(r.dump, "Props"), kind))
            out.push_back(std::string(kind) + " " + Rounded(p).dump());
    for (const char* list : {"patches", "cans"})
        for (const Json& g : At(At(r.dump, "Garden"), list)) out.push_back(std::string(list) + " " + Rounded(g).dump());
    for (const Json& c : At(At(r.dump, "MiniGames"), "controllers"))
        out.push_back("stages " + At(c, "path").dump() + " " + At(c, "kind").dump() + " done " + At(c, "done").dump());
    return out;
}

/// The lines of `a` missing from `b` and the other way round, for a readable failure.
std::string Difference(const Strings& a, const Strings& b) {
    std::string out;
    for (const std::string& l : a)
        if (std::find(b.begin(), b.end(), l) == b.end()) out += "  only before: " + l + "\n";
    for (const std::string& l : b)
        if (std::find(a.begin(), a.end(), l) == a.end()) out += "  only after:  " + l + "\n";
    return out;
}

// ---- One case per room: how the child arranges it, and a way out of it and back in again.

/// A way out of a room and back in: the finger's script and, for a way through the room's door,
/// when the next room has taken over (negative for none).
// How long after the last event a room is back and at rest: the selection, the loading screen and
// the room's entry curtain.
constexpr double kBackIn = 12.0;

struct WayOut {
    std::string script;
    double inNextRoom = -1;
    /// From the script's last event until the room is back and at rest.
    double backIn = kBackIn;
};

/// A mini-game's controller (its kind) and which of its two stages are done.
struct Repairs {
    const char* kind = nullptr;
    bool done[2] = {false, false};
};

struct RoomCase {
    const char* scene;
    /// The arrangement, through real input, ending at rest.
    std::string (*arrange)(Finger& f);
    /// From the end of the arrangement: leaves the room and comes back to it, the room at rest at the end.
    WayOut (*leaveAndReturn)(double t);
    /// The room the way out passes through (its door's next room), or null.
    const char* through;
    /// What the child does before the arrangement is looked at where the room is not left (shuts
    /// the bar a room always opens with shut), from the end of the arrangement; may be null.
    std::string (*atRest)(double t);
    /// The repairs the arrangement made, and the look of the room they show in: objects by their
    /// paths and whether they show, the mended ones and those still to mend.
    Repairs repairs = {};
    std::vector<std::pair<std::string, bool>> looks = {};
};
void PrintTo(const RoomCase& c, std::ostream* os) {
    *os << c.scene;
}

/// A tap at screen fractions at time `t`.
std::string TapAtTime(double t, float fx, float fy) {
    char line[160];
    std::snprintf(line, sizeof line, "%.4f down %.6f %.6f\n%.4f up %.6f %.6f\n", t, fx, fy, t + 0.1, fx, fy);
    return line;
}

// The living room: the duck onto the sofa's middle seat, the blue cup onto the left plate, the
// banana into the bowl. Out by its door to the bedroom, back to the selection there and in again by
// the living room's card.
std::string ArrangeLivingRoom(Finger& f) {
    f.Drag(-3.2f, -3.5f, -4.4f, -0.4f).Wait(0.8);
    f.Drag(4.5f, -3.5f, 0.3f, 3.0f).Wait(0.8);
    f.Drag(4.95f, 0.4f, 2.6f, 2.0f).Wait(0.8);
    return f.Text();
}
std::string BackToSelectionAndCard(double t, const std::string& room) {
    const Spot card = CardOf(room);
    return BackAt(t) + TapAtTime(t + 3.0, card.x, card.y);
}
WayOut BackAndCard(double t, const std::string& room) {
    return {BackToSelectionAndCard(t, room)};
}
/// From `t`, the camera where the room left it: across the top of the wall (which nothing takes) to
/// the room's end on the door's side, the door tapped open and its next button pressed, then back to
/// the selection in the next room and in again by the card of `room`. `door` is where a finger finds
/// the door, `next` the button (screen fractions), `halfWidth` half the room's width.
WayOut ByTheDoorAndCard(double t, const std::string& room, float halfWidth, bool atLeftEnd,
                        const float door[2], const float next[2]) {
    Finger f{Screen{}};
    f.Wait(t - f.Time());
    f.Swipe(atLeftEnd ? 0.02f : 0.98f, 0.12f, atLeftEnd ? 0.98f : 0.02f, 0.12f).Wait(0.3);
    const float end = halfWidth - f.HalfWidth();
    f.CameraAt(atLeftEnd ? -end : end);
    f.Tap(door[0], door[1]).Wait(0.4);
    f.TapAt(next[0], next[1]);  // the next room 2 s later
    return {f.Text() + BackToSelectionAndCard(f.Time() + 4.0, room), f.Time() + 3.0};
}
WayOut LeaveLivingRoom(double t) {
    constexpr float door[2] = {-14.9f, 0.0f}, next[2] = {0.0859f, 0.583f};
    return ByTheDoorAndCard(t, "LivingRoom", 18.0f, true, door, next);
}

// The bedroom: Mum dressed in the dotted dress, the book in her left hand, Leo out of the bar onto
// the chair, the bar left open. The bar shut, out by the door at the room's right end to the
// kitchen, back to the selection there and in again by the bedroom's card: the characters that wait
// in the bar are at its closed size.
constexpr float kBarButton[2] = {89.0f / 1280, 165.0f / 720};
std::string ArrangeBedroom(Finger& f) {
    f.Drag(0.9f, -3.3f, -0.6f, -1.6f).Wait(1.0);           // the dotted dress onto Mum
    f.Drag(7.75f, -0.13f + 0.7f, 0.14f, -2.21f + 0.7f).Wait(0.8);  // the book into her left hand
    f.TapAt(kBarButton[0], kBarButton[1]).Wait(1.0);
    f.CameraHeight(-3.6f);
    f.Drag(-7.8f + 2.6f * 3, -8.1f + 1.2f, 2.6f, -0.7f + 1.2f).Wait(0.8);  // Leo onto the chair
    return f.Text();
}
std::string ShutTheBar(double t) {
    return TapAtTime(t, kButtonX, kButtonY);  // the bar's button, in its corner whether open or shut
}
WayOut LeaveBedroom(double t) {
    constexpr float door[2] = {14.2f, 0.0f}, next[2] = {0.914f, 0.583f};
    WayOut way = ByTheDoorAndCard(t + 1.2, "Bedroom", 16.0f, false, door, next);
    way.script = ShutTheBar(t) + way.script;
    return way;
}

// The kitchen: the fridge opened and left open, the milk and the juice onto the table, the radio on
// its second station. Out by the door to the next room, back to the selection there and in again by
// the kitchen's card.
void PanKitchen(Finger& f, float& cam, float to) {
    const float limit = 18.0f - f.HalfWidth();
    to = std::clamp(to, -limit, limit);
    const float d = (cam - to) / (2.0f * f.HalfWidth());
    f.Swipe(0.5f - d / 2, 0.88f, 0.5f + d / 2, 0.88f).Wait(0.2);
    cam = to;
    f.CameraAt(cam);
}
std::string ArrangeKitchen(Finger& f) {
    float cam = 0;
    PanKitchen(f, cam, 3.0f);
    f.Tap(0.2f, 3.0f).Wait(0.4);  // the fridge door
    f.Drag(-0.65f, 0.45f, 4.2f, -0.2f).Wait(0.6);
    f.Drag(1.05f, 0.45f, 9.0f, -0.2f).Wait(0.6);
    f.Tap(-4.0f, 0.2f).Wait(0.4);  // the radio
    f.Tap(-4.0f, 0.2f).Wait(0.4);
    return f.Text();
}
// The kitchen as above after its wall cabinet has been given its new glass, the dishes left to wash.
std::string ArrangeKitchenAndItsCabinet(Finger& f) {
    const StageFinger cabinet = game::e2e::KitchenCabinet();
    f.Wait(cabinet.Time() - f.Time());
    return cabinet.Text() + ArrangeKitchen(f);
}
WayOut LeaveKitchen(double t) {
    Finger f{Screen{}};
    f.Wait(t - f.Time());
    float cam = 3.0f;
    f.CameraAt(cam);
    PanKitchen(f, cam, 9.2f);
    f.Tap(15.6f, 0.0f).Wait(0.4);  // the door opens
    f.TapAt(0.914f, 0.583f);       // its next button: the next room 2 s later
    return {f.Text() + BackToSelectionAndCard(f.Time() + 4.0, "Kitchen"), f.Time() + 3.0};
}

// The garden: the first patch dug and sown with daisies, the can filled part way at the tap (the
// tap closed again). Out by the back key to the selection, in again by the garden's card.
std::string ArrangeGarden(Finger& f) {
    f.Drag(-8.0f, -2.0f, -6.04f, 0.52f).Wait(4.0);   // the shovel's blade into the first patch
    f.Drag(-4.55f, -3.3f, -7.09f, -0.54f).Wait(4.5);  // the daisies' packet over the hole
    f.Drag(6.8f, -3.3f, 5.8f, -1.8f).Wait(0.4);       // the can under the tap
    f.Tap(6.1f, 0.7f).Wait(2.5).Tap(6.1f, 0.7f);      // the tap on, and off again
    return f.Text();
}
WayOut LeaveGarden(double t) {
    return BackAndCard(t, "Garden");
}

// The workshop: the faded painting opened and brushed back into its colours; the stairs, the window
// and the picture left as they are. Out by the settings popup's restart button, which loads the room
// again at once.
std::string ArrangeWorkshop(Finger& f) {
    f.Tap(5.4f, 0.45f).Wait(0.6);  // the close-up opens, the brush in its corner
    f.Down(3.9f, -1.8f);
    f.Wait(0.04).Move(3.0f, 0.3f);
    for (int k = 0; k < 4; ++k) {
        for (int i = 5; i >= -7; --i) f.Wait(0.04).Move(static_cast<float>(i) / 2, 0.3f);
        for (int i = -7; i <= 5; ++i) f.Wait(0.04).Move(static_cast<float>(i) / 2, 0.3f);
    }
    f.Wait(0.04).Up(2.5f, 0.3f).Wait(1.6);  // the brush goes home, the close-up shuts
    return f.Text();
}
constexpr float kRestart[2] = {0.5820f, 0.6528f};
WayOut RestartWorkshop(double t) {
    return {TapAtTime(t, kSettings[0], kSettings[1]) + TapAtTime(t + 0.6, kRestart[0], kRestart[1]), -1, 3.0};
}

// The bathroom: the crack in the bath glued, then the boat lifted out of the bath onto the floor; the
// broken tiles left to mend. Out by its door to the living room, back to the selection there and in
// again by the bathroom's card.
std::string ArrangeBathroom(Finger& f) {
    const StageFinger crack = game::e2e::BathroomCrack();
    f.Wait(crack.Time() - f.Time());
    f.Wait(0.5).Drag(-1.0f, -0.3f, -1.0f, -3.0f).Wait(0.8);
    return crack.Text() + f.Text();
}
WayOut LeaveBathroom(double t) {
    constexpr float door[2] = {-14.3f, 0.3f}, next[2] = {0.0859f, 0.583f};
    return ByTheDoorAndCard(t, "Bathroom", 16.0f, true, door, next);
}

/// The repairs and looks of the case, as `r` shows them.
void ExpectRepairs(const RoomCase& c, const RoomRun& r, const char* when) {
    SCOPED_TRACE(when);
    if (c.repairs.kind) {
        Json done;
        for (const Json& m : At(At(r.dump, "MiniGames"), "controllers"))
            if (At(m, "kind") == c.repairs.kind) done = At(m, "done");
        EXPECT_EQ(done, Json::array({c.repairs.done[0], c.repairs.done[1]})) << c.repairs.kind << "'s stages done";
    }
    for (const auto& [path, shown] : c.looks) EXPECT_EQ(Shown(r, path), shown) << path;
}

class SavedRoom : public ::testing::TestWithParam<RoomCase> {};

TEST_P(SavedRoom, ComesBackAsTheChildLeftItAfterLeavingAndAfterAStartAgain) {
    const RoomCase& c = GetParam();
    Finger f{Screen{}};
    const std::string arrange = c.arrange(f);
    const double arranged = f.Time() + 0.8;

    // The arrangement as it stands when the child has made it, and the room as its scene lays it out.
    Player first;
    const std::string rest = c.atRest ? c.atRest(arranged) : "";
    const RoomRun made = first.Play(c.scene, arrange + rest, FramesFor(arranged + (c.atRest ? 1.2 : 0.0), 0.5), true);
    EXPECT_EQ(Complaints(made), Strings{});
    ExpectRepairs(c, made, "as arranged");
    const Strings left = Arrangement(made);
    Player nobody;
    const Strings fresh = Arrangement(nobody.Play(c.scene, "", FramesFor(kStart, 0.5), true));
    ASSERT_NE(left, fresh) << "the arrangement changes nothing";
    ASSERT_TRUE(fs::exists(first.Save(c.scene))) << "the run's end keeps the room";

    // Left and entered again in the same run; a way out by the door does reach the next room (a door
    // the finger missed would leave the room by the back key alone).
    const WayOut way = c.leaveAndReturn(arranged);
    if (c.through) {
        Player passing;
        const RoomRun there = passing.Play(c.scene, arrange + way.script, FramesFor(way.inNextRoom, 0.0), true);
        EXPECT_EQ(there.dump["scene"]["name"], c.through) << "the door leads to the next room";
    }
    Player second;
    const std::string& out = way.script;
    const double end = std::stod(out.substr(out.rfind('\n', out.size() - 2) + 1));
    const RoomRun back = second.Play(c.scene, arrange + out, FramesFor(end + way.backIn, 0.0), true);
    EXPECT_EQ(back.dump["scene"]["name"], c.scene);
    EXPECT_EQ(back.dump["Saves"]["found"], "saved");
    EXPECT_EQ(Complaints(back), Strings{});
    const Strings returned = Arrangement(back);
    EXPECT_EQ(returned, left) << Difference(left, returned);
    ExpectRepairs(c, back, "come back");

    // play started again on the first player's files, nothing touched.
    const RoomRun again = first.Play(c.scene, "", FramesFor(kStart, 0.5), false);
    EXPECT_EQ(again.dump["Saves"]["found"], "saved");
    EXPECT_EQ(again.dump["Saves"]["missing"], Json::array());
    EXPECT_EQ(Complaints(again), Strings{});
    const Strings restarted = Arrangement(again);
    EXPECT_EQ(restarted, left) << Difference(left, restarted);
    ExpectRepairs(c, again, "started again");

    // --fresh forgets it.
    const RoomRun forgotten = first.Play(c.scene, "", FramesFor(kStart, 0.5), true);
    EXPECT_EQ(forgotten.dump["Saves"]["found"], "nothing");
    EXPECT_EQ(Arrangement(forgotten), fresh);
}

INSTANTIATE_TEST_SUITE_P(
    Rooms, SavedRoom,
    ::testing::Values(RoomCase{"LivingRoom", ArrangeLivingRoom, LeaveLivingRoom, "Bedroom", nullptr},
                      RoomCase{"Bedroom", ArrangeBedroom, LeaveBedroom, "Kitchen", ShutTheBar},
                      RoomCase{"Kitchen",
                               ArrangeKitchenAndItsCabinet,
                               LeaveKitchen,
                               "PartyRoom",
                               nullptr,
                               {"minigames4", {true, false}},
                               {{"MiniGameRoom/WallCabinet/Broken", false},
                                {"MiniGameRoom/WallCabinet/Glass", true},
                                {"MiniGameRoom/WallCabinet/Knob", true},
                                {"MiniGameRoom/CabinetSparkles", true},
                                {"MiniGameRoom/DirtyDishes", true},
                                {"MiniGameRoom/CleanDishes", false}}},
                      RoomCase{"Garden", ArrangeGarden, LeaveGarden, nullptr, nullptr},
                      RoomCase{"Workshop", ArrangeWorkshop, RestartWorkshop, nullptr, nullptr},
                      RoomCase{"Bathroom",
                               ArrangeBathroom,
                               LeaveBathroom,
                               "LivingRoom",
                               nullptr,
                               {"minigames2", {true, false}},
                               {{"Room/Bath/TubCrack", false},
                                {"Room/Rewards/TubSparkles", true},
                                {"Room/Tiles/TilesBroken", true},
                                {"Room/Rewards/TileSparkles", false}}}),
    [](const auto& info) { return std::string(info.param.scene); });

/// A finger script with every event `seconds` later.
std::string Later(const std::string& script, double seconds) {
    std::istringstream lines(script);
    std::string out;
    for (std::string line; std::getline(lines, line);) {
        const size_t space = line.find(' ');
        char time[32];
        std::snprintf(time, sizeof time, "%.4f", std::stod(line.substr(0, space)) + seconds);
        out += time + line.substr(space) + "\n";
    }
    return out;
}

/// Every object of the stages' close-ups (under the camera) and their buttons, whether it shows and
/// where it is.
Strings StageObjects(const RoomRun& r) {
    Strings out;
    for (const Json& o : r.dump["objects"]) {
        const std::string& path = At(o, "path").get_ref<const std::string&>();
        if (path.rfind("Main Camera/Stages/", 0) != 0 && path.rfind("StageCanvas/", 0) != 0) continue;
        out.push_back(path + " " + Rounded(Json{At(o, "activeInHierarchy"), At(o, "position")}).dump());
    }
    return out;
}

// The bathroom's crack glued, then its tiles knocked out and the app ended before the new ones are
// in: started again, the bath stays mended, and the tiles' stage is to play from its start, its
// close-up as the scene lays it out.
TEST(SavedRoomStage, AStageLeftHalfPlayedComesBackUnplayed) {
    Finger f{Screen{}};
    const std::string glued = ArrangeBathroom(f);
    const StageFinger tiles = game::e2e::BathroomTiles(false);
    const double end = f.Time() + tiles.Time() - kStart;
    Player p;
    const RoomRun half = p.Play("Bathroom", glued + Later(tiles.Text(), f.Time() - kStart), FramesFor(end, 0.0), true);
    ASSERT_EQ(game::e2e::Running(half), "minigames2/2") << "the tiles' stage is under way as the app ends";

    const RoomRun again = p.Play("Bathroom", "", FramesFor(kStart, 0.5), false);
    EXPECT_EQ(again.dump["Saves"]["found"], "saved");
    EXPECT_EQ(Complaints(again), Strings{});
    EXPECT_EQ(game::e2e::Running(again), "");
    EXPECT_FALSE(game::e2e::ForMiniGame(again));
    EXPECT_EQ(game::e2e::Controller(again, "minigames2")["done"], Json::array({true, false}));
    EXPECT_FALSE(Shown(again, "Room/Bath/TubCrack"));
    EXPECT_TRUE(Shown(again, "Room/Tiles/TilesBroken"));
    Player nobody;
    const Strings fresh = StageObjects(nobody.Play("Bathroom", "", FramesFor(kStart, 0.5), true));
    const Strings now = StageObjects(again);
    EXPECT_EQ(now, fresh) << Difference(fresh, now);
}

// ---- Tidy up.

// Screen fractions at 1280 x 720: the popup's tidy-up button, the gate's digit keys left to right,
// the question's yes and no.
constexpr float kTidy[2] = {0.2102f, 0.2486f};
constexpr float kGateKeys[4][2] = {{0.2773f, 0.6319f}, {0.4258f, 0.6319f}, {0.5742f, 0.6319f}, {0.7227f, 0.6319f}};
constexpr float kTidyYes[2] = {0.3828f, 0.5972f};
constexpr float kTidyNo[2] = {0.6172f, 0.5972f};

// A grown-up tidies the arranged living room: the settings, the broom, the gate's question answered,
// then yes or no. Yes puts the room back exactly as a fresh start lays it out and forgets its save; no
// changes nothing. Without the gate's answer nothing is asked.
class TidyUpRoom : public ::testing::TestWithParam<bool> {};

TEST_P(TidyUpRoom, YesPutsTheRoomBackAsItStartsAndNoLeavesIt) {
    const bool yes = GetParam();
    Finger f{Screen{}};
    const std::string arrange = ArrangeLivingRoom(f);
    Player p;
    const RoomRun made = p.Play("LivingRoom", arrange, FramesFor(f.Time()), true);
    const Strings left = Arrangement(made);
    Player nobody;
    const Strings fresh = Arrangement(nobody.Play("LivingRoom", "", FramesFor(kStart, 0.5), true));
    ASSERT_NE(left, fresh);

    // Runs replay exactly: a first run stops with the gate open and shows what it asks.
    const std::string toGate = TapAtTime(kStart, kSettings[0], kSettings[1]) + TapAtTime(kStart + 0.6, kTidy[0], kTidy[1]);
    const RoomRun asking = p.Play("LivingRoom", toGate, FramesFor(kStart + 0.6, 0.4), false);
    const Json& gate = asking.dump["Shell"]["gate"];
    ASSERT_TRUE(gate["open"].get<bool>()) << "the broom asks the gate first";
    EXPECT_EQ(Arrangement(asking), left) << "nothing changed yet";
    std::string script = toGate;
    double t = kStart + 1.2;
    for (const Json& digit : gate["asked"]) {
        for (size_t slot = 0; slot < 4 && slot < gate["shown"].size(); ++slot)
            if (gate["shown"][slot] == digit) script += TapAtTime(t, kGateKeys[slot][0], kGateKeys[slot][1]);
        t += 0.4;
    }
    const RoomRun asked = p.Play("LivingRoom", script, FramesFor(t, 0.3), false);
    ASSERT_TRUE(Shown(asked, "SettingsCanvas/TidyPanel")) << "the question follows the gate";
    const float* answer = yes ? kTidyYes : kTidyNo;
    script += TapAtTime(t + 0.3, answer[0], answer[1]);
    const RoomRun after = p.Play("LivingRoom", script, FramesFor(t + 0.3, 2.5), false);
    EXPECT_EQ(Complaints(after), Strings{});
    EXPECT_FALSE(Shown(after, "SettingsCanvas/TidyPanel"));
    const Strings now = Arrangement(after);
    if (yes) {
        EXPECT_EQ(now, fresh) << Difference(fresh, now);
        EXPECT_EQ(after.dump["Saves"]["found"], "nothing");
        EXPECT_FALSE(fs::exists(p.Save("LivingRoom"))) << "the save is gone";
        const RoomRun again = p.Play("LivingRoom", "", FramesFor(kStart, 0.5), false);
        EXPECT_EQ(Arrangement(again), fresh) << "and stays gone";
    } else {
        EXPECT_EQ(now, left) << Difference(left, now);
        EXPECT_TRUE(fs::exists(p.Save("LivingRoom")));
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, TidyUpRoom, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "Yes" : "No"); });

// ---- Saves that cannot be used.

// A save spoilt on disk (cut short by a disk that filled up, written by a newer game, not a save at
// all) is kept aside whole as <file>.damaged with one warning naming it, and the room starts as its
// scene lays it out; the next save is the room's own again.
struct Spoilt {
    const char* name;
    std::string (*spoil)(const std::string& save);
};
void PrintTo(const Spoilt& c, std::ostream* os) {
    *os << c.name;
}

class DamagedSave : public ::testing::TestWithParam<Spoilt> {};

TEST_P(DamagedSave, IsKeptAsideWithOneWarningAndTheRoomStartsFresh) {
    Player p;
    Finger f{Screen{}};
    p.Play("LivingRoom", ArrangeLivingRoom(f), FramesFor(f.Time()), true);
    const std::string spoilt = GetParam().spoil(playhouse_test::ReadFile(p.Save("LivingRoom")));
    std::ofstream(p.Save("LivingRoom"), std::ios::binary | std::ios::trunc) << spoilt;
    Player nobody;
    const Strings fresh = Arrangement(nobody.Play("LivingRoom", "", FramesFor(kStart, 0.5), true));

    Finger duck{Screen{}};
    duck.Drag(-3.2f, -3.5f, -4.4f, -0.4f).Wait(0.8);  // a child plays on in the fresh room
    const RoomRun r = p.Play("LivingRoom", "", FramesFor(kStart, 0.5), false);
    EXPECT_EQ(r.dump["Saves"]["found"], "damaged");
    const Strings complaints = Complaints(r);
    ASSERT_EQ(complaints.size(), 1u) << ::testing::PrintToString(complaints);
    EXPECT_NE(complaints[0].find(p.Save("LivingRoom") + ".damaged"), std::string::npos) << complaints[0];
    EXPECT_EQ(Arrangement(r), fresh);
    EXPECT_EQ(playhouse_test::ReadFile(p.Save("LivingRoom") + ".damaged"), spoilt) << "kept aside whole";

    const RoomRun played = p.Play("LivingRoom", duck.Text(), FramesFor(duck.Time()), false);
    EXPECT_EQ(played.dump["Saves"]["found"], "nothing");
    EXPECT_EQ(Complaints(played), Strings{});
    const RoomRun again = p.Play("LivingRoom", "", FramesFor(kStart, 0.5), false);
    EXPECT_EQ(again.dump["Saves"]["found"], "saved");
    EXPECT_EQ(Arrangement(again), Arrangement(played));
}

INSTANTIATE_TEST_SUITE_P(
    Saves, DamagedSave,
    ::testing::Values(Spoilt{"CutShort", [](const std::string& s) { return s.substr(0, s.size() / 2); }},
                      Spoilt{"NotASave", [](const std::string&) { return std::string("\x01\x02 not a room"); }},
                      Spoilt{"FromANewerGame",
                             [](const std::string& s) {
                                 Json doc = Json::parse(s);
                                 doc["version"] = 99;
                                 return doc.dump();
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- A room changed by an update.

/// The children of the object at `path` ("Room/Floor") in a scene file's objects, or null.
Json* ChildrenAt(Json& objects, const std::string& path) {
    const size_t slash = path.find('/');
    const std::string head = path.substr(0, slash);
    for (Json& o : objects) {
        if (At(o, "name") != head) continue;
        if (slash == std::string::npos) return o.contains("children") ? &o["children"] : nullptr;
        return o.contains("children") ? ChildrenAt(o["children"], path.substr(slash + 1)) : nullptr;
    }
    return nullptr;
}

// The living room arranged and kept by this game; then an update's living room, which has lost the
// ball and gained a plum, opens on that save: the rest is put back, the plum stands where its scene
// puts it, and one warning names the ball.
TEST(SavedRoomUpdated, PutsBackTheRestLeavesTheNewThingAtItsStartAndWarnsOnce) {
    Player p;
    Finger f{Screen{}};
    const RoomRun made = p.Play("LivingRoom", ArrangeLivingRoom(f), FramesFor(f.Time()), true);

    const fs::path real = PLAYHOUSE_ASSET_DIR, assets = p.Dir() / "assets";
    fs::create_directories(assets / "scenes");
    for (const char* d : {"art", "sound"}) playhouse_test::MirrorAsset(real / d, assets / d);
    for (const auto& e : fs::directory_iterator(real / "scenes"))
        if (e.path().filename() != "LivingRoom.json")
            playhouse_test::MirrorAsset(e.path(), assets / "scenes" / e.path().filename());
    Json scene = Json::parse(playhouse_test::ReadFile((real / "scenes" / "LivingRoom.json").string()));
    Json* floor = ChildrenAt(scene["objects"], "Room/Floor");
    ASSERT_NE(floor, nullptr);
    Json plum;
    for (auto it = floor->begin(); it != floor->end();) {
        if (At(*it, "name") == "Pear") plum = *it;
        it = At(*it, "name") == "Ball" ? floor->erase(it) : it + 1;
    }
    ASSERT_TRUE(plum.is_object());
    plum["name"] = "Plum";
    plum["position"] = {10.5, -4.3, 0};
    floor->push_back(plum);
    std::ofstream(assets / "scenes" / "LivingRoom.json") << scene.dump(2);
    const std::string env = "PLAYHOUSE_ASSETS='" + assets.string() + "'";

    Player nobody;
    const RoomRun updatedFresh = nobody.Play("LivingRoom", "", FramesFor(kStart, 0.5), true, "", env);
    const RoomRun updated = p.Play("LivingRoom", "", FramesFor(kStart, 0.5), false, "", env);
    EXPECT_EQ(updated.dump["Saves"]["found"], "saved");
    for (const Json& name : updated.dump["Saves"]["missing"])
        EXPECT_EQ(name.get<std::string>().rfind("Room/Floor/Ball", 0), 0u) << name;
    EXPECT_FALSE(updated.dump["Saves"]["missing"].empty());
    const Strings complaints = Complaints(updated);
    ASSERT_EQ(complaints.size(), 1u) << ::testing::PrintToString(complaints);
    EXPECT_NE(complaints[0].find("Room/Floor/Ball"), std::string::npos) << complaints[0];

    // Everything else as the child left it; the plum as the update's scene lays it out.
    auto without = [](Strings lines, const std::string& name) {
        std::erase_if(lines, [&](const std::string& l) { return l.find("/" + name + " ") != std::string::npos; });
        return lines;
    };
    EXPECT_EQ(without(Arrangement(updated), "Plum"), without(Arrangement(made), "Ball"))
        << Difference(without(Arrangement(made), "Ball"), without(Arrangement(updated), "Plum"));
    EXPECT_EQ(updated.Object("Plum"), updatedFresh.Object("Plum"));
}

// ---- Killed at any moment.

/// Starts play headless at 640 x 360 with these switches, its output thrown away; returns its pid.
pid_t SpawnPlay(std::vector<std::string> args) {
    args.insert(args.begin(), {"--size", "640x360"});
    return playhouse_test::SpawnQuietPlay(std::move(args));
}

// A save read back as the test sees it: every thing's and lying garment's parent and place by its
// name in the save.
std::map<std::string, std::string> PlacesIn(const std::string& text, const std::string& scene, std::string& fault) {
    std::map<std::string, std::string> out;
    const Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        fault = "not JSON";
        return out;
    }
    if (At(doc, "format") != "playhouse-room" || At(doc, "version") != 1 || At(doc, "scene") != scene ||
        !At(doc, "things").is_array()) {
        fault = "not a saved " + scene;
        return out;
    }
    for (const Json& t : doc["things"]) {
        if (At(t, "kind") != "Interactable" && At(t, "kind") != "ClothAttacherObjects") continue;
        const Json& s = At(t, "state");
        out[At(t, "path").get<std::string>()] = Rounded(Json{At(s, "parent"), At(s, "position")}).dump();
    }
    return out;
}

/// A room arranged once and kept, then visited again from that save for a few drops, each of a
/// different thing (named by its path in the save, in the order they are dropped).
struct KilledRoom {
    const char* scene;
    std::string (*arrange)(Finger& f);
    std::string (*drops)(Finger& f);
    std::vector<std::string> dropped;
};

std::string LivingRoomDrops(Finger& f) {
    f.Drag(-0.9f, -3.4f, 7.3f, 0.0f).Wait(0.6);  // the ball into the toy box
    f.Drag(1.3f, -3.4f, -6.5f, -3.0f).Wait(0.6);  // the blocks onto the floor by the sofa
    f.Drag(3.9f, -1.8f, -1.5f, -3.2f).Wait(0.6);  // the car onto the floor in front
    f.Drag(0.25f, 0.4f, 4.95f, 0.4f).Wait(0.6);   // the red cup onto the right plate
    return f.Text();
}
std::string BedroomDrops(Finger& f) {
    f.Drag(-2.7f, -0.1f, -5.0f, -3.4f).Wait(0.6);  // the toothbrush off the night stand onto the floor
    f.Drag(-1.3f, -3.0f, 5.5f, -3.4f).Wait(0.6);   // the boots across the floor
    return f.Text();
}
std::string KitchenDrops(Finger& f) {
    float cam = 0;
    PanKitchen(f, cam, 3.0f);                     // the fridge, left open, and the table
    f.Drag(-0.6f, -1.7f, 2.5f, -3.2f).Wait(0.6);  // the cheese out of the fridge onto the floor
    f.Drag(1.0f, -1.8f, -2.0f, -3.2f).Wait(0.6);  // the eggs too
    f.Drag(5.8f, -0.5f, 4.0f, -3.2f).Wait(0.6);   // the red cup off the table
    return f.Text();
}

// Each room arranged once (as its leave-and-return run arranges it) and kept; then, from that save, a
// second visit of a few more drops. play is killed with SIGKILL at a random moment of that visit, 100
// times, eight at a time, the rooms taken in turn. After each kill the room's save reads as ours and
// holds the first arrangement with the first k of the visit's drops for some k: at most the drop
// under way is lost, never the room, and no damaged file is left behind.
TEST(SavedRoomKilled, AHundredKillsAtRandomMomentsLoseAtMostTheDropUnderWay) {
    using Clock = std::chrono::steady_clock;
    const std::vector<KilledRoom> rooms = {
        {"LivingRoom", ArrangeLivingRoom, LivingRoomDrops,
         {"Room/Floor/Ball", "Room/Floor/Blocks", "Room/Floor/Car", "Room/Table/PlateL/Spot1/CupRed"}},
        {"Bedroom", ArrangeBedroom, BedroomDrops, {"Room/NightStand/Top/Point/Toothbrush", "Room/Floor/ShoesBoots"}},
        {"Kitchen", ArrangeKitchen, KitchenDrops,
         {"Kitchen/Fridge/BottomShelf/P0/Cheese", "Kitchen/Fridge/BottomShelf/P1/Eggs", "Kitchen/Table/Top/P1/CupRed"}},
    };
    // Small frames: the kills are what is measured here, not the drawing.
    const std::string small = "--size 640x360";

    struct Visit {
        std::string first;  // the save the visit starts from
        std::map<std::string, std::string> before, after;
        fs::path input;
        int frames = 0;
        long wall = 0;  // microseconds the whole visit took
    };
    Player arranged;
    std::vector<Visit> visits(rooms.size());
    for (size_t i = 0; i < rooms.size(); ++i) {
        const KilledRoom& room = rooms[i];
        Visit& v = visits[i];
        SCOPED_TRACE(room.scene);
        Finger a{Screen{}};
        const std::string arrange = room.arrange(a);
        Finger b{Screen{}};
        const std::string drops = room.drops(b);
        v.frames = FramesFor(b.Time(), 0.8);
        arranged.Play(room.scene, arrange, FramesFor(a.Time()), true, small);
        v.first = playhouse_test::ReadFile(arranged.Save(room.scene));
        std::string fault;
        v.before = PlacesIn(v.first, room.scene, fault);
        ASSERT_EQ(fault, "");
        // The visit played to its end: every drop landed somewhere new.
        v.input = arranged.Dir() / (std::string(room.scene) + ".txt");
        std::ofstream(v.input) << drops;
        const Clock::time_point t0 = Clock::now();
        const RoomRun whole = arranged.Play(room.scene, drops, v.frames, false, small);
        v.wall = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0).count();
        EXPECT_EQ(Complaints(whole), Strings{});
        v.after = PlacesIn(playhouse_test::ReadFile(arranged.Save(room.scene)), room.scene, fault);
        ASSERT_EQ(fault, "");
        for (const std::string& thing : room.dropped)
            ASSERT_NE(v.before.at(thing), v.after.at(thing)) << thing << " did not move";
    }

    struct Run {
        size_t room;
        fs::path dir;
        pid_t pid;
        Clock::time_point killAt;
        // Killed a moment after its first drop was kept, whenever that comes: on a slow or busy machine
        // eight runs at once take several times as long as the one that was timed, and kills drawn from
        // that time alone could all come before any drop.
        bool afterADrop = false;
        bool armed = false;
        Clock::time_point giveUpAt;
    };
    // Eight at a time run slower than one alone: the kills spread over a little more than its time, and
    // over more where eight runs outnumber the cores this test may use.
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    const int cores = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? std::max(1, CPU_COUNT(&cpus)) : 8;
    const long crowd = std::max(2, 8 / cores) / 2;
    std::mt19937 rng(2027);
    std::vector<Run> live;
    int started = 0;
    std::vector<std::array<int, 5>> landed(rooms.size());  // kills by the number of drops kept
    auto check = [&](const Run& r) {
        const KilledRoom& room = rooms[r.room];
        const Visit& v = visits[r.room];
        SCOPED_TRACE(std::string(room.scene) + " " + r.dir.string());
        for (const auto& e : fs::directory_iterator(r.dir))
            EXPECT_EQ(e.path().filename().string().find(".damaged"), std::string::npos) << e.path();
        const fs::path save = r.dir / ("prefs." + std::string(room.scene) + ".save");
        ASSERT_TRUE(fs::exists(save)) << "the room was lost";
        std::string why;
        const auto now = PlacesIn(playhouse_test::ReadFile(save.string()), room.scene, why);
        ASSERT_EQ(why, "");
        auto placeOf = [](const std::map<std::string, std::string>& m, const std::string& thing) {
            auto it = m.find(thing);
            return it == m.end() ? std::string("(not in the save)") : it->second;
        };
        // The drops kept: a prefix of the visit's; everything else as the first visit left it.
        const size_t drops = room.dropped.size();
        size_t kept = 0;
        while (kept < drops && placeOf(now, room.dropped[kept]) == placeOf(v.after, room.dropped[kept])) ++kept;
        ++landed[r.room][kept];
        EXPECT_EQ(now.size(), v.before.size());
        for (const auto& [thing, place] : v.before) {
            const auto keptEnd = room.dropped.begin() + static_cast<long>(kept);
            const bool droppedHere = std::find(room.dropped.begin(), keptEnd, thing) != keptEnd;
            EXPECT_EQ(placeOf(now, thing), droppedHere ? placeOf(v.after, thing) : place)
                << thing << " with " << kept << " drops kept";
        }
        fs::remove_all(r.dir);
    };
    auto start = [&] {
        Run r;
        r.room = static_cast<size_t>(started) % rooms.size();
        const std::string scene = rooms[r.room].scene;
        const Visit& v = visits[r.room];
        r.dir = arranged.Dir() / ("kill" + std::to_string(started++));
        fs::create_directories(r.dir);
        fs::copy_file(arranged.Dir() / "prefs.txt", r.dir / "prefs.txt");
        std::ofstream(r.dir / ("prefs." + scene + ".save")) << v.first;
        r.pid = SpawnPlay({"--scene", scene, "--frames", std::to_string(v.frames), "--input", v.input.string(),
                           "--prefs", (r.dir / "prefs.txt").string()});
        std::uniform_int_distribution<long> when(v.wall / 8, 3 * v.wall * crowd / 2);
        r.killAt = Clock::now() + std::chrono::microseconds(when(rng));
        // The last two runs of each room wait for a kept drop (see Run).
        r.afterADrop = started > 100 - 2 * static_cast<int>(rooms.size());
        if (r.afterADrop) {
            r.killAt = Clock::now();
            r.giveUpAt = Clock::now() + std::chrono::seconds(120);
        }
        live.push_back(r);
    };
    // A run waiting for its first kept drop looks at its save every 20 ms and, once the drop is there,
    // is killed within the next 100 ms, while later drops may still be under way.
    auto watch = [&](Run& r) {
        if (!r.afterADrop || r.armed) return;
        const Clock::time_point now = Clock::now();
        const KilledRoom& room = rooms[r.room];
        std::string why;
        const auto places = PlacesIn(
            playhouse_test::ReadFile((r.dir / ("prefs." + std::string(room.scene) + ".save")).string()),
            room.scene, why);
        const auto it = places.find(room.dropped[0]);
        const bool dropKept = why.empty() && it != places.end() && it->second == visits[r.room].after.at(room.dropped[0]);
        if (dropKept || now >= r.giveUpAt) {
            r.armed = true;
            std::uniform_int_distribution<long> soon(0, 100000);
            r.killAt = now + std::chrono::microseconds(soon(rng));
        } else {
            r.killAt = now + std::chrono::milliseconds(20);
        }
    };
    while (started < 100 || !live.empty()) {
        while (started < 100 && live.size() < 8) start();
        for (Run& r : live) watch(r);
        auto next = std::min_element(live.begin(), live.end(),
                                     [](const Run& x, const Run& y) { return x.killAt < y.killAt; });
        std::this_thread::sleep_until(next->killAt);
        if (next->afterADrop && !next->armed) continue;  // time to look at its save again
        kill(next->pid, SIGKILL);
        waitpid(next->pid, nullptr, 0);
        const Run r = *next;
        live.erase(next);
        check(r);
    }
    // The kills met each visit at different moments: some before any drop was kept, some after.
    int none = 0;
    for (size_t i = 0; i < rooms.size(); ++i) {
        const std::array<int, 5>& n = landed[i];
        none += n[0];
        EXPECT_LT(n[0], n[0] + n[1] + n[2] + n[3] + n[4]) << rooms[i].scene << ": no kill came after a drop";
        std::printf("%s, drops kept after a kill: none %d, one %d, two %d, three %d, four %d\n", rooms[i].scene,
                    n[0], n[1], n[2], n[3], n[4]);
    }
    EXPECT_GT(none, 0);
}

// ---- Sent to the background.

// The child lets the boat go over the bathroom floor and the phone's home button is pressed while it
// is still on its way down. The phone ends the app while it is away (kill -9): started again, the boat
// lies on the floor. What kept it is the save the app makes as it goes away: brought back instead of
// ended, the same run shows the boat's landing sound played while the app was away (after every sound
// was paused, before they resumed), so no frame had landed it before, and that save the only one the
// run wrote. The same finger may also go on to the duck as the boat falls: the duck is lifted the
// moment the boat has landed and is still held when the app goes away, and killed then the boat lies
// on the floor and the duck in the bath where it last stood, whatever the duck's carrying shifted.
TEST(SavedRoomBackground, ARoomTheAppLeftForTheBackgroundIsKeptWhenThePhoneEndsIt) {
    using Clock = std::chrono::steady_clock;
    Finger f{Screen{}};
    f.Drag(-1.0f, -0.3f, -1.0f, -3.0f).Wait(0.2);  // the boat out of the bath, let go above the floor
    const double fallingAt = f.Time();             // still falling: a fall takes half a second
    const std::string letGo = f.Text();
    f.Wait(0.05).Down(-3.8f, 0.0f).Wait(0.8);  // the duck, lifted as the boat lands
    f.Slide(-3.8f, 0.0f, -3.0f, 1.5f, 4);      // and carried up
    const double holdingAt = f.Time();
    auto away = [](double t, const char* what = "background") {
        char line[64];
        std::snprintf(line, sizeof line, "%.4f %s\n", t, what);
        return std::string(line);
    };

    // The parent the player's save gives a thing; empty without a readable save naming it.
    auto savedParent = [](const Player& p, const std::string& thing) {
        std::string why;
        const auto places = PlacesIn(playhouse_test::ReadFile(p.Save("Bathroom")), "Bathroom", why);
        const auto it = places.find(thing);
        const Json place = why.empty() && it != places.end() ? Json::parse(it->second) : Json();
        return place.is_array() && place[0].is_string() ? place[0].get<std::string>() : std::string();
    };
    auto boatOnTheFloor = [&](const Player& p) { return savedParent(p, "Room/Bath/Water/Boat") == "Room/Floor"; };
    // Runs the script on the player's files until the boat is kept and as long again (a second at
    // least), or a minute, then kills play; says whether play was still running then. A run that did
    // not stay away would have played its last frame a second after the script's end.
    auto runAndKill = [&](const Player& p, const std::string& script, double end) {
        const fs::path input = p.Dir() / "away.txt";
        std::ofstream(input) << script;
        const pid_t pid = SpawnPlay({"--scene", "Bathroom", "--frames", std::to_string(FramesFor(end, 1.0)), "--input",
                                     input.string(), "--prefs", p.Prefs(), "--fresh"});
        const Clock::time_point t0 = Clock::now();
        Clock::time_point keptAt{};
        while (Clock::now() - t0 < std::chrono::seconds(60)) {
            if (keptAt == Clock::time_point{} && boatOnTheFloor(p)) keptAt = Clock::now();
            if (keptAt != Clock::time_point{} &&
                Clock::now() - keptAt >= std::max<Clock::duration>(keptAt - t0, std::chrono::seconds(1)))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        const bool running = waitpid(pid, nullptr, WNOHANG) == 0;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return running;
    };

    Player falling;
    EXPECT_TRUE(runAndKill(falling, letGo + away(fallingAt), fallingAt)) << "play did not stay in the background";
    EXPECT_TRUE(boatOnTheFloor(falling)) << "the boat was not kept as the app went away";

    Player holding;
    EXPECT_TRUE(runAndKill(holding, f.Text() + away(holdingAt), holdingAt)) << "play did not stay in the background";
    EXPECT_TRUE(boatOnTheFloor(holding)) << "the boat's landing was lost to the duck held";
    EXPECT_EQ(savedParent(holding, "Room/Bath/Water/Duck"), "Room/Bath/Water") << "the duck as it last stood";

    // The same finger with the app brought back: the duck is in it, so it was held as the app went away.
    Player holdingBack;
    const RoomRun held = holdingBack.Play("Bathroom", f.Text() + away(holdingAt) + away(holdingAt + 0.3, "foreground"),
                                          FramesFor(holdingAt + 0.3, 0.2), true);
    EXPECT_EQ(held.Parent("Duck"), "(none)");
    EXPECT_EQ(held.Parent("Boat"), "Room/Floor");

    // Brought back: the one save of the run, and the boat landing only once the app was away.
    Player back;
    const RoomRun returned = back.Play("Bathroom", letGo + away(fallingAt) + away(fallingAt + 0.5, "foreground"),
                                       FramesFor(fallingAt + 0.5, 0.3), true);
    EXPECT_EQ(returned.dump["Saves"]["written"], 1);
    EXPECT_EQ(returned.Parent("Boat"), "Room/Floor");
    Strings whileAway;
    bool isAway = false;
    for (const Json& e : returned.dump["Audio"]["events"]) {
        const std::string& event = e.get_ref<const std::string&>();
        if (event == "pause all" || event == "resume all")
            isAway = event == "pause all";
        else if (isAway)
            whileAway.push_back(event);
    }
    EXPECT_EQ(whileAway, Strings{"play place_chime.wav 0.5"}) << "the boat lands as the app goes away";

    for (const Player* p : {&falling, &holding}) {
        const RoomRun kept = p->Play("Bathroom", "", FramesFor(kStart, 0.5), false);
        EXPECT_EQ(kept.dump["Saves"]["found"], "saved");
        EXPECT_EQ(Complaints(kept), Strings{});
        EXPECT_EQ(kept.Parent("Boat"), "Room/Floor");
        EXPECT_EQ(kept.Parent("Duck"), "Room/Bath/Water");
    }
}

}  // namespace
