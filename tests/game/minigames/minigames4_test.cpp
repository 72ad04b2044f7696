// The cabinet glass and the dishes: the new pane waits for the broken one to go, three dishes are
// washed one after another, and steps that come after the last dish, or for a dish without dirt, do
// what a child would expect instead of reading past the dishes.
#include <gtest/gtest.h>

#include "game/core/game_manager.hpp"
#include "game/minigames/minigames4.hpp"
#include "runtime/render/particle_emitter.hpp"
#include "stage_kit.hpp"

namespace game::test {
namespace {

/// Cabinet (stage 1): the broken pane at (0, 1), the bin at (-4, -2), the new pane off to the left at
/// (-9, 1), the cabinet frame's target at (2.48, 1). Sink (stage 2): the sink at (-0.61, -2.2), three
/// dishes waiting on the right at (5, 0), the first two with dirt spots under their Spots node, the
/// sponge at (3, -3), the tap, the water and its splash.
class KitchenTest : public PlayroomTest {
  protected:
    explicit KitchenTest(std::vector<int> spots = {3, 1, 2})
        : room([this, spots](Playroom& r) {
              GiveClips(r);
              ctrlNode = MakeNode(r, "Kitchen");
              c = ctrlNode->AddComponent<minigames4>();
              c->stage1Button = MakeNode(r, "CabinetButton");
              c->stage2Button = MakeNode(r, "SinkButton");
              for (const char* n : {"Door", "Open", "Close", "CabinetTap"}) MakeNode(r, n);
              c->Door = r.world.FindByName("Door");
              c->open = r.world.FindByName("Open");
              c->close = r.world.FindByName("Close");
              c->btn = r.world.FindByName("CabinetTap");
              c->bgimg = MakeNode(r, "Dim", nullptr, {}, false);
              cabinet = MakeNode(r, "Cabinet", nullptr, {}, false);
              c->minigame1 = cabinet;
              for (const char* n : {"indi1", "ind2", "indi3"}) MakeNode(r, n, cabinet, {}, false);
              c->indi1 = cabinet->FindChild("indi1");
              c->ind2 = cabinet->FindChild("ind2");
              c->indi3 = cabinet->FindChild("indi3");
              rt::Node* bin = MakeTarget(r, "Bin", cabinet, {-4, -2, 0}, {1.5f, 1.5f});
              c->cabinet = MakeTarget(r, "Frame", cabinet, {2.48f, 1, 0}, {2, 2.5f}, false);
              c->brokenglass = MakeTool(r, "BrokenPane", cabinet, {0, 1, 0}, {1.6f, 2}, true);
              c->brokenglass->isglass = true;
              c->brokenglass->col = bin->GetComponent<rt::Collider>();
              c->glass = MakeTool(r, "NewPane", cabinet, {-9, 1, 0}, {1.6f, 2}, true);
              c->glass->isglass = true;
              c->glass->col = c->cabinet->GetComponent<rt::Collider>();
              for (ForDrag* t : {c->brokenglass.Get(), c->glass.Get()}) t->mini = ctrlNode;

              sinkStage = MakeNode(r, "SinkStage", nullptr, {}, false);
              c->minigame2 = sinkStage;
              c->sinkmain = MakeNode(r, "SinkInRoom");
              for (const char* n : {"indi4", "indi5", "indi6"}) MakeNode(r, n, sinkStage, {}, false);
              c->indi4 = sinkStage->FindChild("indi4");
              c->indi5 = sinkStage->FindChild("indi5");
              c->indi6 = sinkStage->FindChild("indi6");
              c->sink = MakeTarget(r, "Sink", sinkStage, {-0.61f, -2.2f, 0}, {2, 1.2f});
              c->tap = MakeNode(r, "Tap", sinkStage, {}, false);
              c->water = MakeNode(r, "Water", sinkStage)->AddComponent<rt::ParticleEmitter>();
              c->splash = MakeNode(r, "Splash", sinkStage)->AddComponent<rt::ParticleEmitter>();
              c->water->playOnAwake = c->splash->playOnAwake = false;
              c->sponge = MakeTool(r, "Sponge", sinkStage, {3, -3, 0}, {0.8f, 0.8f}, true);
              c->sponge->isponge = true;
              for (size_t i = 0; i < spots.size(); ++i) {
                  ForDrag* dish =
                      MakeTool(r, "Dish" + std::to_string(i), sinkStage, {5, 0, 0}, {1.2f, 1.2f}, true);
                  dish->isclean = true;
                  dish->mini = ctrlNode;
                  dish->col = c->sink->GetComponent<rt::Collider>();
                  c->dirty.emplace_back(dish);
                  c->cleaned.emplace_back(MakePicture(r, "Clean", &dish->GetNode(), {}));
                  rt::Node* dirt = MakeNode(r, "Spots", &dish->GetNode());
                  for (int k = 0; k < spots[i]; ++k) {
                      forCollision* s =
                          MakeSpot(r, "Dirt" + std::to_string(k), dirt,
                                   {-0.4f + 0.4f * static_cast<float>(k), 0, 0}, 0, {0.3f, 0.3f});
                      s->GetNode().GetComponent<rt::Collider>()->SetEnabled(false);
                      s->iskitchen = true;
                      s->first = "Sponge";
                      s->mini = ctrlNode;
                  }
                  c->drop.emplace_back(dirt);
              }
          }) {}

    bool ForMiniGame() const { return GameManager::Instance().ForMiniGame; }
    ForDrag* Dish(size_t i) { return c->dirty[i].Get(); }
    /// Puts the current dish into the sink and waits for its hop.
    void IntoSink() {
        Touch(room, Dish(static_cast<size_t>(c->current))->GetNode(), {-0.61f, -2.2f, 0});
        room.Seconds(0.6);
    }
    /// Scrubs every spot of the current dish twice with the sponge.
    void Scrub() {
        rt::Node* dirt = c->drop[static_cast<size_t>(c->current)].Get();
        for (size_t k = 0; k < dirt->ChildCount(); ++k)
            for (int n = 0; n < 2; ++n) {
                Touch(room, c->sponge->GetNode(), dirt->Child(k)->Position(), 2);
                Leave(room, c->sponge->GetNode(), 2);
            }
    }
    void WashOne() {
        IntoSink();
        Scrub();
        room.Seconds(1.1);
        c->TabParticle();
        room.Seconds(5.1);
    }

    rt::Node* ctrlNode = nullptr;
    minigames4* c = nullptr;
    rt::Node* cabinet = nullptr;
    rt::Node* sinkStage = nullptr;
    Playroom room;
};

TEST_F(KitchenTest, TheNewPaneWaitsForTheBrokenOneAndClosesTheCabinet) {
    c->MiniGames1Started();
    EXPECT_TRUE(ForMiniGame());
    EXPECT_FALSE(c->Door->ActiveSelf());
    EXPECT_FALSE(c->open->ActiveSelf());
    EXPECT_FALSE(c->brokenglass->placed);
    Touch(room, c->brokenglass->GetNode(), {-4, -2, 0});
    EXPECT_TRUE(c->brokenglass->placed);
    room.Seconds(0.55);
    EXPECT_FALSE(c->brokenglass->GetNode().ActiveSelf());
    EXPECT_TRUE(c->indi3->ActiveSelf());
    EXPECT_TRUE(c->glass->placed) << "still sliding in";
    room.Seconds(1.0);
    EXPECT_FALSE(c->glass->placed);
    EXPECT_TRUE(c->isRemove);
    EXPECT_NEAR(c->glass->GetNode().LocalPosition().x, -2.66f, 1e-4f);
    Touch(room, c->glass->GetNode(), {2.48f, 1, 0});
    room.Seconds(0.9);
    EXPECT_TRUE(ForMiniGame()) << "a short rest with the pane in";
    room.Seconds(0.2);
    EXPECT_FALSE(ForMiniGame());
    EXPECT_TRUE(c->open->ActiveSelf());
    EXPECT_TRUE(c->btn->ActiveSelf());
    EXPECT_FALSE(cabinet->ActiveSelf());
}

TEST_F(KitchenTest, ThreeDishesAreWashedOneAfterAnother) {
    c->MiniGames2Started();
    EXPECT_FALSE(c->sinkmain->ActiveSelf());
    EXPECT_FALSE(Dish(0)->placed);
    EXPECT_TRUE(Dish(1)->placed);
    IntoSink();
    EXPECT_EQ(c->target, 3);
    EXPECT_FALSE(c->sponge->placed);
    EXPECT_FALSE(ColliderOn(*c->sink)) << "the sink takes one dish at a time";
    Scrub();
    EXPECT_EQ(c->counter, 3) << "the third scrubbed spot brings the sponge away";
    EXPECT_TRUE(c->sponge->placed);
    room.Seconds(1.1);
    EXPECT_TRUE(c->tap->ActiveSelf());
    EXPECT_TRUE(log.Contains("complete"));
    c->TabParticle();
    EXPECT_FALSE(c->tap->ActiveSelf()) << "the tap hides itself: once per dish";
    EXPECT_TRUE(c->water->IsEmitting());
    EXPECT_EQ(room.Audio().PlayCount("water.wav"), 1);
    room.Seconds(2.1);
    EXPECT_FALSE(c->water->IsEmitting());
    EXPECT_FALSE(ColliderOn(*c->sink));
    room.Seconds(3.0);
    EXPECT_EQ(c->current, 1);
    EXPECT_TRUE(ColliderOn(*c->sink)) << "the next dish may go in once the clean one has slid away";
    EXPECT_FALSE(Dish(1)->placed);
    WashOne();
    WashOne();
    EXPECT_EQ(c->current, 3);
    EXPECT_FALSE(ForMiniGame());
    EXPECT_FALSE(sinkStage->ActiveSelf());
    EXPECT_TRUE(c->StageDone(2));
}

TEST_F(KitchenTest, NothingAfterTheLastDishReadsPastTheDishes) {
    c->MiniGames2Started();
    for (int i = 0; i < 3; ++i) WashOne();
    ASSERT_EQ(c->current, 3);
    c->stage2Button->SetActive(false);  // its button went with the dirty sink
    c->MiniGames2Started();
    EXPECT_FALSE(ForMiniGame()) << "the done stage does not start again";
    c->ItemPlaced();
    c->OnSponge();
    c->TabParticle();
    c->OnCleaned();
    room.Seconds(6);
    EXPECT_EQ(c->current, 3);
    EXPECT_FALSE(ForMiniGame());
    // The glass task after the dishes plays as ever.
    c->MiniGames1Started();
    EXPECT_TRUE(ForMiniGame());
    EXPECT_FALSE(c->brokenglass->placed);
}

TEST_F(KitchenTest, DishesStartAgainFromTheFirstWhenTheirButtonShowsAgain) {
    c->MiniGames2Started();
    for (int i = 0; i < 3; ++i) WashOne();
    c->MiniGames2Started();
    EXPECT_TRUE(ForMiniGame());
    EXPECT_EQ(c->current, 0);
    EXPECT_TRUE(Near(Dish(0)->GetNode().LocalPosition().xy(), {5, 0}));
    EXPECT_TRUE(c->drop[0]->ActiveSelf()) << "the dirt is back on the first dish";
    EXPECT_FALSE(Dish(0)->placed);
    WashOne();
    EXPECT_EQ(c->current, 1);
}

class KitchenWithoutDirt : public KitchenTest {
  protected:
    KitchenWithoutDirt() : KitchenTest({0, 2, 0}) {}
};

TEST_F(KitchenWithoutDirt, ADishWithoutDirtIsCleanAtOnce) {
    c->MiniGames2Started();
    IntoSink();
    EXPECT_TRUE(c->sponge->placed) << "nothing to scrub: the sponge stays put";
    room.Seconds(1.1);
    EXPECT_TRUE(c->tap->ActiveSelf()) << "straight to the rinse";
    c->TabParticle();
    room.Seconds(5.1);
    EXPECT_EQ(c->current, 1);
    WashOne();
    IntoSink();
    room.Seconds(1.1);
    c->TabParticle();
    room.Seconds(5.1);
    EXPECT_FALSE(ForMiniGame());
}

}  // namespace
}  // namespace game::test
