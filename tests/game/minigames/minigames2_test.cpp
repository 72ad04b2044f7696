// The bathtub crack and the broken tiles: the glue tube that works only once its cap is off and fills
// one step per entry, the tiles knocked out and replaced through buttons that wake up in turn, and tile
// indices that name no tile.
#include <gtest/gtest.h>

#include "game/core/game_manager.hpp"
#include "game/minigames/minigames2.hpp"
#include "runtime/ui/canvas.hpp"
#include "runtime/ui/ui_button.hpp"
#include "runtime/ui/ui_image.hpp"
#include "runtime/ui/ui_rect.hpp"
#include "stage_kit.hpp"

namespace game::test {
namespace {

/// The bathroom's two stages in small. Tub (stage 1): the tube at (-3, -1) with its cap as a child and
/// its stream as its first child, the crack's target at (2, 0) and its fill picture. Tiles (stage 2):
/// three broken tiles at x -2, 0, 2 (y 1) with a tap button each, three new tiles waiting at scale 0,
/// and a bar of three buttons that slides in from x 300.
class BathTest : public PlayroomTest {
  protected:
    BathTest()
        : room([this](Playroom& r) {
              GiveClips(r);
              rt::Node* ctrlNode = MakeNode(r, "Bathroom");
              c = ctrlNode->AddComponent<minigames2>();
              c->tubcrack = MakeNode(r, "TubCrack");
              c->tilecrack = MakeNode(r, "TileCrack");
              c->bgimg = MakeNode(r, "Dim", nullptr, {}, false);
              tub = MakeNode(r, "Tub", nullptr, {}, false);
              c->minigame1 = tub;
              c->fill = MakePicture(r, "Fill", tub, {2, 0, 0}, 0);
              c->g1 = MakeNode(r, "GlueShine", tub, {}, false);
              for (const char* n : {"indi1", "indi2"}) MakeNode(r, n, tub, {}, false);
              c->indi1 = tub->FindChild("indi1");
              c->indi2 = tub->FindChild("indi2");
              rt::Node* crack = MakeTarget(r, "Crack", tub, {2, 0, 0}, {1.5f, 1});
              ForDrag* tube = MakeTool(r, "Tube", tub, {-3, -1, 0}, {0.8f, 1.6f}, true);
              tube->isglue = true;
              tube->mini = ctrlNode;
              tube->col = crack->GetComponent<rt::Collider>();
              tube->indi1 = c->indi1;
              tube->indi2 = c->indi2;
              MakeNode(r, "Stream", &tube->GetNode(), {0, 1, 0}, false);
              c->cap = MakeNode(r, "Cap", &tube->GetNode(), {0, 0.9f, 0});
              tube->GetNode().SetActive(false);
              c->glue = tube;

              rt::Node* canvas = MakeNode(r, "StageCanvas");
              canvas->AddComponent<rt::Canvas>();
              c->btns1 = MakeNode(r, "TubButtons", canvas, {}, false);
              c->gluebtn = Button(r, "GlueButton", c->btns1.Get(), {-500, -280}, true);
              c->capbtn = &Button(r, "CapButton", canvas, {0, 0}, true)->GetNode();
              c->capbtn->SetActive(false);

              tiles = MakeNode(r, "Tiles", nullptr, {}, false);
              c->minigame2 = tiles;
              c->btns2 = MakeNode(r, "TileButtons", canvas, {}, false);
              rt::Node* bar = MakeNode(r, "Bar", c->btns2.Get(), {}, false);
              auto* barRect = bar->AddComponent<rt::UiRect>();
              barRect->anchorMin = barRect->anchorMax = {1, 0.5f};
              barRect->anchoredPosition = {300, 0};
              c->bar = bar;
              for (int i = 0; i < 3; ++i) {
                  const float x = -2.0f + 2.0f * static_cast<float>(i);
                  c->TilesBroken2.emplace_back(
                      MakePicture(r, "Broken" + std::to_string(i), tiles, {x, 1, 0}));
                  rt::Node* tile = MakePicture(r, "New" + std::to_string(i), tiles, {x, -1.5f, 0});
                  tile->SetLocalScale({0, 0, 1});
                  c->Tiles.emplace_back(tile);
                  c->TilesBroken.emplace_back(
                      Button(r, "Knock" + std::to_string(i), c->btns2.Get(), {x * 72, 72}, false));
                  c->TileBtns.emplace_back(
                      Button(r, "Place" + std::to_string(i), bar, {0, -150.0f + 150.0f * i}, false));
              }
          }) {}

    static rt::UiButton* Button(Playroom& r, const std::string& name, rt::Node* parent, rt::Vec2 at,
                                bool interactable) {
        rt::Node* n = MakeNode(r, name, parent);
        auto* rect = n->AddComponent<rt::UiRect>();
        rect->anchoredPosition = at;
        rect->sizeDelta = {120, 120};
        n->AddComponent<rt::UiImage>();
        auto* b = n->AddComponent<rt::UiButton>();
        b->interactable = interactable;
        return b;
    }
    bool ForMiniGame() const { return GameManager::Instance().ForMiniGame; }
    /// One entry of the tube over the crack (it leaves again afterwards).
    void Rub() {
        Touch(room, c->glue->GetNode(), {2, 0, 0});
        Leave(room, c->glue->GetNode());
    }
    void Knock(int i) { c->BrokenClick(i); }

    minigames2* c = nullptr;
    rt::Node* tub = nullptr;
    rt::Node* tiles = nullptr;
    Playroom room;
};

TEST_F(BathTest, TheCrackIsGluedOnceTheCapIsOff) {
    GameManager::Instance().ForMiniGame = false;
    c->MiniGame1Started();
    EXPECT_TRUE(ForMiniGame());
    EXPECT_TRUE(c->btns1->ActiveSelf());
    c->OnGlue();
    EXPECT_TRUE(c->glue->GetNode().ActiveSelf());
    EXPECT_TRUE(c->capbtn->ActiveSelf());
    EXPECT_FALSE(c->gluebtn->interactable) << "the glue button works once";
    // With the cap on the tube goes nowhere: no press lifts it and no contact fills.
    room.Press(c->glue->GetNode().Position());
    EXPECT_FALSE(c->glue->IsHeld());
    room.Release();
    Rub();
    EXPECT_FLOAT_EQ(Alpha(*c->fill), 0);

    c->OnCap();
    EXPECT_FALSE(c->capbtn->ActiveSelf());
    EXPECT_TRUE(c->glue->placed) << "still capped while the cap hops off";
    room.Seconds(0.55);
    EXPECT_FALSE(c->glue->placed);
    EXPECT_EQ(c->cap->Parent(), tub) << "the cap stays behind on the stage";
    EXPECT_TRUE(c->indi1->ActiveSelf());

    // Holding still counts one step; each new entry one more; the fifth fills the crack.
    Touch(room, c->glue->GetNode(), {2, 0, 0}, 30);
    EXPECT_NEAR(Alpha(*c->fill), 0.2f, 1e-5f);
    EXPECT_TRUE(c->g1->ActiveSelf());
    Leave(room, c->glue->GetNode());
    for (int i = 0; i < 3; ++i) Rub();
    EXPECT_NEAR(Alpha(*c->fill), 0.8f, 1e-5f);
    EXPECT_FALSE(c->glue->placed) << "the fourth entry is not enough";
    Rub();
    EXPECT_FLOAT_EQ(Alpha(*c->fill), 1);
    EXPECT_TRUE(c->glue->placed);
    EXPECT_FALSE(c->g1->ActiveSelf());
    room.Seconds(1.1);
    EXPECT_FALSE(ForMiniGame());
    EXPECT_FALSE(c->tubcrack->ActiveSelf());
    EXPECT_FALSE(tub->ActiveSelf());
    EXPECT_EQ(room.Plays("cheer.wav"), 1);
}

TEST_F(BathTest, TilesAreKnockedOutThenReplacedFromTheBar) {
    c->MiniGame2Started();
    EXPECT_TRUE(ForMiniGame());
    room.Seconds(0.3);
    EXPECT_FALSE(c->TilesBroken[0]->Click()) << "no tap during the first pulse";
    room.Seconds(0.2);
    EXPECT_TRUE(c->TilesBroken[0]->interactable);
    for (int i = 0; i < 3; ++i) {
        Knock(i);
        EXPECT_FALSE(c->TilesBroken[static_cast<size_t>(i)]->GetNode().ActiveSelf());
    }
    room.Seconds(0.55);
    EXPECT_FLOAT_EQ(c->TilesBroken2[1]->LocalScale().x, 0) << "knocked out";
    EXPECT_TRUE(c->bar->ActiveSelf());
    EXPECT_EQ(c->count, 0) << "the count starts again for the new tiles";
    EXPECT_FALSE(c->TileBtns[0]->interactable) << "not while the bar slides in";
    room.Seconds(0.5);
    EXPECT_TRUE(c->TileBtns[0]->interactable);
    EXPECT_FLOAT_EQ(c->bar->GetComponent<rt::UiRect>()->anchoredPosition.x, -600);

    for (int i = 2; i >= 0; --i) c->PlaceClick(i);
    room.Seconds(0.6);
    for (int i = 0; i < 3; ++i) {
        rt::Node* tile = c->Tiles[static_cast<size_t>(i)].Get();
        EXPECT_TRUE(
            Near(tile->LocalPosition().xy(), c->TilesBroken2[static_cast<size_t>(i)]->LocalPosition().xy()));
        EXPECT_NEAR(tile->LocalScale().x, 1, 1e-4f);
    }
    room.Seconds(2.0);
    EXPECT_TRUE(ForMiniGame()) << "1 s of rest and a 2 s slide";
    room.Seconds(0.6);
    EXPECT_FALSE(ForMiniGame());
    EXPECT_FALSE(c->tilecrack->ActiveSelf());
    EXPECT_FALSE(c->bar->ActiveSelf());
}

TEST_F(BathTest, ATileIndexThatNamesNoTileChangesNothing) {
    c->MiniGame2Started();
    room.Seconds(0.5);
    for (int i : {-1, 3, 7}) {
        c->BrokenClick(i);
        c->PlaceClick(i);
    }
    EXPECT_EQ(c->count, 0);
    EXPECT_EQ(log.Count("minigames2 on 'Bathroom': BrokenClick(3) names no tile (tiles 0 to 2, in all of "
                        "TilesBroken, Tiles, TileBtns and TilesBroken2)"),
              1);
    // A scene whose lists are short: tile 2 has no button in the bar, so it is no tile of the game.
    c->TileBtns.pop_back();
    for (int i = 0; i < 3; ++i) c->BrokenClick(i);
    EXPECT_EQ(c->count, 2);
    EXPECT_TRUE(c->TilesBroken[2]->GetNode().ActiveSelf()) << "tile 2 is not knocked out";
    EXPECT_FALSE(c->bar->ActiveSelf());
}

}  // namespace
}  // namespace game::test
