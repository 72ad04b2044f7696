// The garden a child comes back to: its save, captured from one visit to the garden bed and put back
// into a fresh copy of it, brings every patch back at its stage with the flower it was sown with, grown
// as far as it was, and the can with its water; silently, without a pop, a sparkle or a sound. A save
// that says what no patch or can can be is refused whole.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/saves/room_arrangement.hpp"
#include "game/saves/room_keys.hpp"
#include "game/saves/saves_registration.hpp"
#include "garden_bed.hpp"
#include "runtime/core/statics.hpp"
#include "runtime/physics/box_collider.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"

namespace game::test {
namespace {

constexpr const char* kRoom = "Garden";

struct Visit {
    Visit() {
        keys.Build(bed.room.world);
        arrangement.Build(keys);
    }
    rt::Json Capture() { return arrangement.Capture(kRoom, keys); }
    RoomArrangement::Result Apply(const rt::Json& doc) { return arrangement.Apply(doc, kRoom, keys); }

    GardenBed bed;
    RoomKeys keys;
    RoomArrangement arrangement;
};

/// The areas of a patch a tool may land in now: dig, seed, after-dig.
std::string OpenAreas(const Patch& p) {
    std::string open;
    for (const PlacingObjectData* a : {p.dig, p.seed, p.afterDig})
        open += a->GetNode().GetComponent<rt::BoxCollider>()->Enabled() ? "1" : "0";
    return open;
}

const rt::Picture* FlowerPicture(const Patch& p) {
    return p.flower->GetComponent<rt::SpriteRenderer>()->picture.get();
}

rt::Json& StateOf(rt::Json& doc, const std::string& path, const std::string& kind) {
    for (rt::Json& t : doc["things"])
        if (t["path"] == path && t["kind"] == kind) return t["state"];
    ADD_FAILURE() << "no " << kind << " of " << path << " in the save";
    static rt::Json none;
    return none;
}

class GardenSavesTest : public GardenTest {
  protected:
    GardenSavesTest() { RegisterSavesComponents(); }
    /// Between two visits the class-wide statics go back as a scene change leaves them.
    static void NextVisit() { rt::StaticsRegistry::ResetAll(); }
};

TEST_F(GardenSavesTest, PatchesFlowersAndTheCanComeBackAsTheyWereLeftWithoutASound) {
    rt::Json doc;
    float growth = 0, water = 0;
    {
        Visit v;
        GardenBed& g = v.bed;
        g.PlantOn(g.a, g.bags[1]);
        g.CanUnderTap();
        g.TapTheTap();
        g.room.Seconds(7.5);  // full
        g.TapTheTap();
        g.HoldCanOver(g.a.Node().Position() + rt::Vec3{0, 0.5f, 0});
        g.room.Seconds(4.5);  // about half of it poured: the tulip is a bud
        g.room.Release();
        g.Rest();
        g.DropOn(g.shovel, g.b);
        g.Rest();
        ASSERT_EQ(g.a.Stage(), MudDigging::Stage::Ready);
        ASSERT_EQ(g.b.Stage(), MudDigging::Stage::Dug);
        ASSERT_EQ(g.a.steps->ShownStep(), 1);
        growth = g.a.Growth();
        water = g.water->WaterLevel();
        ASSERT_GT(water, 0.2f);
        ASSERT_LT(water, 0.8f);
        doc = v.Capture();
    }
    NextVisit();
    Visit v;
    GardenBed& g = v.bed;
    const int grows = g.room.Plays("grow.wav");
    const RoomArrangement::Result result = v.Apply(doc);
    ASSERT_TRUE(result.fault.empty()) << result.fault;
    g.room.Frames(3);

    EXPECT_EQ(g.a.Stage(), MudDigging::Stage::Ready);
    EXPECT_EQ(FlowerPicture(g.a), g.flowers[1].get()) << "the tulip";
    EXPECT_NEAR(g.a.Growth(), growth, 1e-4f);
    EXPECT_EQ(g.a.steps->ShownStep(), 1) << "a bud";
    EXPECT_TRUE(g.a.Shows(MudDigging::kCoveredLook));
    EXPECT_EQ(OpenAreas(g.a), "000") << "a covered patch takes no tool";
    EXPECT_EQ(g.b.Stage(), MudDigging::Stage::Dug);
    EXPECT_TRUE(g.b.Shows(MudDigging::kDugLook));
    EXPECT_EQ(OpenAreas(g.b), "010") << "a dug hole takes seeds";
    EXPECT_EQ(FlowerPicture(g.b), nullptr);
    EXPECT_NEAR(g.water->WaterLevel(), water, 1e-4f);
    EXPECT_EQ(g.room.Plays("grow.wav"), grows) << "the bud came back, it did not grow";
    EXPECT_FLOAT_EQ(g.a.steps->popNode->LocalScale().x, 1.0f) << "and did not pop";

    // It goes on growing from there.
    g.HoldCanOver(g.a.Node().Position() + rt::Vec3{0, 0.5f, 0});
    g.room.Seconds(3.0);
    EXPECT_GT(g.a.Growth(), growth + 0.2f);
}

// One field of a patch's or the can's state made into what it cannot be.
struct BadState {
    const char* name;
    const char* thing;  // "PatchA" or "Can"
    const char* kind;
    const char* field;
    rt::Json value;
};
void PrintTo(const BadState& c, std::ostream* os) {
    *os << c.name;
}

class DamagedGardenSave : public GardenSavesTest, public ::testing::WithParamInterface<BadState> {};

TEST_P(DamagedGardenSave, IsRefusedAndTheGardenStartsAsItsSceneLaysItOut) {
    const BadState& c = GetParam();
    rt::Json doc;
    std::string path;
    {
        Visit v;
        v.bed.PlantOn(v.bed.a, v.bed.bags[0]);
        v.bed.water->SetWaterLevel(0.5f);
        doc = v.Capture();
        path = (std::string(c.thing) == "Can" ? v.bed.water->GetNode() : v.bed.a.Node()).Path();
    }
    StateOf(doc, path, c.kind)[c.field] = c.value;
    NextVisit();
    Visit v;
    const RoomArrangement::Result result = v.Apply(doc);
    EXPECT_NE(result.fault.find(c.field), std::string::npos) << result.fault;
    EXPECT_EQ(v.bed.a.Stage(), MudDigging::Stage::Untouched);
    EXPECT_EQ(v.bed.water->WaterLevel(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Saves, DamagedGardenSave,
    ::testing::Values(BadState{"UnknownStage", "PatchA", "MudDigging", "stage", "planted"},
                      BadState{"GrowthBeyondAFlower", "PatchA", "MudDigging", "growth", 40.0},
                      BadState{"NegativeGrowth", "PatchA", "MudDigging", "growth", -1.0},
                      BadState{"BagNotANumber", "PatchA", "MudDigging", "bag", "tulip"},
                      BadState{"WaterBelowEmpty", "Can", "WaterCan", "water", -0.5}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::test
