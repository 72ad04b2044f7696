// Mended things stay mended: a room's save, captured after the painting was finished and while the
// picture's stage was still under way, brings the painting back in its colours in a fresh copy of the
// room (silently: no sparkles, no cheer) and the picture still cracked, ready to be glued from the
// start. A save that says neither done nor not done of a stage is refused whole.
#include <gtest/gtest.h>

#include <memory>

#include "game/core/game_manager.hpp"
#include "game/minigames/minigames3.hpp"
#include "game/saves/room_arrangement.hpp"
#include "game/saves/room_keys.hpp"
#include "game/saves/saves_registration.hpp"
#include "runtime/core/statics.hpp"
#include "runtime/render/particle_emitter.hpp"
#include "stage_kit.hpp"

namespace game::test {
namespace {

constexpr const char* kRoom = "Workshop";

/// The workshop's frames, one visit of them: the faded painting and the cracked picture in the room,
/// each the button of its stage, a sparkle reward for each, and the two close-ups with their tools.
struct Visit {
    Visit()
        : room([this](Playroom& r) {
              GiveClips(r);
              rt::Node* ctrlNode = MakeNode(r, "Frames");
              c = ctrlNode->AddComponent<minigames3>();
              c->SeperateMask = MakeNode(r, "Mask");
              c->paintinglowcolor = MakeNode(r, "Faded", c->SeperateMask.Get());
              c->fullcolor = MakeNode(r, "Full", c->SeperateMask.Get(), {}, false);
              c->picture = MakeNode(r, "Cracked", c->SeperateMask.Get());
              c->stage1Button = c->paintinglowcolor;
              c->stage2Button = c->picture;
              for (int i = 0; i < 2; ++i) {
                  rt::Node* reward = MakeNode(r, i == 0 ? "PaintingSparkles" : "PictureSparkles", nullptr, {}, false);
                  reward->AddComponent<rt::ParticleEmitter>()->playOnAwake = false;
                  (i == 0 ? c->stage1Reward : c->stage2Reward) = reward;
              }
              MakeFramesCloseUps(r, c);
          }) {
        keys.Build(room.world);
        arrangement.Build(keys);
    }
    void Rub(ForDrag* tool, int times) { RubOnTarget(room, tool, times); }
    rt::Json Capture() { return arrangement.Capture(kRoom, keys); }
    RoomArrangement::Result Apply(const rt::Json& doc) { return arrangement.Apply(doc, kRoom, keys); }

    minigames3* c = nullptr;
    Playroom room;
    RoomKeys keys;
    RoomArrangement arrangement;
};

rt::Json& StateOf(rt::Json& doc) {
    for (rt::Json& t : doc["things"])
        if (t["path"] == "Frames" && t["kind"] == "minigames3") return t["state"];
    ADD_FAILURE() << "no state of the frames' controller in the save";
    static rt::Json none;
    return none;
}

class MiniGameSavesTest : public PlayroomTest {
  protected:
    MiniGameSavesTest() { RegisterSavesComponents(); }
    /// Between two visits the class-wide statics go back as a scene change leaves them.
    static void NextVisit() { rt::StaticsRegistry::ResetAll(); }

    /// A save of the frames with the painting finished and the picture's glue half put on.
    static rt::Json PaintedAndHalfGlued() {
        Visit v;
        v.c->MiniGames1Started();
        v.Rub(v.c->brush.Get(), 10);
        v.room.Seconds(1.05);
        EXPECT_TRUE(v.c->StageDone(1));
        v.c->MiniGames2Started();
        v.room.Seconds(1.05);
        v.Rub(v.c->glue.Get(), 4);
        EXPECT_EQ(v.c->RunningStage(), 2);
        return v.Capture();
    }
};

TEST_F(MiniGameSavesTest, AFinishedStageComesBackMendedSilentlyAndOneUnderWayFromItsStart) {
    rt::Json doc = PaintedAndHalfGlued();
    NextVisit();
    Visit v;
    minigames3& c = *v.c;
    const int cheers = v.room.Plays("cheer.wav");
    const RoomArrangement::Result result = v.Apply(doc);
    ASSERT_TRUE(result.fault.empty()) << result.fault;
    v.room.Frames(3);

    EXPECT_TRUE(c.StageDone(1));
    EXPECT_FALSE(c.paintinglowcolor->ActiveSelf());
    EXPECT_TRUE(c.fullcolor->ActiveSelf()) << "the painting hangs in its colours";
    EXPECT_TRUE(c.stage1Reward->ActiveSelf());
    EXPECT_FALSE(c.stage1Reward->GetComponent<rt::ParticleEmitter>()->IsPlaying()) << "no sparkles";
    EXPECT_EQ(v.room.Plays("cheer.wav"), cheers) << "no cheer";
    EXPECT_FALSE(GameManager::Instance().ForMiniGame);
    EXPECT_FALSE(c.minigames1->ActiveSelf()) << "no close-up open";

    EXPECT_FALSE(c.StageDone(2)) << "the picture was left half-way";
    EXPECT_TRUE(c.picture->ActiveSelf()) << "still cracked";
    EXPECT_FALSE(c.stage2Reward->ActiveSelf());

    // The mended painting's button went with the faded look, so its stage stays done; the picture
    // opens and is glued from its beginning.
    c.MiniGames1Started();
    EXPECT_EQ(c.RunningStage(), 0);
    c.MiniGames2Started();
    EXPECT_EQ(c.RunningStage(), 2);
    v.room.Seconds(1.05);
    v.Rub(c.glue.Get(), 9);
    EXPECT_FALSE(c.glue->placed) << "nine dabs on a crack that came back whole are not enough";
    v.Rub(c.glue.Get(), 1);
    v.room.Seconds(1.05);
    EXPECT_TRUE(c.StageDone(2));
    EXPECT_FALSE(c.picture->ActiveSelf());
}

TEST_F(MiniGameSavesTest, AStageNeitherDoneNorNotDoneIsRefusedWhole) {
    const rt::Json good = PaintedAndHalfGlued();
    struct Case {
        const char* name;
        void (*spoil)(rt::Json& state);
    };
    const Case cases[] = {
        {"done as a word", [](rt::Json& s) { s["stage1"] = "yes"; }},
        {"done as a number", [](rt::Json& s) { s["stage1"] = 1; }},
        {"no word of the second stage", [](rt::Json& s) { s.erase("stage2"); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        rt::Json doc = good;
        k.spoil(StateOf(doc));
        NextVisit();
        Visit v;
        const RoomArrangement::Result result = v.Apply(doc);
        EXPECT_FALSE(result.fault.empty());
        EXPECT_FALSE(v.c->StageDone(1));
        EXPECT_TRUE(v.c->paintinglowcolor->ActiveSelf()) << "nothing of the save was put back";
        EXPECT_FALSE(v.c->fullcolor->ActiveSelf());
    }
}

}  // namespace
}  // namespace game::test
