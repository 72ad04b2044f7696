// End-to-end: every room has a door to the next room of the build list, the last one back to the
// living room, so a child walks through the whole house without the menu. The chain is read from the
// scene files; walking through a door is played by the built `play` binary (see room_run.hpp).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "room_run.hpp"

namespace {

constexpr int kFirstRoom = 3;  // build indices below are the menu, the loading screen and the selection

Json ReadJson(const std::string& path) {
    return Json::parse(playhouse_test::ReadFile(path), nullptr, false);
}

// Every nextSceneName of a door anywhere in a scene file.
void Doors(const Json& j, std::vector<std::string>& out) {
    if (j.is_object()) {
        if (j.value("kind", "") == "DoorScripts") {
            const Json fields = j.value("fields", Json::object());
            out.push_back(fields.value("nextSceneName", std::string("(none)")));
        }
        for (const auto& [key, value] : j.items()) Doors(value, out);
    } else if (j.is_array()) {
        for (const Json& e : j) Doors(e, out);
    }
}

TEST(RoomDoors, EachRoomHasOneDoorToTheNextRoomAndTheLastLeadsBackToTheLivingRoom) {
    const Json build = ReadJson(ASSETS_DIR "/scenes/build.json");
    ASSERT_FALSE(build.is_discarded());
    const std::vector<std::string> scenes = build["scenes"];
    ASSERT_GT(scenes.size(), static_cast<size_t>(kFirstRoom + 1)) << "at least two rooms";
    ASSERT_EQ(scenes[kFirstRoom], "LivingRoom");
    for (size_t i = kFirstRoom; i < scenes.size(); ++i) {
        const Json scene = ReadJson(ASSETS_DIR "/scenes/" + scenes[i] + ".json");
        ASSERT_FALSE(scene.is_discarded()) << scenes[i];
        std::vector<std::string> doors;
        Doors(scene, doors);
        const std::string& next = i + 1 < scenes.size() ? scenes[i + 1] : scenes[kFirstRoom];
        EXPECT_EQ(doors, std::vector<std::string>{next}) << scenes[i] << "'s door";
    }
}

// A room's door, where a finger finds it once the camera has been swiped to the room's end, and the
// next button on the screen (fractions at 1280 x 720) on the door's side.
struct DoorCase {
    const char* room;
    float halfWidth;  // half the room's width in world units
    bool atLeftEnd;
    float door[2];
    float button[2];
    const char* next;
};
void PrintTo(const DoorCase& c, std::ostream* os) {
    *os << c.room;
}

class RoomDoor : public ::testing::TestWithParam<DoorCase> {};

TEST_P(RoomDoor, OpenedAndItsNextButtonPressedLeadsToTheNextRoom) {
    const DoorCase& c = GetParam();
    Finger f{Screen{}};
    const float end = c.halfWidth - f.HalfWidth();
    // Across the top of the wall, which nothing takes, to the room's end.
    f.Swipe(c.atLeftEnd ? 0.02f : 0.98f, 0.12f, c.atLeftEnd ? 0.98f : 0.02f, 0.12f).Wait(0.3);
    f.CameraAt(c.atLeftEnd ? -end : end);
    f.Tap(c.door[0], c.door[1]).Wait(0.4);
    f.TapAt(c.button[0], c.button[1]);
    const RoomRun r = PlayScene(c.room, f.Text(), FramesFor(f.Time(), 4.0));
    EXPECT_EQ(r.dump["scene"]["name"], c.next);
}

INSTANTIATE_TEST_SUITE_P(
    Rooms, RoomDoor,
    ::testing::Values(DoorCase{"LivingRoom", 18.0f, true, {-14.9f, 0.0f}, {0.0859f, 0.583f}, "Bedroom"},
                      DoorCase{"Bedroom", 16.0f, false, {14.2f, 0.0f}, {0.914f, 0.583f}, "Kitchen"},
                      DoorCase{"PartyRoom", 18.0f, true, {-16.7f, -0.6f}, {0.0859f, 0.583f}, "Garden"},
                      DoorCase{"Workshop", 16.0f, false, {14.3f, 0.0f}, {0.914f, 0.583f}, "Bathroom"},
                      DoorCase{"Bathroom", 16.0f, true, {-14.3f, 0.3f}, {0.0859f, 0.583f}, "LivingRoom"}),
    [](const ::testing::TestParamInfo<DoorCase>& i) { return std::string(i.param.room); });

}  // namespace
