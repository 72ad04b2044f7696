// Dirt and foam spots: what each kind of spot reports under the first and second tool, the one contact
// sound at a time, and the particle switch that shows an effect while its node holds something.
#include <gtest/gtest.h>

#include "game/core/game_manager.hpp"
#include "game/minigames/minigames1.hpp"
#include "game/minigames/minigames4.hpp"
#include "game/minigames/partiswitch.hpp"
#include "stage_kit.hpp"

namespace game::test {
namespace {

struct SpotCase {
    const char* name;
    bool windowmud, mud;
    float startAlpha;
    int sprays, wipes;   // contacts of each tool, in that order
    int sprayedReports;  // OnClean1 reports
    int wipedReports;    // OnClean2 reports
    bool on, off;
};
void PrintTo(const SpotCase& c, std::ostream* os) {
    *os << c.name;
}

class SpotReports : public PlayroomTest, public ::testing::WithParamInterface<SpotCase> {
  protected:
    SpotReports()
        : room([this](Playroom& r) {
              GiveClips(r);
              rt::Node* ctrlNode = MakeNode(r, "Ctrl");
              ctrl = ctrlNode->AddComponent<minigames1>();
              ctrl->countChild = 100;  // far away: the reports are only counted here
              spot = MakeSpot(r, "Spot", nullptr, {0, 0, 0}, GetParam().startAlpha);
              spot->windowmud = GetParam().windowmud;
              spot->mud = GetParam().mud;
              spot->mini = ctrlNode;
              spray = MakeTarget(r, "spray", nullptr, {30, 30, 0}, {0.5f, 0.5f});
              spray->GetComponent<rt::Collider>()->SetTrigger(true);
              cloth = MakeTarget(r, "cleaner", nullptr, {-30, 30, 0}, {0.5f, 0.5f});
              cloth->GetComponent<rt::Collider>()->SetTrigger(true);
          }) {}
    void Contacts(rt::Node* tool, int n) {
        for (int i = 0; i < n; ++i) {
            Touch(room, *tool, {0, 0, 0});
            Leave(room, *tool);
        }
    }
    minigames1* ctrl = nullptr;
    forCollision* spot = nullptr;
    rt::Node* spray = nullptr;
    rt::Node* cloth = nullptr;
    Playroom room;
};

TEST_P(SpotReports, ReportsAsItsKindSays) {
    const SpotCase& c = GetParam();
    Contacts(spray, c.sprays);
    EXPECT_EQ(ctrl->nailcount, c.sprayedReports) << "reports of the spraying phase";
    ctrl->nailcount = 0;
    Contacts(cloth, c.wipes);
    EXPECT_EQ(ctrl->nailcount, c.wipedReports) << "reports of the wiping phase";
    EXPECT_EQ(spot->on, c.on);
    EXPECT_EQ(spot->off, c.off);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SpotReports,
    ::testing::Values(
        // With the default step of 0.5: two sprays make a clear spot fully foamy, two wipes clear it.
        SpotCase{"PlainSprayedAndWiped", false, false, 0, 2, 2, 1, 1, true, true},
        SpotCase{"SprayedOnceIsNotDone", false, false, 0, 1, 0, 0, 0, false, false},
        SpotCase{"MoreSpraysCountOnce", false, false, 0, 4, 0, 1, 0, true, false},
        SpotCase{"MudCountsTwiceWhenWiped", false, true, 0, 2, 2, 1, 2, true, true},
        SpotCase{"WindowMudNeverReportsItsSpray", true, false, 1, 1, 3, 0, 0, true, true},
        SpotCase{"WindowMudThatIsMudReportsOneWipe", true, true, 1, 0, 2, 0, 1, false, true},
        SpotCase{"WipedBeforeItWasFullySprayed", false, false, 0, 1, 1, 0, 1, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpotKitchen, AKitchenSpotReportsItsScrubToTheDishes) {
    rt::StaticsRegistry::ResetAll();
    minigames4* dishes = nullptr;
    rt::Node* sponge = nullptr;
    forCollision* spot = nullptr;
    Playroom room([&](Playroom& r) {
        GiveClips(r);
        rt::Node* ctrlNode = MakeNode(r, "Kitchen");
        dishes = ctrlNode->AddComponent<minigames4>();
        dishes->target = 9;
        // One dish in the sink, whose spots these are.
        ForDrag* dish = MakeTool(r, "Dish", nullptr, {5, 5, 0}, {1, 1}, true);
        dishes->dirty.emplace_back(dish);
        dishes->cleaned.emplace_back(MakeNode(r, "Clean", &dish->GetNode()));
        dishes->drop.emplace_back(MakeNode(r, "Spots", &dish->GetNode()));
        spot = MakeSpot(r, "Dirt", nullptr, {0, 0, 0}, 0);
        spot->iskitchen = true;
        spot->first = "Sponge";
        spot->mini = ctrlNode;
        sponge = MakeTarget(r, "Sponge", nullptr, {30, 30, 0}, {0.5f, 0.5f});
        sponge->GetComponent<rt::Collider>()->SetTrigger(true);
    });
    for (int i = 0; i < 2; ++i) {
        Touch(room, *sponge, {0, 0, 0});
        Leave(room, *sponge);
    }
    EXPECT_EQ(dishes->counter, 1);
    EXPECT_TRUE(spot->on);
    rt::StaticsRegistry::ResetAll();
}

// ---- One contact sound at a time.

class SpotSound : public PlayroomTest {
  protected:
    SpotSound()
        : room([this](Playroom& r) {
              GiveClips(r);
              stage = MakeNode(r, "Stage");
              a = MakeSpot(r, "A", stage, {-2, 0, 0}, 0);
              b = MakeSpot(r, "B", stage, {2, 0, 0}, 0);
              c = MakeSpot(r, "C", nullptr, {0, 2, 0}, 0);
              c->windows = true;
              spray = MakeTarget(r, "spray", nullptr, {30, 30, 0}, {0.5f, 0.5f});
              spray->GetComponent<rt::Collider>()->SetTrigger(true);
          }) {}
    void Spray(forCollision* spot) {
        Touch(room, *spray, spot->GetNode().Position());
        Leave(room, *spray);
    }
    int Sounds() const { return room.Plays("wiper.wav") + room.Plays("spray.wav"); }
    rt::Node* stage = nullptr;
    forCollision *a = nullptr, *b = nullptr, *c = nullptr;
    rt::Node* spray = nullptr;
    Playroom room;
};

TEST_F(SpotSound, TwoSpotsWithinASecondBothFoamButOnlyTheFirstSounds) {
    Spray(a);
    Spray(b);
    EXPECT_FLOAT_EQ(a->Opacity(), 0.5f);
    EXPECT_FLOAT_EQ(b->Opacity(), 0.5f);
    EXPECT_EQ(Sounds(), 1);
    EXPECT_TRUE(GameManager::Instance().Forsound);
    room.Seconds(1.25);
    EXPECT_FALSE(GameManager::Instance().Forsound) << "switched off 1.2 s after it began";
    Spray(c);
    EXPECT_EQ(room.Plays("spray.wav"), 1) << "a window spot sprayed sounds like a spray";
    EXPECT_EQ(room.Plays("wiper.wav"), 1);
}

TEST_F(SpotSound, ASpotThatGoesAwayWhileItsSoundPlaysDoesNotSilenceTheOthers) {
    Spray(a);
    EXPECT_TRUE(a->OwnsSound());
    stage->SetActive(false);  // its stage closes within the 1.2 s
    EXPECT_FALSE(GameManager::Instance().Forsound);
    room.Seconds(2);
    Spray(c);
    EXPECT_EQ(Sounds(), 2) << "the next spot is heard";
}

TEST_F(SpotSound, ASpotDestroyedWhileItsSoundPlaysLetsTheFlagGo) {
    Spray(a);
    room.world.Destroy(stage);
    room.Frame();
    EXPECT_FALSE(GameManager::Instance().Forsound);
}

// ---- partiswitch

TEST(Partiswitch, ShowsItsEffectWhileItsNodeHoldsSomething) {
    rt::StaticsRegistry::ResetAll();
    rt::LogCapture log;
    rt::Node *tub = nullptr, *bubbles = nullptr;
    partiswitch* sw = nullptr;
    Playroom room([&](Playroom& r) {
        GiveClips(r);
        tub = MakeNode(r, "Tub");
        bubbles = MakeNode(r, "Bubbles", nullptr, {}, false);
        sw = tub->AddComponent<partiswitch>();
        sw->parti = bubbles;
    });
    EXPECT_FALSE(bubbles->ActiveSelf());
    rt::Node* duck = MakeNode(room, "Duck");
    duck->SetParent(tub);
    room.Frame();
    EXPECT_TRUE(bubbles->ActiveSelf()) << "shown at once";
    EXPECT_FALSE(sw->t);
    duck->SetParent(nullptr);
    room.Frame();
    EXPECT_FALSE(bubbles->ActiveSelf()) << "hidden as soon as the toy is taken out";
    EXPECT_TRUE(sw->t);
    duck->SetParent(tub);
    room.Frame();
    EXPECT_TRUE(bubbles->ActiveSelf()) << "and shown again when it comes back";
    EXPECT_EQ(log.Count("11"), 2) << "one log line each time it is shown";
    rt::StaticsRegistry::ResetAll();
}

}  // namespace
}  // namespace game::test
