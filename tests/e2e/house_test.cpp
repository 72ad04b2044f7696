// End-to-end: the rooms of the game's build list, each started by the built `play` binary (see
// room_run.hpp) at the screen shapes of tablets and phones: in every room the buttons stand whole on
// the screen and apart. (The selection's cards are selection_test.cpp's, the doors doors_test.cpp's.)
//
// The rooms are read from assets/scenes/build.json, so a room added there is checked here too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "room_run.hpp"

namespace {

/// The play rooms of the build list: everything after the menu, the loading screen and the selection.
std::vector<std::string> BuildListRooms() {
    const Json list =
        Json::parse(playhouse_test::ReadFile(PLAYHOUSE_ASSET_DIR "/scenes/build.json"), nullptr, false);
    std::vector<std::string> rooms;
    if (list.is_discarded() || !list.contains("scenes")) return rooms;
    for (size_t i = 3; i < list["scenes"].size(); ++i) rooms.push_back(list["scenes"][i].get<std::string>());
    return rooms;
}

// A family that has been here before.
const std::string kReturning =
    "playhouse-prefs 1 keys=6\nConsentSet=1\nIsFirstTime=1\nMusic=1\nPolicyOff=100\nVolume=1\nvibration=1\n";

struct Rect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // screen pixels from the bottom-left
    bool Meets(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool Within(const Json& screen) const {
        return x0 >= -0.5f && y0 >= -0.5f && x1 <= screen[0].get<float>() + 0.5f &&
               y1 <= screen[1].get<float>() + 0.5f;
    }
};
Rect RectOf(const Json& o) {
    const Json& q = o["screenRect"];
    const float x = q[0].get<float>(), y = q[1].get<float>();
    return {x, y, x + q[2].get<float>(), y + q[3].get<float>()};
}
/// The active buttons of a run, by path, with where they are on the screen.
std::vector<std::pair<std::string, Rect>> Buttons(const RoomRun& r) {
    std::vector<std::pair<std::string, Rect>> out;
    for (const Json& o : r.dump["objects"]) {
        bool button = false;
        for (const Json& k : o["components"]) button = button || k == "UiButton";
        if (button && o["activeInHierarchy"].get<bool>() && o["screenRect"].is_array())
            out.emplace_back(o["path"], RectOf(o));
    }
    return out;
}

// ---------------------------------------------------------------------------------------------------
// At 4:3, 16:10 and 20:9 (with a notch), every button a room shows is whole on the screen and clear of
// every other.

struct ShapeCase {
    const char* name;
    Screen screen;
    std::string safeArea;
};
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class HouseShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(HouseShapes, EveryRoomsButtonsAreWholeAndApart) {
    const ShapeCase& c = GetParam();
    const std::string extra = c.safeArea.empty() ? "" : "--safe-area " + c.safeArea;
    for (const std::string& room : BuildListRooms()) {
        const RoomRun r = PlayScene(room, "", FramesFor(kStart + 0.5, 0.0), c.screen, kReturning, extra);
        const std::vector<std::pair<std::string, Rect>> buttons = Buttons(r);
        EXPECT_FALSE(buttons.empty()) << room << " shows no button (not even the settings)";
        for (size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_TRUE(buttons[i].second.Within(r.dump["screen"])) << room << ": " << buttons[i].first;
            for (size_t j = i + 1; j < buttons.size(); ++j)
                EXPECT_FALSE(buttons[i].second.Meets(buttons[j].second))
                    << room << ": " << buttons[i].first << " meets " << buttons[j].first;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, HouseShapes,
                         ::testing::Values(ShapeCase{"Tablet4x3", {1024, 768}, ""},
                                           ShapeCase{"Wide16x10", {1440, 900}, ""},
                                           ShapeCase{"Phone20x9WithANotch", {1600, 720}, "60,0,60,0"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
