// End-to-end: rooms that remember how the child left them. The built `play` binary arranges a room
// through real input; the arrangement read back from --dump (every thing's parent, place, size, order
// and whether it shows, the characters' clothes, hands and bar, the props' states) must be the same
// after leaving the room and coming back in one run, and after play is started again on the same
// preferences.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "room_run.hpp"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// Screen fractions at 1280 x 720: the settings button, the panel's restart button.
constexpr float kSettings[2] = {0.9305f, 0.2292f};
constexpr float kRestart[2] = {0.582f, 0.653f};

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
                 const std::string& extra = "") const {
        const std::string input = (dir_ / "input.txt").string();
        std::ofstream(input) << script;
        const playhouse_test::PlayResult run = playhouse_test::RunPlay(
            "--scene " + scene + " --frames " + std::to_string(frames) + " --input '" + input + "' --prefs '" +
                Prefs() + "'" + (fresh ? " --fresh " : " ") + extra,
            (dir_ / "run").string());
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

Strings Complaints(const RoomRun& r) {
    Strings out;
    std::istringstream lines(r.err);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("warning: ", 0) == 0 || line.rfind("error: ", 0) == 0) out.push_back(line);
    return out;
}

// Numbers to a thousandth, so the same place read twice compares equal.
Json Rounded(const Json& j) {
    if (j.is_number_float()) return std::round(j.get<double>() * 1000.0) / 1000.0 + 0.0;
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
/// (clothes, pose, hands, bar), the garments, the bar's points, the props' states, and the garden's
/// patches (stage, flower, growth) and can (its water).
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
                   k == "PlacingObjectData";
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

struct RoomCase {
    const char* scene;
    /// The arrangement, through real input, ending at rest.
    std::string (*arrange)(Finger& f);
    /// From the end of the arrangement: leaves the room and comes back to it, the room at rest at the end.
    std::string (*leaveAndReturn)(double t);
    /// What the child does before the arrangement is looked at where the room is not left (shuts
    /// the bar a room always opens with shut), from the end of the arrangement; may be null.
    std::string (*atRest)(double t);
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
// banana into the bowl. Out by the back key to the selection, in again by the room's card.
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
std::string LeaveLivingRoom(double t) {
    return BackToSelectionAndCard(t, "LivingRoom");
}

// The bedroom: Mum dressed in the dotted dress, the book in her left hand, Leo out of the bar onto
// the chair, the bar left open. Out and in again by the settings popup's restart button: the bar
// opens shut again, its characters at its closed size.
constexpr float kBarButton[2] = {89.0f / 1280, 165.0f / 720};
std::string ArrangeBedroom(Finger& f) {
    f.Drag(0.9f, -3.3f, -0.6f, -1.6f).Wait(1.0);           // the dotted dress onto Mum
    f.Drag(7.75f, -0.13f + 0.7f, 0.14f, -2.21f + 0.7f).Wait(0.8);  // the book into her left hand
    f.TapAt(kBarButton[0], kBarButton[1]).Wait(1.0);
    f.CameraHeight(-3.6f);
    f.Drag(-9.1f + 2.6f * 3, -8.1f + 1.2f, 2.6f, -0.7f + 1.2f).Wait(0.8);  // Leo onto the chair
    return f.Text();
}
std::string ShutTheBar(double t) {
    return TapAtTime(t, kBarButton[0], kBarButton[1]);
}
std::string LeaveBedroom(double t) {
    return TapAtTime(t, kSettings[0], kSettings[1]) + TapAtTime(t + 0.6, kRestart[0], kRestart[1]);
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
std::string LeaveKitchen(double t) {
    Finger f{Screen{}};
    f.Wait(t - f.Time());
    float cam = 3.0f;
    f.CameraAt(cam);
    PanKitchen(f, cam, 9.2f);
    f.Tap(15.6f, 0.0f).Wait(0.4);  // the door opens
    f.TapAt(0.914f, 0.583f);       // its next button: the next room 2 s later
    return f.Text() + BackToSelectionAndCard(f.Time() + 4.0, "Kitchen");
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
std::string LeaveGarden(double t) {
    return BackToSelectionAndCard(t, "Garden");
}

// How long after the last event a room is back and at rest: the selection, the loading screen and
// the room's entry curtain.
constexpr double kBackIn = 12.0;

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
    const Strings left = Arrangement(made);
    Player nobody;
    const Strings fresh = Arrangement(nobody.Play(c.scene, "", FramesFor(kStart, 0.5), true));
    ASSERT_NE(left, fresh) << "the arrangement changes nothing";
    ASSERT_TRUE(fs::exists(first.Save(c.scene))) << "the run's end keeps the room";

    // Left and entered again in the same run.
    Player second;
    const std::string out = c.leaveAndReturn(arranged);
    const double end = std::stod(out.substr(out.rfind('\n', out.size() - 2) + 1));
    const RoomRun back = second.Play(c.scene, arrange + out, FramesFor(end + kBackIn, 0.0), true);
    EXPECT_EQ(back.dump["scene"]["name"], c.scene);
    EXPECT_EQ(back.dump["Saves"]["found"], "saved");
    EXPECT_EQ(Complaints(back), Strings{});
    const Strings returned = Arrangement(back);
    EXPECT_EQ(returned, left) << Difference(left, returned);

    // play started again on the first player's files, nothing touched.
    const RoomRun again = first.Play(c.scene, "", FramesFor(kStart, 0.5), false);
    EXPECT_EQ(again.dump["Saves"]["found"], "saved");
    EXPECT_EQ(again.dump["Saves"]["missing"], Json::array());
    EXPECT_EQ(Complaints(again), Strings{});
    const Strings restarted = Arrangement(again);
    EXPECT_EQ(restarted, left) << Difference(left, restarted);

    // --fresh forgets it.
    const RoomRun forgotten = first.Play(c.scene, "", FramesFor(kStart, 0.5), true);
    EXPECT_EQ(forgotten.dump["Saves"]["found"], "nothing");
    EXPECT_EQ(Arrangement(forgotten), fresh);
}

INSTANTIATE_TEST_SUITE_P(Rooms, SavedRoom,
                         ::testing::Values(RoomCase{"LivingRoom", ArrangeLivingRoom, LeaveLivingRoom, nullptr},
                                           RoomCase{"Bedroom", ArrangeBedroom, LeaveBedroom, ShutTheBar},
                                           RoomCase{"Kitchen", ArrangeKitchen, LeaveKitchen, nullptr},
                                           RoomCase{"Garden", ArrangeGarden, LeaveGarden, nullptr}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
