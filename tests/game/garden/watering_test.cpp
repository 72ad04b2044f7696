// The watering can, the garden tap and the flower's growth, through real drags and taps.
#include <gtest/gtest.h>

#include <cmath>

#include "game/core/game_manager.hpp"
#include "game/core/item_mover.hpp"
#include "game/interaction/sound_manager.hpp"
#include "garden_bed.hpp"
#include "runtime/anim/animator.hpp"
#include "runtime/audio/audio_source.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/ui/canvas.hpp"
#include "runtime/ui/ui_button.hpp"
#include "runtime/ui/ui_image.hpp"
#include "runtime/ui/ui_rect.hpp"

namespace game::test {
namespace {

using Strings = std::vector<std::string>;

constexpr float kFull = WaterCan::kLowerFull + WaterCan::kUpperFull;

void FillUp(GardenBed& g) {
    g.water->LowerLayer->size.y = WaterCan::kLowerFull;
    g.water->UpperLayer->size.y = WaterCan::kUpperFull;
}

bool Sounding(const GardenBed& g, const std::string& clip) {
    for (const std::string& line : g.room.Audio().Playing())
        if (line.rfind(clip + " ", 0) == 0) return true;
    return false;
}

/// A flower ready to grow on patch A (dug, sown from bag 0, covered).
struct ReadyBed : GardenBed {
    ReadyBed() { PlantOn(a, bags[0]); }
    rt::Vec3 OverFlower() const { return a.Node().Position() + rt::Vec3{0, 0.5f, 0}; }
};

class WateringTest : public GardenTest {};

// ---------------------------------------------------------------------------------------------------
// The tap.

TEST_F(WateringTest, TheTapFillsTheCanUnderItLowerPartFirstIn7Point3Seconds) {
    GardenBed g;
    g.CanUnderTap();
    g.room.Frame();
    EXPECT_TRUE(g.tap->hasChild);
    EXPECT_FLOAT_EQ(g.fallingWater->LocalScale().y, 1.0f) << "the water ends at the can";

    g.TapTheTap();
    EXPECT_TRUE(g.tap->isTurned);
    EXPECT_TRUE(g.water->IsFilling);
    EXPECT_TRUE(g.fallingWater->ActiveInHierarchy()) << "TapOn shows the water";
    EXPECT_EQ(g.tapNode->GetComponent<rt::Animator>()->CurrentState(), "TapOn");
    EXPECT_EQ(g.room.Plays("tap_click.wav"), 1);
    EXPECT_TRUE(Sounding(g, "water_running.wav"));

    g.room.Seconds(3.0);
    EXPECT_NEAR(g.water->LowerHeight(), 0.3f, 0.01f);
    EXPECT_EQ(g.water->UpperHeight(), 0.0f) << "the upper part waits for the lower one";
    int frames = 0;
    while (g.water->IsFilling && frames < 600) {
        g.room.Frame();
        ++frames;
    }
    EXPECT_NEAR(3.0 + frames * Playroom::kDt, 7.3, 0.1);
    EXPECT_FLOAT_EQ(g.water->LowerHeight(), WaterCan::kLowerFull);
    EXPECT_FLOAT_EQ(g.water->UpperHeight(), WaterCan::kUpperFull);
    EXPECT_LE(g.puddle->LocalScale().x, 0.1f * Playroom::kDt + 1e-6f)
        << "no puddle while the can took the water";
    g.room.Seconds(1.0);
    EXPECT_NEAR(g.puddle->LocalScale().x, 0.1f, 0.01f) << "a full can overflows onto the ground";
}

TEST_F(WateringTest, ARunningTapWithNothingBelowMakesAPuddleThatDriesWhenItIsClosed) {
    GardenBed g;
    g.TapTheTap();
    EXPECT_FLOAT_EQ(g.fallingWater->LocalScale().y, 2.0f) << "the water reaches the ground";
    g.room.Seconds(5.0);
    EXPECT_NEAR(g.puddle->LocalScale().x, 0.5f, 0.01f);
    EXPECT_EQ(g.water->LowerHeight(), 0.0f) << "the can is not under the tap";
    g.room.Seconds(6.0);
    const float grown = g.puddle->LocalScale().x;
    EXPECT_GT(grown, 1.0f - 1e-4f);
    EXPECT_LE(grown, 1.0f + 0.1f * Playroom::kDt + 1e-4f) << "it stops at the first step past 1";

    g.TapTheTap();
    EXPECT_FALSE(g.tap->isTurned);
    EXPECT_EQ(g.tapNode->GetComponent<rt::Animator>()->CurrentState(), "TapOff");
    EXPECT_FALSE(g.fallingWater->ActiveInHierarchy());
    EXPECT_FALSE(Sounding(g, "water_running.wav"));
    EXPECT_EQ(g.room.Plays("tap_click.wav"), 2);
    g.room.Seconds(5.0);
    EXPECT_NEAR(g.puddle->LocalScale().x, 0.5f, 0.02f);
    g.room.Seconds(6.0);
    EXPECT_EQ(g.puddle->LocalScale().x, 0.0f);
    EXPECT_EQ(g.puddle->LocalScale().y, 0.0f);
}

TEST_F(WateringTest, ACanPutUnderTheRunningTapFillsAndThePuddleStopsGrowing) {
    GardenBed g;
    g.TapTheTap();
    g.room.Seconds(2.0);
    g.CanUnderTap();
    const float puddle = g.puddle->LocalScale().x;
    EXPECT_TRUE(g.water->IsFilling);
    g.room.Seconds(2.0);
    EXPECT_FLOAT_EQ(g.puddle->LocalScale().x, puddle);
    EXPECT_GT(g.water->LowerHeight(), 0.15f);

    // Taken away again: the filling stops and the water falls to the ground.
    const float level = g.water->WaterLevel();
    g.DragTo(g.can, {3, -3.5f, 0});
    EXPECT_FALSE(g.tap->hasChild);
    EXPECT_FALSE(g.water->IsFilling);
    EXPECT_FLOAT_EQ(g.fallingWater->LocalScale().y, 2.0f);
    g.room.Seconds(1.0);
    EXPECT_NEAR(g.water->WaterLevel(), level, 0.5f * 0.1f / kFull);
    EXPECT_GT(g.puddle->LocalScale().x, puddle + 0.05f);
}

TEST_F(WateringTest, PressesBesideTheTapDoNothing) {
    GardenBed g;
    g.room.TapScreen(g.room.Screen(g.tapNode->Position() + rt::Vec3{-1.2f, 0, 0}));
    g.room.TapScreen(g.room.Screen(g.tapNode->Position() + rt::Vec3{0, 1.0f, 0}));
    EXPECT_FALSE(g.tap->isTurned);
    EXPECT_EQ(g.room.Plays("tap_click.wav"), 0);
}

// ---------------------------------------------------------------------------------------------------
// Pouring.

TEST_F(WateringTest, HeldOverACoveredPatchTheCanTiltsPoursAndTheFlowerGrows) {
    ReadyBed g;
    FillUp(g);
    g.HoldCanOver(g.OverFlower());
    EXPECT_EQ(g.stream->PatchesUnder(), 1u);
    g.room.Seconds(0.25);
    EXPECT_GT(g.water->TiltAngle(), 5.0f);
    EXPECT_LT(g.water->TiltAngle(), 45.0f);
    EXPECT_FALSE(g.water->IsEmpty) << "it pours once tilted";
    g.room.Seconds(0.35);
    EXPECT_NEAR(g.water->TiltAngle(), 45.0f, 0.01f);
    EXPECT_TRUE(g.water->IsEmpty);
    EXPECT_TRUE(g.spout->IsEmitting());
    EXPECT_TRUE(Sounding(g, "pour.wav"));

    g.room.Seconds(4.0);
    EXPECT_NEAR(g.a.Growth(), 0.4f, 0.02f) << "0.1 of its size per second of watering";
    EXPECT_EQ(g.water->UpperHeight(), 0.0f) << "the upper part empties first";
    EXPECT_NEAR(g.water->WaterLevel(), (kFull - 0.4f) / kFull, 0.02f);
    EXPECT_EQ(g.b.Growth(), 0.0f);
}

TEST_F(WateringTest, AFullCanGrowsTheFlowerPartWayAndASecondFillGrowsItToFullSize) {
    ReadyBed g;
    FillUp(g);
    g.HoldCanOver(g.OverFlower());
    g.room.Seconds(8.5);
    EXPECT_FALSE(g.water->IsEmpty) << "poured out";
    EXPECT_EQ(g.water->LowerHeight(), 0.0f);
    EXPECT_FALSE(g.spout->IsEmitting());
    EXPECT_FALSE(Sounding(g, "pour.wav"));
    EXPECT_TRUE(g.water->IsUpright()) << "an empty can stands up again";
    EXPECT_NEAR(g.a.Growth(), 0.73f, 0.02f);
    g.room.Release();
    g.room.Settle();

    FillUp(g);
    g.HoldCanOver(g.OverFlower());
    g.room.Seconds(5.0);
    const rt::Vec3 s = g.a.flower->LocalScale();
    EXPECT_GE(s.x, 1.0f);
    EXPECT_LE(s.x, 1.0f + 0.1f * 0.02f + 1e-4f) << "at most one step's growth past 1";
    EXPECT_EQ(s.z, 1.0f);
    g.room.Seconds(1.0);
    EXPECT_FLOAT_EQ(g.a.flower->LocalScale().x, s.x) << "grown: watering adds nothing more";
}

TEST_F(WateringTest, TheFlowerShowsItsGrowthInStepsWithASparkleEach) {
    ReadyBed g;
    FlowerStages& steps = *g.a.steps;
    rt::Node* sprout = steps.looks[0].Get();
    rt::Node* bud = steps.looks[1].Get();
    rt::Node* bloom = steps.looks[2].Get();
    EXPECT_EQ(steps.ShownStep(), -1);
    EXPECT_FALSE(g.a.flower->GetComponent<rt::SpriteRenderer>()->Enabled())
        << "the bloom's picture shows on its look";
    struct Step {
        float growth;
        int step;
        bool sprout, bud, bloom;
        int sounds;
    };
    for (const Step& s : {Step{0.2f, 0, true, false, false, 1}, Step{0.5f, 1, false, true, false, 2},
                          Step{0.9f, 2, false, false, true, 3}}) {
        g.a.flower->SetLocalScale({s.growth, s.growth, 1});
        g.room.Frame();
        EXPECT_EQ(steps.ShownStep(), s.step) << s.growth;
        EXPECT_EQ(sprout->ActiveSelf(), s.sprout) << s.growth;
        EXPECT_EQ(bud->ActiveSelf(), s.bud) << s.growth;
        EXPECT_EQ(bloom->ActiveSelf(), s.bloom) << s.growth;
        EXPECT_EQ(g.room.Plays("grow.wav"), s.sounds) << s.growth;
        EXPECT_GT(g.a.flower->Parent()->LocalScale().x, 1.05f) << "the new step pops";
        g.room.Seconds(0.5);
        EXPECT_NEAR(g.a.flower->Parent()->LocalScale().x, 1.0f, 1e-3f) << "and settles";
    }
    EXPECT_EQ(bloom->GetComponent<rt::SpriteRenderer>()->picture->Path(), "daisy.svg")
        << "the bloom wears the flower the bag chose";
}

TEST_F(WateringTest, WateredTheFlowerIsDrawnAtSizesThatMoveOnInSmallJumps) {
    ReadyBed g;
    FillUp(g);
    g.HoldCanOver(g.OverFlower());
    g.room.Seconds(1.0);
    // Sampled every frame for four seconds of watering: the growth moves on all the time, the drawn
    // size of the look on show only in steps of 0.05 of the flower's size.
    std::vector<float> drawn;
    float lastGrowth = g.a.Growth();
    for (int i = 0; i < 240; ++i) {
        g.room.Frame();
        const rt::Node* look = g.a.steps->looks[static_cast<size_t>(g.a.steps->ShownStep())].Get();
        // Its size in the world, leaving out the pop of a new step.
        const float size = look->LossyScale().x / g.a.flower->Parent()->LocalScale().x;
        if (drawn.empty() || std::fabs(size - drawn.back()) > 1e-4f) drawn.push_back(size);
        EXPECT_GE(g.a.Growth(), lastGrowth);
        lastGrowth = g.a.Growth();
    }
    EXPECT_GT(g.a.Growth(), 0.45f);
    EXPECT_LT(drawn.size(), 14u) << "a size for each step of 0.05 of growth, not one a frame";
}

TEST_F(WateringTest, MovingThePouringCanOffThePatchStopsItAndBackOnPoursAgain) {
    ReadyBed g;
    FillUp(g);
    g.HoldCanOver(g.OverFlower());
    g.room.Seconds(1.0);
    g.CarryTo(g.OverFlower() + rt::Vec3{4.5f, 1.2f, 0}, 4);
    g.room.Frame();
    EXPECT_FALSE(g.water->IsEmpty);
    EXPECT_FALSE(g.spout->IsEmitting());
    EXPECT_FALSE(Sounding(g, "pour.wav"));
    g.room.Seconds(0.6);
    EXPECT_TRUE(g.water->IsUpright());
    const float grown = g.a.Growth(), level = g.water->WaterLevel();
    g.room.Seconds(1.0);
    EXPECT_EQ(g.a.Growth(), grown);
    EXPECT_EQ(g.water->WaterLevel(), level) << "no water is lost off the patch";

    g.CarryTo(g.OverFlower() + rt::Vec3{0.9f, 1.2f, 0}, 4);
    g.room.Seconds(1.0);
    EXPECT_TRUE(g.water->IsEmpty);
    EXPECT_GT(g.a.Growth(), grown);
}

struct Unready {
    const char* name;
    int steps;  // 0 untouched, 1 dug, 2 sown
};
void PrintTo(const Unready& u, std::ostream* os) {
    *os << u.name;
}

class UncoveredPatch : public GardenTest, public ::testing::WithParamInterface<Unready> {};

TEST_P(UncoveredPatch, PoursAndUsesWaterButGrowsNothing) {
    GardenBed g;
    if (GetParam().steps >= 1) {
        g.DropOn(g.shovel, g.a);
        g.Rest();
    }
    if (GetParam().steps >= 2) {
        g.DragTo(g.bags[0], g.a.seed->arrayOfPoints.front()->Position());
        g.Rest();
    }
    FillUp(g);
    g.HoldCanOver(g.a.Node().Position() + rt::Vec3{0, 0.5f, 0});
    g.room.Seconds(2.0);
    EXPECT_TRUE(g.water->IsEmpty);
    EXPECT_LT(g.water->WaterLevel(), 0.85f);
    EXPECT_EQ(g.a.Growth(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Patches, UncoveredPatch,
                         ::testing::Values(Unready{"Untouched", 0}, Unready{"Dug", 1}, Unready{"Sown", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WateringTest, AnEmptyCanOverThePatchNodsAndStandsUpAgain) {
    ReadyBed g;
    g.HoldCanOver(g.OverFlower());
    g.room.Seconds(0.6);
    EXPECT_FALSE(g.water->IsEmpty) << "nothing to pour";
    EXPECT_FALSE(g.spout->IsEmitting());
    g.room.Seconds(0.6);
    EXPECT_TRUE(g.water->IsUpright());
    EXPECT_EQ(g.a.Growth(), 0.0f);
}

TEST_F(WateringTest, TheWaterNeverDropsBelowEmpty) {
    ReadyBed g;
    g.water->LowerLayer->size.y = 0.0005f;
    g.water->UpperLayer->size.y = 0.0007f;
    g.HoldCanOver(g.OverFlower());
    for (int i = 0; i < 60; ++i) {
        g.room.Frame();
        ASSERT_GE(g.water->UpperHeight(), 0.0f) << "frame " << i;
        ASSERT_GE(g.water->LowerHeight(), 0.0f) << "frame " << i;
    }
    EXPECT_FALSE(g.water->IsEmpty);
}

TEST_F(WateringTest, AStreamOverTwoPatchesWatersBothAndPoursOnUntilItLeavesTheLast) {
    ReadyBed g;
    g.PlantOn(g.b, g.bags[1]);
    // Patch B moved up against patch A, so one stream can be over both.
    g.b.Node().SetPosition(g.a.Node().Position() + rt::Vec3{2.3f, 0, 0});
    FillUp(g);
    g.HoldCanOver(g.a.Node().Position() + rt::Vec3{1.15f, 0.5f, 0});
    g.room.Seconds(1.5);
    EXPECT_EQ(g.stream->PatchesUnder(), 2u);
    EXPECT_GT(g.a.Growth(), 0.05f);
    EXPECT_GT(g.b.Growth(), 0.05f);

    // Over B alone now: it keeps pouring.
    g.CarryTo(g.b.Node().Position() + rt::Vec3{0.9f + 0.6f, 1.7f, 0}, 3);
    g.room.Frame();
    EXPECT_EQ(g.stream->PatchesUnder(), 1u);
    const float bBefore = g.b.Growth(), aBefore = g.a.Growth();
    g.room.Seconds(1.0);
    EXPECT_TRUE(g.water->IsEmpty) << "still pouring over B";
    EXPECT_NEAR(g.b.Growth() - bBefore, 0.1f, 0.02f);
    EXPECT_EQ(g.a.Growth(), aBefore);
}

// ---------------------------------------------------------------------------------------------------
// Watering that stops before the tilt is done, and cans that go away while pouring.

TEST_F(WateringTest, LeavingDuringTheTiltStopsItSoTheCanNeverPoursAwayFromThePatch) {
    ReadyBed g;
    FillUp(g);
    g.HoldCanOver(g.OverFlower());
    g.room.Seconds(0.2);
    EXPECT_GT(g.water->TiltAngle(), 1.0f);
    g.CarryTo(g.OverFlower() + rt::Vec3{4.5f, 1.2f, 0}, 2);
    float last = g.water->TiltAngle();
    for (int i = 0; i < 90; ++i) {
        g.room.Frame();
        EXPECT_LE(g.water->TiltAngle(), last + 1e-3f) << "it only ever tilts back, frame " << i;
        last = g.water->TiltAngle();
        EXPECT_FALSE(g.water->IsEmpty) << "frame " << i;
    }
    EXPECT_TRUE(g.water->IsUpright());
    EXPECT_FALSE(g.spout->IsEmitting());
    EXPECT_FLOAT_EQ(g.water->WaterLevel(), 1.0f) << "not a drop poured";
    EXPECT_FALSE(Sounding(g, "pour.wav"));
}

enum class GoneBy { DisablingTheCan, DisablingTheStream, TakingTheCanOutOfTheScene, Destroying };
struct Gone {
    const char* name;
    GoneBy how;
};
void PrintTo(const Gone& g, std::ostream* os) {
    *os << g.name;
}

class CanGoesAway : public GardenTest, public ::testing::WithParamInterface<Gone> {};

TEST_P(CanGoesAway, ItStopsPouringAndFallsSilent) {
    ReadyBed g;
    FillUp(g);
    g.HoldCanOver(g.OverFlower());
    g.room.Seconds(1.0);
    ASSERT_TRUE(g.water->IsEmpty);
    // Still held over the flower when it goes.
    rt::Node& canNode = g.can.Node();
    switch (GetParam().how) {
        case GoneBy::DisablingTheCan:
            g.water->SetEnabled(false);
            break;
        case GoneBy::DisablingTheStream:
            g.stream->SetEnabled(false);
            break;
        case GoneBy::TakingTheCanOutOfTheScene:
            canNode.SetActive(false);
            break;
        case GoneBy::Destroying:
            g.room.world.Destroy(&canNode);
            break;
    }
    g.room.Frame();
    const float grown = g.a.Growth();
    g.room.Seconds(1.0);
    EXPECT_FALSE(Sounding(g, "pour.wav"));
    EXPECT_EQ(g.a.Growth(), grown) << "nothing waters the flower any more";
    if (GetParam().how != GoneBy::Destroying) {
        EXPECT_FALSE(g.water->IsEmpty);
        EXPECT_FALSE(g.spout->IsEmitting());
        EXPECT_TRUE(g.water->IsUpright());
    }
    g.room.Release();
    g.room.Settle();
    if (GetParam().how == GoneBy::Destroying) return;

    // Brought back, away from the patch: it pours nothing until it is over a patch again.
    canNode.SetActive(true);
    g.water->SetEnabled(true);
    g.stream->SetEnabled(true);
    g.DragTo(g.can, {4.5f, GardenBed::kGrassY, 0});
    const float level = g.water->WaterLevel();
    g.room.Seconds(1.0);
    EXPECT_FALSE(g.water->IsEmpty);
    EXPECT_FLOAT_EQ(g.water->WaterLevel(), level);
    g.HoldCanOver(g.OverFlower());
    g.room.Seconds(1.5);
    EXPECT_TRUE(g.water->IsEmpty) << "it waters again";
    EXPECT_GT(g.a.Growth(), grown);
}

INSTANTIATE_TEST_SUITE_P(Ways, CanGoesAway,
                         ::testing::Values(Gone{"DisablingTheCan", GoneBy::DisablingTheCan},
                                           Gone{"DisablingTheStream", GoneBy::DisablingTheStream},
                                           Gone{"TakingTheCanOutOfTheScene",
                                                GoneBy::TakingTheCanOutOfTheScene},
                                           Gone{"Destroying", GoneBy::Destroying}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------
// The tap and the rest of the game: UI in front of it, the one loop source, the puddle's size.

// A press that lifts a thing is the thing's: a person standing in front of the tap is carried off
// and the water stays as it is; once nobody stands there, the tap answers again.
TEST_F(WateringTest, APressThatLiftsAPersonInFrontOfTheTapLeavesTheWaterAlone) {
    GardenBed g;
    Interactable* person = g.room.MakeItem("Person", g.tapNode->Position(), 1.0f, 1.0f, 10, g.room.room);
    g.room.Frame();
    const rt::Vec2 tap = g.room.Screen(g.tapNode->Position());
    g.room.Press(g.tapNode->Position());
    g.room.Frame();
    EXPECT_EQ(ItemMover::selectedItem->Get(), &person->GetNode()) << "the person is in the finger";
    g.room.Release();
    g.Rest();
    EXPECT_FALSE(g.tap->isTurned);
    EXPECT_EQ(g.room.Plays("tap_click.wav"), 0);
    EXPECT_FALSE(Sounding(g, "water_running.wav"));

    person->GetNode().SetActive(false);
    g.room.Frame();
    g.room.TapScreen(tap);
    EXPECT_TRUE(g.tap->isTurned) << "with nobody in front the tap answers";
}

enum class UiHolds { SettingsOpen, ButtonOverTheTap };
struct UiCase {
    const char* name;
    UiHolds what;
};
void PrintTo(const UiCase& u, std::ostream* os) {
    *os << u.name;
}

class TapUnderUi : public GardenTest, public ::testing::WithParamInterface<UiCase> {};

TEST_P(TapUnderUi, APressThatBelongsToTheUiLeavesTheTapAlone) {
    GardenBed g;
    const rt::Vec2 pixel = g.room.Screen(g.tapNode->Position());
    if (GetParam().what == UiHolds::SettingsOpen) {
        GameManager::Instance().ForUI = true;
    } else {
        rt::Node* canvas = g.room.world.CreateNode("Canvas");
        canvas->AddComponent<rt::Canvas>();
        rt::Node* button = g.room.world.CreateNode("Button", canvas);
        auto* rect = button->AddComponent<rt::UiRect>();
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->anchoredPosition = pixel;
        rect->sizeDelta = {120, 120};
        button->AddComponent<rt::UiImage>();
        button->AddComponent<rt::UiButton>();
        g.room.Frame();
    }
    g.room.TapScreen(pixel);
    EXPECT_FALSE(g.tap->isTurned);
    EXPECT_EQ(g.room.Plays("tap_click.wav"), 0);
    EXPECT_FALSE(Sounding(g, "water_running.wav"));

    GameManager::Instance().ForUI = false;
    if (rt::Node* canvas = g.room.world.FindByName("Canvas")) canvas->SetActive(false);
    g.room.Frame();
    g.room.TapScreen(pixel);
    EXPECT_TRUE(g.tap->isTurned) << "with the UI gone the tap answers";
}

INSTANTIATE_TEST_SUITE_P(Ui, TapUnderUi,
                         ::testing::Values(UiCase{"SettingsOpen", UiHolds::SettingsOpen},
                                           UiCase{"ButtonOverTheTap", UiHolds::ButtonOverTheTap}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WateringTest, ClosingTheTapStopsItsWaterButNotAnotherLoop) {
    GardenBed g;
    g.TapTheTap();
    EXPECT_TRUE(Sounding(g, "water_running.wav"));
    // Something else takes the one loop source meanwhile (a toy carried with its tune).
    g.room.sounds->PlayLoop(Playroom::Clip("tune.wav", 2.0f));
    g.TapTheTap();
    EXPECT_TRUE(Sounding(g, "tune.wav")) << "the tap stopped someone else's loop";
    g.room.sounds->StopLoop();

    g.TapTheTap();
    g.TapTheTap();
    EXPECT_FALSE(Sounding(g, "water_running.wav"));
}

TEST_F(WateringTest, ADryingPuddleStopsAtNothingAndNeverTurnsNegative) {
    GardenBed g;
    g.puddle->SetLocalScale({0.001f, 0.0005f, 1});
    for (int i = 0; i < 10; ++i) {
        g.room.Frame();
        ASSERT_GE(g.puddle->LocalScale().x, 0.0f) << "frame " << i;
        ASSERT_GE(g.puddle->LocalScale().y, 0.0f) << "frame " << i;
    }
    EXPECT_EQ(g.puddle->LocalScale().x, 0.0f);
    EXPECT_EQ(g.puddle->LocalScale().y, 0.0f);
}

}  // namespace
}  // namespace game::test
