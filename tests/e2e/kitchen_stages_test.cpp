// End-to-end: the kitchen's cabinet glass and dish washing played by the built `play` binary through
// a replayed finger, from the tap on the broken cabinet or the dirty dishes to the mended cabinet and
// the clean pile, read back from --dump half-way and at the end; the kitchen answers afterwards.
#include <gtest/gtest.h>

#include "stage_run.hpp"

namespace game::e2e {
namespace {

// The tap button over the close-up's tap, in fractions of the screen from its top-left corner.
constexpr float kTap[2] = {0.507f, 0.468f};
// Where the washed dish lies in the sink, and where the sponge waits.
constexpr float kSink[2] = {-0.61f, -2.2f};
constexpr float kSponge[2] = {4.0f, -2.0f};

// Rubs the sponge from where it waits twice over each suds spot of the dish in the sink, lifting
// off the spot between two rubs.
void Scrub(StageFinger& f, const std::vector<std::pair<float, float>>& spots) {
    std::vector<std::pair<float, float>> pts{{kSponge[0], kSponge[1]}};
    for (const auto& [dx, dy] : spots)
        for (int k = 0; k < 2; ++k) {
            pts.push_back({kSink[0] + dx, kSink[1] + dy});
            pts.push_back({kSink[0] + dx, kSink[1] + dy + 1.8f});
        }
    pts.push_back({kSink[0], kSink[1]});
    f.Path(pts, 0.08).Wait(1.2);
}

StageFinger Dishes(int dishes = 3) {
    const std::vector<std::vector<std::pair<float, float>>> spots{
        {{-0.6f, 0.12f}, {0.5f, 0.3f}, {0.1f, -0.4f}},
        {{-0.45f, -0.2f}, {0.55f, 0.2f}},
        {{-0.6f, 0.25f}, {0.45f, 0.35f}, {0.05f, -0.4f}}};
    StageFinger f;
    f.Tap(-5.1f, -0.1f).Wait(0.5);  // the dirty dishes by the sink
    for (int k = 0; k < dishes; ++k) {
        f.Drag(4.2f, 0.6f - 0.15f * static_cast<float>(k), -0.6f, -2.0f).Wait(0.8);  // top of the pile
        Scrub(f, spots[static_cast<size_t>(k)]);
        f.TapScreen(kTap[0], kTap[1]).Wait(5.3);  // rinsed, it slides away; the next is ready
    }
    return f;
}

// The red cup from the table to the floor: the room takes a drag again.
void CupToTheFloor(StageFinger& f) {
    f.Drag(5.8f, -0.5f, 5.8f, -3.6f).Wait(0.8);
}

TEST(KitchenStages, TheCabinetGetsItsNewGlass) {
    const RoomRun mid = PlayStage("Kitchen", KitchenCabinet(), 3.4);
    EXPECT_TRUE(ForMiniGame(mid));
    EXPECT_EQ(Running(mid), "minigames4/1");
    EXPECT_FALSE(Active(mid, "MiniGameRoom/WallCabinet/Broken"));
    EXPECT_TRUE(Active(mid, "StageCanvas/Blocker")) << "the room keeps its hands off while the stage runs";

    StageFinger after = KitchenCabinet();
    CupToTheFloor(after);
    const RoomRun end = PlayStage("Kitchen", after, after.Time() + 0.2);
    EXPECT_FALSE(ForMiniGame(end));
    EXPECT_EQ(Running(end), "");
    for (const char* shown :
         {"WallCabinet/Inside", "WallCabinet/Glass", "WallCabinet/Knob", "MiniGameRoom/CabinetSparkles"})
        EXPECT_TRUE(Active(end, shown)) << shown;
    EXPECT_FALSE(Active(end, "WallCabinet/Broken")) << "the broken glass is gone for good";
    EXPECT_TRUE(Controller(end, "minigames4")["done"][0].get<bool>());
    EXPECT_TRUE(OneHintAtATime(end));
    EXPECT_EQ(HintsShown(end), (std::vector<std::string>{"HandPane", "BinArrow", "HandNewPane"}));
    EXPECT_NEAR(end.Y("CupRed"), -4.3f, 0.05f) << "the kitchen answers a drag again";
}

TEST(KitchenStages, ThreeDishesAreWashedOneAfterAnother) {
    const RoomRun mid = PlayStage("Kitchen", Dishes(1), Dishes(1).Time());
    EXPECT_TRUE(ForMiniGame(mid));
    EXPECT_EQ(Running(mid), "minigames4/2");
    EXPECT_EQ(Controller(mid, "minigames4")["counters"]["current"], 1) << "the first dish is washed";
    EXPECT_FALSE(Active(mid, "Dishes/Dish0/Dirt")) << "its suds are rinsed off";
    EXPECT_FALSE(Active(mid, "MiniGameRoom/DirtyDishes"));

    StageFinger after = Dishes();
    CupToTheFloor(after);
    const RoomRun end = PlayStage("Kitchen", after, after.Time() + 0.2);
    EXPECT_FALSE(ForMiniGame(end));
    EXPECT_EQ(Running(end), "");
    EXPECT_EQ(Controller(end, "minigames4")["counters"]["current"], 3);
    EXPECT_TRUE(Controller(end, "minigames4")["done"][1].get<bool>());
    EXPECT_TRUE(Active(end, "MiniGameRoom/CleanDishes")) << "the clean pile stays on the worktop";
    EXPECT_FALSE(Active(end, "MiniGameRoom/DirtyDishes"));
    EXPECT_TRUE(LogHas(end, "complete"));
    EXPECT_TRUE(OneHintAtATime(end));
    const std::vector<std::string> perDish{"HandDish", "HandSponge", "HandTap"};
    std::vector<std::string> expected;
    for (int k = 0; k < 3; ++k) expected.insert(expected.end(), perDish.begin(), perDish.end());
    EXPECT_EQ(HintsShown(end), expected);
    EXPECT_NEAR(end.Y("CupRed"), -4.3f, 0.05f) << "the kitchen answers a drag again";
}

}  // namespace
}  // namespace game::e2e
