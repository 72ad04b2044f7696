// Digging, sowing and covering a mud patch with the shovel and the seed bags, through real drags.
#include <gtest/gtest.h>

#include "game/core/item_mover.hpp"
#include "game/interaction/placing_object_data.hpp"
#include "garden_bed.hpp"
#include "runtime/physics/box_collider.hpp"
#include "runtime/render/picture.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"

namespace game::test {
namespace {

using Stage = MudDigging::Stage;

std::string FlowerPicture(const Patch& p) {
    const auto* s = p.flower->GetComponent<rt::SpriteRenderer>();
    return s && s->picture ? s->picture->Path() : "";
}

std::string OpenArea(const Patch& p) {
    std::string open;
    if (p.mud->DigArea->Enabled()) open += "dig ";
    if (p.mud->SeedArea->Enabled()) open += "seed ";
    if (p.mud->AfterDigArea->Enabled()) open += "afterDig ";
    return open.empty() ? "none" : open.substr(0, open.size() - 1);
}

/// The tool stands on the grass, free to be taken again.
::testing::AssertionResult OnTheGrass(const Tool& t) {
    const rt::Node& n = t.Node();
    if (!t.item->isAllowToDrag) return ::testing::AssertionFailure() << n.Name() << " cannot be taken";
    if (std::fabs(n.Position().y - GardenBed::kGrassY) > 1e-3f)
        return ::testing::AssertionFailure() << n.Name() << " rests at y " << n.Position().y;
    if (n.Parent() == nullptr || n.Parent()->Name() != "Garden")
        return ::testing::AssertionFailure()
               << n.Name() << " hangs under " << (n.Parent() ? n.Parent()->Path() : std::string("nothing"));
    return ::testing::AssertionSuccess();
}

// ---------------------------------------------------------------------------------------------------
// The road: dig, sow, cover.

class DiggingTest : public GardenTest {};

TEST_F(DiggingTest, AnUntouchedPatchOffersOnlyItsDigArea) {
    GardenBed g;
    EXPECT_EQ(g.a.Stage(), Stage::Untouched);
    EXPECT_EQ(OpenArea(g.a), "dig");
    EXPECT_TRUE(g.a.Shows(MudDigging::kUndugLook));
    EXPECT_FALSE(g.a.Shows(MudDigging::kDugLook));
    EXPECT_FALSE(g.a.Shows(MudDigging::kCoveredLook));
}

struct Sowing {
    int bag;
    const char* flower;
};
void PrintTo(const Sowing& s, std::ostream* os) {
    *os << "bag " << s.bag;
}

class EveryBag : public GardenTest, public ::testing::WithParamInterface<Sowing> {};

TEST_P(EveryBag, DigSowCoverReadiesThePatchForItsFlower) {
    GardenBed g;
    const Tool& bag = g.bags[GetParam().bag];

    g.DropOn(g.shovel, g.a);
    EXPECT_EQ(ParentName(g.shovel.Node()), "DigArea_P0") << "it snapped onto the dig point";
    EXPECT_FALSE(g.shovel.item->isAllowToDrag) << "busy from the end of the drag";
    g.Rest();
    EXPECT_EQ(g.a.Stage(), Stage::Dug);
    EXPECT_EQ(OpenArea(g.a), "seed");
    EXPECT_FALSE(g.a.Shows(MudDigging::kUndugLook));
    EXPECT_TRUE(g.a.Shows(MudDigging::kDugLook));
    EXPECT_TRUE(OnTheGrass(g.shovel));
    EXPECT_EQ(g.room.Plays("dig.wav"), 2) << "soil taken up and let go";

    g.DropOn(bag, g.a);
    EXPECT_EQ(ParentName(bag.Node()), "SeedArea_P0");
    g.room.Seconds(1.5);
    auto* seeds = bag.Node().Child(0)->GetComponent<rt::ParticleEmitter>();
    EXPECT_TRUE(seeds->IsEmitting()) << "seeds fall while the bag is tilted";
    EXPECT_NEAR(bag.Node().Euler().z, 265.0f, 0.5f) << "tilted by -95 degrees";
    g.Rest();
    EXPECT_FALSE(seeds->IsEmitting());
    EXPECT_EQ(g.a.Stage(), Stage::Seeded);
    EXPECT_EQ(OpenArea(g.a), "afterDig");
    EXPECT_EQ(FlowerPicture(g.a), GetParam().flower);
    EXPECT_TRUE(OnTheGrass(bag));
    EXPECT_EQ(g.room.Plays("seeds.wav"), 1);

    g.DropOn(g.shovel, g.a);
    EXPECT_EQ(ParentName(g.shovel.Node()), "AfterDigArea_P0");
    g.Rest();
    EXPECT_EQ(g.a.Stage(), Stage::Ready);
    EXPECT_EQ(OpenArea(g.a), "none");
    EXPECT_TRUE(g.a.Shows(MudDigging::kCoveredLook));
    EXPECT_FALSE(g.a.Shows(MudDigging::kDugLook));
    EXPECT_TRUE(OnTheGrass(g.shovel));
    EXPECT_EQ(g.room.Plays("dig.wav"), 4);
    EXPECT_EQ(g.a.Growth(), 0.0f) << "nothing grows before it is watered";
    EXPECT_EQ(g.b.Stage(), Stage::Untouched) << "the other patch is left alone";
    EXPECT_FALSE(*ItemMover::stop);
    EXPECT_TRUE(log.Texts(rt::LogLevel::Warning).empty()) << log.Texts(rt::LogLevel::Warning).front();
}

INSTANTIATE_TEST_SUITE_P(Flowers, EveryBag,
                         ::testing::Values(Sowing{0, "daisy.svg"}, Sowing{1, "tulip.svg"},
                                           Sowing{2, "sunflower.svg"}));

TEST_F(DiggingTest, TwoPatchesSownFromDifferentBagsGrowDifferentFlowers) {
    GardenBed g;
    g.PlantOn(g.a, g.bags[0]);
    g.PlantOn(g.b, g.bags[2]);
    EXPECT_EQ(g.a.Stage(), Stage::Ready);
    EXPECT_EQ(g.b.Stage(), Stage::Ready);
    EXPECT_EQ(FlowerPicture(g.a), "daisy.svg");
    EXPECT_EQ(FlowerPicture(g.b), "sunflower.svg");
}

// How long each tool is out of reach, from the lift of the finger until it can be taken again.
struct Busy {
    const char* name;
    int step;  // 0 dig, 1 sow, 2 cover
    double seconds;
};
void PrintTo(const Busy& b, std::ostream* os) {
    *os << b.name;
}

class ToolBusy : public GardenTest, public ::testing::WithParamInterface<Busy> {};

TEST_P(ToolBusy, TheToolCannotBeTakenWhileItWorks) {
    GardenBed g;
    const Busy& c = GetParam();
    if (c.step >= 1) {
        g.DropOn(g.shovel, g.a);
        g.Rest();
    }
    if (c.step >= 2) {
        g.DragTo(g.bags[0], g.a.seed->arrayOfPoints.front()->Position());
        g.Rest();
    }
    const Tool& tool = c.step == 1 ? g.bags[0] : g.shovel;
    const rt::Vec3 target = (c.step == 0   ? g.a.dig
                             : c.step == 1 ? g.a.seed
                                           : g.a.afterDig)
                                ->arrayOfPoints.front()
                                ->Position();
    g.Take(tool);
    g.CarryTo(target, 6);
    g.room.Release();
    int frames = 1;
    for (; tool.item->isAllowToDrag && frames < 30; ++frames) g.room.Frame();
    ASSERT_FALSE(tool.item->isAllowToDrag) << "the tool heard its release";
    while (!tool.item->isAllowToDrag && frames < 600) {
        g.room.Frame();
        ++frames;
    }
    // The release waits 0.05 s before the tool hears it; a frame either way for the frame clock.
    EXPECT_NEAR(frames * Playroom::kDt, c.seconds + 0.05, 2.5 * Playroom::kDt);
    // A press on it meanwhile would have lifted nothing; now it can be taken.
    g.Rest();
    EXPECT_TRUE(OnTheGrass(tool));
}

INSTANTIATE_TEST_SUITE_P(Steps, ToolBusy,
                         ::testing::Values(Busy{"dig", 0, 3.0}, Busy{"sow", 1, 3.5}, Busy{"cover", 2, 2.5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DiggingTest, TheShovelGoesInBehindTheSoilAndComesOutInFrontOfTheHeap) {
    GardenBed g;
    auto* shovel = g.shovel.Node().GetComponent<rt::SpriteRenderer>();
    auto* soil = g.shovel.Node().Child(0)->GetComponent<rt::SpriteRenderer>();
    g.Take(g.shovel);
    g.CarryTo(g.a.DropPoint(), 6);
    g.room.Release();
    // From the lift: 0.05 s until the release is heard, 0.5 s landing wait, then 0.5 s per move.
    struct Sample {
        double at;
        int shovel, soil;
        float soilAlpha;
    };
    const Sample samples[] = {{1.3, 3, 4, 0}, {1.8, 3, 4, 1}, {2.3, 6, 7, 1}, {2.8, 6, 7, 0}};
    double now = 0;
    for (const Sample& s : samples) {
        g.room.Seconds(s.at - now);
        now = s.at;
        EXPECT_EQ(shovel->sortingOrder, s.shovel) << "at " << s.at;
        EXPECT_EQ(soil->sortingOrder, s.soil) << "at " << s.at;
        EXPECT_EQ(soil->color.a, s.soilAlpha) << "at " << s.at;
    }
    g.Rest();
    EXPECT_EQ(soil->color.a, 0.0f) << "the blade is clean when the shovel leaves";
}

// ---------------------------------------------------------------------------------------------------
// Steps in a wrong order do nothing to the patch, and the tool lands like any dropped thing.

struct WrongStep {
    const char* name;
    int doneSteps;  // 0 untouched, 1 dug, 3 ready
    bool shovel;    // else a bag
    Stage stage;
};
void PrintTo(const WrongStep& w, std::ostream* os) {
    *os << w.name;
}

class WrongOrder : public GardenTest, public ::testing::WithParamInterface<WrongStep> {};

TEST_P(WrongOrder, TheToolLandsAndThePatchStaysAsItWas) {
    GardenBed g;
    const WrongStep& c = GetParam();
    if (c.doneSteps == 1) {
        g.DropOn(g.shovel, g.a);
        g.Rest();
    } else if (c.doneSteps == 3) {
        g.PlantOn(g.a, g.bags[1]);
    }
    const std::string areasBefore = OpenArea(g.a);
    const bool dugLook = g.a.Shows(MudDigging::kDugLook), coveredLook = g.a.Shows(MudDigging::kCoveredLook);
    const Tool& tool = c.shovel ? g.shovel : g.bags[0];
    const int digs = g.room.Plays("dig.wav"), sown = g.room.Plays("seeds.wav");

    // Let go right over the middle of the patch, where every one of its areas lies.
    g.DragTo(tool, g.a.DropPoint());
    g.Rest();
    EXPECT_EQ(g.a.Stage(), c.stage);
    EXPECT_EQ(OpenArea(g.a), areasBefore);
    EXPECT_EQ(g.a.Shows(MudDigging::kDugLook), dugLook);
    EXPECT_EQ(g.a.Shows(MudDigging::kCoveredLook), coveredLook);
    EXPECT_TRUE(OnTheGrass(tool));
    EXPECT_EQ(g.room.Plays("dig.wav"), digs);
    EXPECT_EQ(g.room.Plays("seeds.wav"), sown);
}

INSTANTIATE_TEST_SUITE_P(Steps, WrongOrder,
                         ::testing::Values(WrongStep{"SeedsOnAnUntouchedPatch", 0, false, Stage::Untouched},
                                           WrongStep{"ShovelOnAnUnsownHole", 1, true, Stage::Dug},
                                           WrongStep{"SeedsOnACoveredPatch", 3, false, Stage::Ready},
                                           WrongStep{"ShovelOnACoveredPatch", 3, true, Stage::Ready}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DiggingTest, AToolDroppedAwayFromThePatchesCanBeTakenAgainAfterHalfASecond) {
    GardenBed g;
    g.Take(g.shovel);
    g.CarryTo({-1, 0, 0}, 6);
    g.room.Release();
    g.room.Seconds(0.3);
    EXPECT_FALSE(g.shovel.item->isAllowToDrag);
    g.room.Seconds(0.3);
    EXPECT_TRUE(g.shovel.item->isAllowToDrag);
    g.Rest();
    EXPECT_TRUE(OnTheGrass(g.shovel));
    EXPECT_EQ(g.a.Stage(), Stage::Untouched);
}

TEST_F(DiggingTest, AToolThatLeavesAPatchIsSortedAmongItsNeighboursAgain) {
    GardenBed g;
    g.DropOn(g.shovel, g.a);
    g.Rest();
    EXPECT_FALSE(g.shovel.item->ChildOfPAO) << "it no longer sits in an area";
    auto* sprite = g.shovel.Node().GetComponent<rt::SpriteRenderer>();
    EXPECT_EQ(sprite->sortingLayerName, "Default");
    EXPECT_GE(sprite->sortingOrder, 20) << "world-sorted from the scene's minimum, not left at the dig's 8";
}

// ---------------------------------------------------------------------------------------------------
// One tool at a time on a patch.

struct SecondTool {
    const char* name;
    int firstStep;  // what the first tool does: 0 dig, 1 sow
    bool secondIsShovel;
};
void PrintTo(const SecondTool& s, std::ostream* os) {
    *os << s.name;
}

class BusyPatch : public GardenTest, public ::testing::WithParamInterface<SecondTool> {};

TEST_P(BusyPatch, ASecondToolLandsAsIfThePatchWereNotThere) {
    GardenBed g(GardenBed::Options{.points = 2, .shovels = 2});
    const SecondTool& c = GetParam();
    if (c.firstStep == 1) {
        g.DropOn(g.shovel, g.a);
        g.Rest();
    }
    const Tool& first = c.firstStep == 0 ? g.shovels[0] : g.bags[0];
    const Tool& second = c.secondIsShovel ? g.shovels[1] : g.bags[1];
    PlacingObjectData* area = c.firstStep == 0 ? g.a.dig : g.a.seed;
    g.DragTo(first, area->arrayOfPoints[0]->Position());
    g.room.Seconds(1.0);  // the first tool is at work

    // The second one is let go over the other free point of the same area.
    g.DragTo(second, area->arrayOfPoints[1]->Position());
    EXPECT_FALSE(second.Node().IsDescendantOf(&g.a.Node())) << "it did not land on the busy patch";
    g.Rest(10);
    EXPECT_TRUE(OnTheGrass(first));
    EXPECT_TRUE(OnTheGrass(second));
    if (c.firstStep == 0) {
        EXPECT_EQ(g.a.Stage(), Stage::Dug) << "the second shovel did not cover a hole nobody sowed";
        EXPECT_FALSE(g.a.mud->isReady);
        EXPECT_EQ(OpenArea(g.a), "seed");
    } else {
        EXPECT_EQ(g.a.Stage(), Stage::Seeded);
        EXPECT_EQ(FlowerPicture(g.a), "daisy.svg") << "the first bag's flower, not the second's";
        EXPECT_EQ(OpenArea(g.a), "afterDig");
        EXPECT_EQ(g.room.Plays("seeds.wav"), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Tools, BusyPatch,
                         ::testing::Values(SecondTool{"ShovelWhileDigging", 0, true},
                                           SecondTool{"BagWhileSowing", 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DiggingTest, AFreedPatchTakesTheNextTool) {
    GardenBed g(GardenBed::Options{.points = 2, .shovels = 1});
    g.DropOn(g.shovel, g.a);
    g.room.Seconds(1.0);
    EXPECT_TRUE(g.a.mud->IsBusy());
    EXPECT_EQ(OpenArea(g.a), "none");
    g.Rest();
    EXPECT_FALSE(g.a.mud->IsBusy());
    g.DragTo(g.bags[2], g.a.seed->arrayOfPoints[1]->Position());
    g.Rest();
    EXPECT_EQ(g.a.Stage(), Stage::Seeded);
}

// ---------------------------------------------------------------------------------------------------
// A bag whose number has no flower picture.

struct BadBag {
    const char* name;
    int number;
    bool nullEntry;  // the number is in range but its picture is missing
};
void PrintTo(const BadBag& b, std::ostream* os) {
    *os << b.name;
}

class NoPicture : public GardenTest, public ::testing::WithParamInterface<BadBag> {};

TEST_P(NoPicture, NothingIsSownAndItSaysSoOnce) {
    GardenBed g;
    const BadBag& c = GetParam();
    auto* bag = g.bags[1].Node().GetComponent<SeedBag>();
    bag->numberOfBag = c.number;
    if (c.nullEntry) g.a.mud->FlowerImage[1] = nullptr;
    g.DropOn(g.shovel, g.a);
    g.Rest();

    for (int attempt = 0; attempt < 2; ++attempt) {
        g.DragTo(g.bags[1], g.a.seed->arrayOfPoints.front()->Position());
        g.Rest();
        EXPECT_EQ(g.a.Stage(), Stage::Dug);
        EXPECT_FALSE(g.a.mud->isSeeded);
        EXPECT_EQ(OpenArea(g.a), "seed") << "still open for a bag that has a flower";
        EXPECT_EQ(FlowerPicture(g.a), "");
        EXPECT_TRUE(OnTheGrass(g.bags[1]));
    }
    EXPECT_EQ(g.room.Plays("seeds.wav"), 0);
    const auto warnings = log.Texts(rt::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u) << "one warning, however often the bag is tried";
    EXPECT_NE(warnings[0].find("numberOfBag " + std::to_string(c.number)), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("PatchA"), std::string::npos) << warnings[0];

    // A bag with a picture still sows the patch afterwards.
    g.DragTo(g.bags[2], g.a.seed->arrayOfPoints.front()->Position());
    g.Rest();
    EXPECT_EQ(g.a.Stage(), Stage::Seeded);
    EXPECT_EQ(FlowerPicture(g.a), "sunflower.svg");
}

INSTANTIATE_TEST_SUITE_P(Bags, NoPicture,
                         ::testing::Values(BadBag{"PastTheEnd", 3, false}, BadBag{"Negative", -1, false},
                                           BadBag{"MissingPicture", 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::test
