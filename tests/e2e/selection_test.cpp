// End-to-end: the level selection shows a card for every room of the build list in the list's order,
// read as a page is (rows from the top, each from left to right), and a tap on a card loads its room,
// where the banner the selection showed is put away.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "room_run.hpp"

namespace {

// The build list starts with the menu, the loading screen and the selection; the rooms follow.
constexpr int kFirstRoom = 3;

std::vector<std::string> Rooms() {
    const Json list = Json::parse(playhouse_test::ReadFile(PLAYHOUSE_ASSET_DIR "/scenes/build.json"), nullptr, false);
    std::vector<std::string> rooms;
    if (list.is_discarded()) return rooms;
    const Json& scenes = list["scenes"];
    for (size_t i = kFirstRoom; i < scenes.size(); ++i) rooms.push_back(scenes[i].get<std::string>());
    return rooms;
}

/// The cards' rectangles on the screen in reading order: the top row first, each row left to right.
/// (Rectangles are measured from the screen's bottom-left corner.)
std::vector<Json> CardsInReadingOrder(const RoomRun& r) {
    std::vector<Json> cards;
    for (const Json& o : r.dump["objects"]) {
        if (o["parent"] != "SelectionCanvas/Cards" || !o["screenRect"].is_array()) continue;
        cards.push_back(o["screenRect"]);
    }
    std::sort(cards.begin(), cards.end(), [](const Json& a, const Json& b) {
        const float ta = a[1].get<float>() + a[3].get<float>(), tb = b[1].get<float>() + b[3].get<float>();
        if (ta != tb) return ta > tb;
        return a[0].get<float>() < b[0].get<float>();
    });
    return cards;
}

RoomRun Selection(const std::string& script, int frames) {
    return PlayScene("LevelSelection", script, frames);
}

TEST(LevelSelection, ShowsACardForEveryRoomWholeAndApart) {
    const RoomRun r = Selection("", 30);
    const std::vector<Json> cards = CardsInReadingOrder(r);
    ASSERT_EQ(cards.size(), Rooms().size());
    const Screen screen;
    for (size_t i = 0; i < cards.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(cards[i][0].get<float>(), 0.0f);
        EXPECT_GE(cards[i][1].get<float>(), 0.0f);
        EXPECT_LE(cards[i][0].get<float>() + cards[i][2].get<float>(), static_cast<float>(screen.width));
        EXPECT_LE(cards[i][1].get<float>() + cards[i][3].get<float>(), static_cast<float>(screen.height));
        for (size_t j = 0; j < i; ++j) {
            const bool apartX = cards[j][0].get<float>() + cards[j][2].get<float>() <= cards[i][0].get<float>() ||
                                cards[i][0].get<float>() + cards[i][2].get<float>() <= cards[j][0].get<float>();
            const bool apartY = cards[j][1].get<float>() + cards[j][3].get<float>() <= cards[i][1].get<float>() ||
                                cards[i][1].get<float>() + cards[i][3].get<float>() <= cards[j][1].get<float>();
            EXPECT_TRUE(apartX || apartY) << "card " << i << " overlaps card " << j;
        }
    }
}

class CardOfRoom : public ::testing::TestWithParam<int> {};

// The first-run road from the menu: the privacy step declined at 0.5 s, play at 3 s, the selection (with
// its banner) from about 7.9 s, the card at 9 s, the room from about 14.3 s.
TEST_P(CardOfRoom, LeadsFromTheMenuToTheRoomAtItsPlaceInTheBuildListWithoutTheBanner) {
    const std::vector<std::string> rooms = Rooms();
    const int k = GetParam();
    const std::vector<Json> cards = CardsInReadingOrder(Selection("", 30));
    ASSERT_GT(cards.size(), static_cast<size_t>(k));
    const Json& rect = cards[k];
    const Screen screen;
    const float x = (rect[0].get<float>() + rect[2].get<float>() * 0.5f) / static_cast<float>(screen.width);
    // The rectangle is measured from the bottom edge, the finger from the top.
    const float y =
        1.0f - (rect[1].get<float>() + rect[3].get<float>() * 0.5f) / static_cast<float>(screen.height);
    Finger f{screen};
    f.Wait(0.5 - kStart).TapAt(0.6172f, 0.7083f);   // no thanks
    f.Wait(3.0 - f.Time()).TapAt(0.5f, 0.7083f);    // play
    f.Wait(9.0 - f.Time()).TapAt(x, y).Wait(6.0);  // the card
    const RoomRun r = PlayScene("MainMenu", f.Text(), FramesFor(f.Time(), 0.5));
    EXPECT_EQ(r.dump["scene"]["name"], rooms[k]);
    EXPECT_EQ(r.dump["Shell"]["ads"]["bannerVisible"], false) << "the selection's banner is put away in a room";
}

INSTANTIATE_TEST_SUITE_P(Cards, CardOfRoom, ::testing::Range(0, static_cast<int>(Rooms().size())));

}  // namespace
