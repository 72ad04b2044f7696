// The stairs and cleaning mini-game, played by putting its tools on their targets, and the rule for
// when a stage may start.
#include <gtest/gtest.h>

#include "game/core/game_manager.hpp"
#include "game/minigames/minigames1.hpp"
#include "runtime/core/log.hpp"
#include "runtime/ui/canvas.hpp"
#include "runtime/ui/ui_button.hpp"
#include "runtime/ui/ui_image.hpp"
#include "runtime/ui/ui_rect.hpp"
#include "stage_kit.hpp"

namespace game::test {
namespace {

/// The workshop's two stages in small:
///   Stairs (stage 1): broken logs at (-1, 1) and (1, 1), their bin at (-4, -2.5); the bed at (0, 1)
///   with the fitted-log pictures Remove1 (-1, 1) and Remove2 (1, 1); four holes at x -0.75 .. 0.75,
///   y 0, each holding its hidden placed nail; four nails waiting at y -2; the screwdriver at (3, -2).
///   Window (stage 2): the sprayer "spray" at (3.5, -0.5), the cloth "cleaner" off to the right at
///   (9, -0.5); three mud spots under Drops and two spots of window mud that are also mud, so the
///   wiping ends after 3 + 5 reports.
class StairsTest : public PlayroomTest {
  protected:
    StairsTest()
        : room([this](Playroom& r) {
              GiveClips(r);
              ctrlNode = MakeNode(r, "Workshop");
              c = ctrlNode->AddComponent<minigames1>();
              c->StairsBroke = MakeNode(r, "StairsBroke");
              c->StairsMended = MakeNode(r, "StairsMended", nullptr, {}, false);
              c->dirty = MakeNode(r, "WindowDirty");
              c->cleaned = MakeNode(r, "WindowClean", nullptr, {}, false);
              c->bgimg = MakeNode(r, "Dim", nullptr, {}, false);
              c->stage1Button = MakeNode(r, "StairsButton", c->StairsBroke.Get());
              c->stage1Reward = MakeNode(r, "Sparkles", nullptr, {}, false);
              for (const char* n : {"indi1", "indi2", "indi3", "indi4", "indi6", "indi7"})
                  hints.push_back(MakeNode(r, n, nullptr, {}, false));
              c->indi1 = hints[0];
              c->indi2 = hints[1];
              c->indi3 = hints[2];
              c->indi4 = hints[3];
              c->indi6 = hints[4];
              c->indi7 = hints[5];
              c->indi8 = MakeNode(r, "indi8", nullptr, {-0.75f, -1, 0}, false);

              rt::Node* canvas = MakeNode(r, "StageCanvas");
              canvas->AddComponent<rt::Canvas>();
              c->btns1 = MakeNode(r, "Buttons", canvas, {}, false);
              c->logbtn = Button(r, "LogButton", c->btns1.Get(), {-500, -280});
              c->screwbtn = Button(r, "ScrewButton", c->btns1.Get(), {-340, -280});

              stairs = MakeNode(r, "Stairs", nullptr, {}, false);
              c->minigame1 = stairs;
              rt::Node* bin = MakeTarget(r, "Bin", stairs, {-4, -2.5f, 0}, {1.5f, 1.5f});
              c->block1 = Log(r, "Broken1", {-1, 1, 0}, bin);
              c->block2 = Log(r, "Broken2", {1, 1, 0}, bin);
              c->block1->isblocks = c->block2->isblocks = true;
              c->bed = MakeTarget(r, "Bed", stairs, {0, 1, 0}, {3, 0.6f}, false);
              c->block = Log(r, "NewLog", {1.9f, 1.18f, 0}, c->bed.Get());
              c->block->isablock = true;
              c->block->GetNode().SetActive(false);
              c->remove1 = MakeNode(r, "Remove1", stairs, {-1, 1, 0}, false);
              c->remove2 = MakeNode(r, "Remove2", stairs, {1, 1, 0}, false);
              for (int i = 0; i < 4; ++i) {
                  const float x = -0.75f + 0.5f * static_cast<float>(i);
                  rt::Node* hole = MakeNode(r, "Hole" + std::to_string(i), stairs, {x, 0, 0});
                  rt::Node* placed = MakeTarget(r, "PlacedNail", hole, {}, {0.3f, 0.3f});
                  placed->SetActive(false);
                  c->placednails.emplace_back(placed);
                  rt::Node* target = MakeTarget(r, "NailHole", hole, {}, {0.3f, 0.3f});
                  ForDrag* nail =
                      MakeTool(r, "Nail" + std::to_string(i), stairs, {x, -2, 0}, {0.3f, 0.6f}, true);
                  nail->isnails = true;
                  nail->mini = ctrlNode;
                  nail->col = target->GetComponent<rt::Collider>();
                  c->nails.emplace_back(nail);
              }
              c->screwdriver = MakeTool(r, "Screwdriver", stairs, {3, -2, 0}, {0.4f, 1.2f}, true);
              c->screwdriver->iscrew = true;
              c->screwdriver->mini = ctrlNode;
              c->screwdriver->col = c->placednails[0]->GetComponent<rt::Collider>();
              c->screwdriver->GetNode().SetActive(false);

              window = MakeNode(r, "Window", nullptr, {}, false);
              c->minigame2 = window;
              c->drops = MakeNode(r, "Drops", window);
              c->sprayer = MakeTool(r, "spray", window, {3.5f, -0.5f, 0}, {0.8f, 1}, true);
              c->sprayer->isponge = true;  // no contact step of its own: the spots react to it
              c->sprayer->GetNode().SetActive(false);
              mist = MakeNode(r, "Mist", &c->sprayer->GetNode(), {}, false);
              c->cleaner = MakeTool(r, "cleaner", window, {9, -0.5f, 0}, {0.8f, 0.8f});
              c->cleaner->isponge = true;
              c->cleaner->GetNode().GetComponent<rt::Collider>()->SetEnabled(false);
              for (int i = 0; i < 3; ++i) {
                  forCollision* s = MakeSpot(r, "Foam" + std::to_string(i), c->drops.Get(),
                                             {-2.0f + 2.0f * static_cast<float>(i), 1.5f, 0}, 0);
                  s->mud = true;
                  s->mini = ctrlNode;
                  spots.push_back(s);
              }
              for (int i = 0; i < 2; ++i) {
                  forCollision* s = MakeSpot(r, "Grime" + std::to_string(i), window,
                                             {-1.0f + 2.0f * static_cast<float>(i), -1.5f, 0}, 1);
                  s->windowmud = s->mud = true;
                  s->first = "nothing sprays grime";
                  s->mini = ctrlNode;
                  spots.push_back(s);
              }
          }) {}

    static rt::UiButton* Button(Playroom& r, const std::string& name, rt::Node* parent, rt::Vec2 at) {
        rt::Node* n = MakeNode(r, name, parent);
        auto* rect = n->AddComponent<rt::UiRect>();
        rect->anchoredPosition = at;
        rect->sizeDelta = {120, 120};
        n->AddComponent<rt::UiImage>();
        auto* b = n->AddComponent<rt::UiButton>();
        b->interactable = false;
        return b;
    }
    ForDrag* Log(Playroom& r, const std::string& name, rt::Vec3 at, rt::Node* target) {
        ForDrag* t = MakeTool(r, name, stairs, at, {1.6f, 0.5f}, true);
        t->mini = ctrlNode;
        t->col = target->GetComponent<rt::Collider>();
        return t;
    }

    bool ForMiniGame() const { return GameManager::Instance().ForMiniGame; }
    /// Throws both broken logs away (each takes its 0.5 s hop).
    void ThrowBrokenLogs() {
        Touch(room, c->block1->GetNode(), {-4, -2.5f, 0});
        room.Seconds(0.6);
        Touch(room, c->block2->GetNode(), {-4, -2.5f, 0});
        room.Seconds(0.6);
    }
    void FitNewLog() {
        c->OnLog();
        room.Frames(2);
        Touch(room, c->block->GetNode(), {0, 1, 0});
        room.Seconds(0.6);
    }
    void PutNail(int i) {
        Touch(room, c->nails[static_cast<size_t>(i)]->GetNode(),
              {-0.75f + 0.5f * static_cast<float>(i), 0, 0});
        room.Seconds(0.6);
    }
    /// Takes the screwdriver to placed nail i and waits for its screwing (0.9 s) and return (0.25 s).
    void Screw(int i) {
        Touch(room, c->screwdriver->GetNode(), c->placednails[static_cast<size_t>(i)]->Position());
        room.Seconds(1.3);
    }
    void PlayStage1() {
        c->MiniGame1Started();
        ThrowBrokenLogs();
        FitNewLog();
        FitNewLog();
        for (int i = 0; i < 4; ++i) PutNail(i);
        c->OnScrew();
        room.Frames(2);
        for (int i = 0; i < 4; ++i) Screw(i);
        room.Seconds(1.2);
    }
    void Wipe(forCollision* s, int times) {
        for (int i = 0; i < times; ++i) {
            Touch(room, c->cleaner->GetNode(), s->GetNode().Position());
            Leave(room, c->cleaner->GetNode());
        }
    }

    rt::Node* ctrlNode = nullptr;
    minigames1* c = nullptr;
    rt::Node* stairs = nullptr;
    rt::Node* window = nullptr;
    rt::Node* mist = nullptr;
    std::vector<rt::Node*> hints;
    std::vector<forCollision*> spots;
    Playroom room;
};

TEST_F(StairsTest, StairsAreMendedStepByStep) {
    c->MiniGame1Started();
    EXPECT_TRUE(ForMiniGame());
    EXPECT_TRUE(stairs->ActiveSelf());
    EXPECT_TRUE(c->indi1->ActiveSelf());
    EXPECT_FALSE(c->block1->placed);
    EXPECT_TRUE(c->block2->placed) << "one broken log at a time";
    EXPECT_EQ(room.Plays("click.wav"), 1);

    ThrowBrokenLogs();
    EXPECT_TRUE(c->logbtn->interactable) << "the log button works once both broken logs are gone";
    EXPECT_TRUE(ColliderOn(*c->bed));

    // Twice on the log button before the log is in: still one log, where the button puts it.
    c->OnLog();
    c->OnLog();
    EXPECT_TRUE(c->block->GetNode().ActiveSelf());
    EXPECT_TRUE(Near(c->block->GetNode().LocalPosition().xy(), {1.9f, 1.18f}));
    EXPECT_TRUE(c->indi3->ActiveSelf());
    Touch(room, c->block->GetNode(), {0, 1, 0});
    room.Seconds(0.6);
    EXPECT_TRUE(c->remove1->ActiveSelf());
    EXPECT_FALSE(c->block->GetNode().ActiveSelf());

    FitNewLog();
    EXPECT_TRUE(c->remove2->ActiveSelf());
    EXPECT_FALSE(c->logbtn->interactable) << "no more logs after the second";
    EXPECT_FALSE(c->logbtn->Click()) << "the spent button does not fire";

    // The nails, one after another; the nail hint steps 0.5 to the right with each.
    EXPECT_TRUE(c->indi8->ActiveSelf());
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(c->nails[static_cast<size_t>(i)]->placed) << "nail " << i << " is handed out";
        if (i < 3) {
            EXPECT_TRUE(c->nails[static_cast<size_t>(i) + 1]->placed);
        }
        PutNail(i);
        EXPECT_NEAR(c->indi8->Position().x, -0.75f + 0.5f * static_cast<float>(i + 1), 1e-4f);
        EXPECT_TRUE(c->placednails[static_cast<size_t>(i)]->ActiveSelf());
        EXPECT_FALSE(c->nails[static_cast<size_t>(i)]->GetNode().ActiveSelf());
    }
    EXPECT_EQ(c->nailcount, 4);
    EXPECT_TRUE(c->screwbtn->interactable);

    c->OnScrew();
    EXPECT_TRUE(c->screwdriver->GetNode().ActiveSelf());
    EXPECT_TRUE(c->indi4->ActiveSelf());
    EXPECT_EQ(c->nailcount, 0);
    room.Frames(2);
    // The screws go in any order among the throbbing nails.
    for (int i : {2, 0, 3}) {
        Screw(i);
        EXPECT_FALSE(c->placednails[static_cast<size_t>(i)]->ActiveSelf());
        EXPECT_FALSE(c->screwbtn->interactable);
        EXPECT_FALSE(c->screwdriver->placed) << "ready for the next nail";
    }
    EXPECT_TRUE(ForMiniGame());
    Touch(room, c->screwdriver->GetNode(), c->placednails[1]->Position());
    room.Seconds(0.95);  // in and screwed: the screwdriver leaves, the stairs are not mended yet
    EXPECT_EQ(c->nailcount, 4);
    EXPECT_TRUE(c->StairsBroke->ActiveSelf());
    room.Seconds(1.1);
    EXPECT_FALSE(c->StairsBroke->ActiveSelf());
    EXPECT_TRUE(c->StairsMended->ActiveSelf());
    EXPECT_FALSE(stairs->ActiveSelf());
    EXPECT_FALSE(c->bgimg->ActiveSelf());
    EXPECT_FALSE(ForMiniGame());
    EXPECT_TRUE(c->stage1Reward->ActiveSelf());
    EXPECT_EQ(room.Plays("cheer.wav"), 1);
    EXPECT_TRUE(log.Contains("completed"));
}

TEST_F(StairsTest, TheScrewdriverStaysLockedWhenTheLastNailSendsItAway) {
    // The fourth screwing ends with the screwdriver on its own way home while the stage sends it off;
    // its homecoming must not hand it out again.
    PlayStage1();
    EXPECT_TRUE(c->screwdriver->placed);
    EXPECT_FALSE(ColliderOn(c->screwdriver->GetNode()));
    EXPECT_TRUE(Near(c->screwdriver->GetNode().LocalPosition().xy(), {2.1f, -2.35f}));
}

TEST_F(StairsTest, WindowIsSprayedThenWipedClean) {
    c->MiniGame2Started();
    EXPECT_EQ(c->countChild, 3);
    EXPECT_TRUE(c->indi6->ActiveSelf());
    EXPECT_FALSE(c->sprayer->placed);
    rt::Node& sprayer = c->sprayer->GetNode();
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 2; ++k) {
            EXPECT_FALSE(ColliderOn(c->cleaner->GetNode())) << "the cloth waits off stage";
            Touch(room, sprayer, spots[static_cast<size_t>(i)]->GetNode().Position());
            Leave(room, sprayer);
        }
    EXPECT_TRUE(c->sprayer->placed) << "the third foamy spot takes the sprayer away";
    room.Seconds(1.6);
    EXPECT_NEAR(sprayer.LocalPosition().x, 7, 1e-4f);
    EXPECT_NEAR(c->cleaner->GetNode().LocalPosition().x, 3.5f, 1e-4f);
    EXPECT_TRUE(ColliderOn(c->cleaner->GetNode()));
    EXPECT_TRUE(c->indi6->ActiveSelf());
    EXPECT_EQ(c->nailcount, 0);

    // Wiping: the three mud spots report twice each, the two spots of grime once: 8 = 3 + 5.
    Wipe(spots[3], 2);
    Wipe(spots[0], 2);
    Wipe(spots[1], 2);
    Wipe(spots[4], 2);
    EXPECT_EQ(c->nailcount, 6);
    EXPECT_FALSE(c->cleaner->placed);
    Wipe(spots[2], 2);
    EXPECT_TRUE(c->cleaner->placed);
    room.Seconds(1.6);
    EXPECT_TRUE(c->cleaned->ActiveSelf());
    EXPECT_FALSE(c->dirty->ActiveSelf());
    EXPECT_FALSE(window->ActiveSelf());
    EXPECT_FALSE(ForMiniGame());
}

// ---- When a stage may start.

TEST_F(StairsTest, AStageThatRunsRefusesASecondStart) {
    c->MiniGame1Started();
    ThrowBrokenLogs();
    c->MiniGame1Started();
    EXPECT_TRUE(c->logbtn->interactable) << "the second start changed nothing";
    EXPECT_TRUE(c->block1->placed) << "the thrown log is not handed out again";
    EXPECT_EQ(room.Plays("click.wav"), 1);
}

TEST_F(StairsTest, TheOtherStageWaitsWhileOneRuns) {
    c->MiniGame1Started();
    ThrowBrokenLogs();
    FitNewLog();
    FitNewLog();
    PutNail(0);
    c->MiniGame2Started();
    EXPECT_FALSE(window->ActiveSelf());
    EXPECT_EQ(c->nailcount, 1) << "the shared counter is the stairs' still";
    for (int i = 1; i < 4; ++i) PutNail(i);
    c->OnScrew();
    room.Frames(2);
    for (int i = 0; i < 4; ++i) Screw(i);
    EXPECT_TRUE(ForMiniGame()) << "the stairs still run while their screwdriver leaves";
    room.Seconds(1.2);
    EXPECT_TRUE(c->StairsMended->ActiveSelf());
    EXPECT_FALSE(ForMiniGame());
    c->MiniGame2Started();
    EXPECT_TRUE(window->ActiveSelf()) << "once the stairs are done the window can start";
    EXPECT_TRUE(ForMiniGame());
}

TEST_F(StairsTest, AFinishedStageStaysFinishedWhileItsButtonIsGone) {
    PlayStage1();
    ASSERT_TRUE(c->StageDone(1));
    c->MiniGame1Started();  // its button went with the broken stairs
    EXPECT_FALSE(ForMiniGame()) << "the scene keeps answering touches";
    EXPECT_FALSE(stairs->ActiveSelf());
    EXPECT_TRUE(c->StairsMended->ActiveSelf());
}

TEST_F(StairsTest, AFinishedStageWhoseButtonShowsAgainStartsFromItsBeginning) {
    PlayStage1();
    c->StairsMended->SetActive(false);
    c->StairsBroke->SetActive(true);  // its button shows again with the broken stairs
    c->MiniGame1Started();
    EXPECT_TRUE(ForMiniGame());
    EXPECT_TRUE(stairs->ActiveSelf());
    EXPECT_EQ(c->nailcount, 0);
    EXPECT_FALSE(c->isremoved);
    EXPECT_TRUE(Near(c->block1->GetNode().LocalPosition().xy(), {-1, 1}));
    EXPECT_EQ(c->block1->GetNode().LocalScale().x, 1) << "the thrown log is back, full size";
    EXPECT_FALSE(c->block1->placed);
    EXPECT_FALSE(c->placednails[0]->ActiveSelf());
    EXPECT_TRUE(c->nails[0]->GetNode().ActiveSelf());
    EXPECT_FALSE(c->screwdriver->GetNode().ActiveSelf());
    EXPECT_FALSE(c->logbtn->interactable);
    room.Frames(2);
    // And it plays through again.
    ThrowBrokenLogs();
    FitNewLog();
    FitNewLog();
    for (int i = 0; i < 4; ++i) PutNail(i);
    c->OnScrew();
    room.Frames(2);
    for (int i = 0; i < 4; ++i) Screw(i);
    room.Seconds(1.2);
    EXPECT_TRUE(c->StairsMended->ActiveSelf());
    EXPECT_FALSE(ForMiniGame());
}

TEST_F(StairsTest, AStageWhoseControllerGoesAwayGivesTheTouchesBack) {
    c->MiniGame1Started();
    ctrlNode->SetActive(false);
    EXPECT_FALSE(ForMiniGame());
    EXPECT_EQ(MiniGameController::Running(), nullptr);
}

}  // namespace
}  // namespace game::test
