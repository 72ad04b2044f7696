// The painting and the picture: ten entries of the brush bring the colour back, the glue works only
// after its entrance, and a finished stage starts again only while its button shows.
#include <gtest/gtest.h>

#include <tuple>

#include "game/core/game_manager.hpp"
#include "game/minigames/minigames3.hpp"
#include "stage_kit.hpp"

namespace game::test {
namespace {

/// The frames with the kit's two close-ups (MakeFramesCloseUps); the scene's painting and picture each
/// hold the button that opens their stage.
class FramesTest : public PlayroomTest {
  protected:
    FramesTest()
        : room([this](Playroom& r) {
              GiveClips(r);
              rt::Node* ctrlNode = MakeNode(r, "Frames");
              c = ctrlNode->AddComponent<minigames3>();
              c->SeperateMask = MakeNode(r, "Mask");
              c->paintinglowcolor = MakeNode(r, "Faded", c->SeperateMask.Get());
              c->fullcolor = MakeNode(r, "Full", c->SeperateMask.Get(), {}, false);
              c->picture = MakeNode(r, "Cracked", c->SeperateMask.Get());
              c->stage1Button = MakeNode(r, "Button", c->paintinglowcolor.Get());
              c->stage2Button = MakeNode(r, "Button", c->picture.Get());
              std::tie(painting, picture) = MakeFramesCloseUps(r, c);
          }) {}
    bool ForMiniGame() const { return GameManager::Instance().ForMiniGame; }
    void Rub(ForDrag* tool, int times) { RubOnTarget(room, tool, times); }
    minigames3* c = nullptr;
    rt::Node* painting = nullptr;
    rt::Node* picture = nullptr;
    Playroom room;
};

TEST_F(FramesTest, TheTenthStrokeBringsThePaintingBack) {
    c->MiniGames1Started();
    EXPECT_TRUE(ForMiniGame());
    EXPECT_FALSE(c->SeperateMask->ActiveSelf()) << "the room's frames are put away while the stage runs";
    EXPECT_TRUE(c->indi1->ActiveSelf());
    Rub(c->brush.Get(), 9);
    EXPECT_NEAR(Alpha(*c->paint), 0.9f, 1e-4f);
    EXPECT_FALSE(c->brush->placed) << "nine strokes are not enough";
    Rub(c->brush.Get(), 1);
    EXPECT_TRUE(c->brush->placed);
    EXPECT_FALSE(c->indi1->ActiveSelf());
    room.Seconds(1.05);
    EXPECT_TRUE(Near(c->brush->GetNode().LocalPosition().xy(), {1.35f, -1.4f}));
    EXPECT_FALSE(ForMiniGame());
    EXPECT_TRUE(c->SeperateMask->ActiveSelf());
    EXPECT_FALSE(c->paintinglowcolor->ActiveSelf());
    EXPECT_TRUE(c->fullcolor->ActiveSelf());
    EXPECT_FALSE(painting->ActiveSelf());
}

TEST_F(FramesTest, TheGlueWorksOnlyAfterItsEntranceAndLeavesNoCrack) {
    c->MiniGames2Started();
    room.Seconds(0.5);
    rt::Node& glue = c->glue->GetNode();
    Rub(c->glue.Get(), 1);  // half-way in, still on its way: nothing
    EXPECT_FLOAT_EQ(Alpha(*c->filled), 0);
    room.Seconds(0.6);
    EXPECT_FALSE(c->glue->placed);
    EXPECT_NEAR(glue.LocalPosition().x, -4, 1e-4f);
    EXPECT_TRUE(c->indi3->ActiveSelf());
    Rub(c->glue.Get(), 9);
    EXPECT_GT(Alpha(*c->crack), 0.05f);
    Rub(c->glue.Get(), 1);
    EXPECT_FLOAT_EQ(Alpha(*c->crack), 0) << "fully clear, whatever it had come down to";
    room.Seconds(1.05);
    EXPECT_FALSE(ForMiniGame());
    EXPECT_FALSE(c->picture->ActiveSelf());
}

TEST_F(FramesTest, OnlyOneStageAtATimeAndDoneStaysDone) {
    c->MiniGames1Started();
    c->MiniGames2Started();
    EXPECT_FALSE(picture->ActiveSelf()) << "the picture waits while the painting runs";
    Rub(c->brush.Get(), 10);
    room.Seconds(1.05);
    EXPECT_FALSE(ForMiniGame());
    c->MiniGames1Started();
    EXPECT_FALSE(ForMiniGame()) << "the painting's button went with the faded painting";
    c->MiniGames2Started();
    EXPECT_TRUE(ForMiniGame());
    EXPECT_TRUE(picture->ActiveSelf());
}

}  // namespace
}  // namespace game::test
