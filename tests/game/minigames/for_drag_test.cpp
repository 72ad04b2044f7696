// The mini-game drag tool: press, drag and release through the real pointer (per-collider presses),
// its window, the pause, its contacts with targets named like its own, and what each kind does there.
#include <gtest/gtest.h>

#include <cmath>

#include "game/core/game_manager.hpp"
#include "game/minigames/minigames1.hpp"
#include "game/minigames/minigames2.hpp"
#include "stage_kit.hpp"

namespace game::test {
namespace {

class ForDragTest : public PlayroomTest {
  protected:
    ForDragTest()
        : room([this](Playroom& r) {
              GiveClips(r);
              stage = MakeNode(r, "Stage", nullptr, {0, 0, 0});
              ctrlNode = MakeNode(r, "Ctrl", stage);
              ctrl = ctrlNode->AddComponent<minigames2>();
              fill = MakePicture(r, "Fill", stage, {0, 3, 0}, 0);
              ctrl->fill = fill;
              tool = MakeTool(r, "Tube", stage, {-2, -1, 0});
              tool->isglue = true;
              tool->mini = ctrlNode;
              stream = MakePicture(r, "Stream", &tool->GetNode(), {0, -0.6f, 0});
              stream->SetActive(false);
              crack = MakeTarget(r, "Crack", stage, {3, -1, 0});
              tool->col = crack->GetComponent<rt::Collider>();
              waiting = MakeNode(r, "Waiting", stage);
              dragging = MakeNode(r, "Dragging", stage, {}, false);
              tool->indi1 = waiting;
              tool->indi2 = dragging;
              ctrl->glue = tool;
          }) {
        // As inside a running stage: the room's camera and drags stand still.
        GameManager::Instance().ForMiniGame = true;
    }

    rt::Node& T() { return tool->GetNode(); }
    /// Entries of the tube over the crack so far (each fills the crack 0.2).
    int Fills() const { return static_cast<int>(std::lround(Alpha(*fill) / 0.2f)); }

    rt::Node* stage = nullptr;
    rt::Node* ctrlNode = nullptr;
    minigames2* ctrl = nullptr;
    rt::Node* fill = nullptr;
    ForDrag* tool = nullptr;
    rt::Node* stream = nullptr;
    rt::Node* crack = nullptr;
    rt::Node* waiting = nullptr;
    rt::Node* dragging = nullptr;
    Playroom room;
};

TEST_F(ForDragTest, HopsBackToWhereItWasPickedUpNotToItsStart) {
    // Its controller moved it since the scene started; home is where the finger took it.
    T().SetLocalPosition({-1, 1.5f, 0});
    room.Frame();
    room.Press({-1, 1.5f, 0});
    EXPECT_TRUE(tool->IsHeld());
    EXPECT_FALSE(waiting->ActiveSelf()) << "the waiting hint goes when the tool is taken";
    EXPECT_TRUE(dragging->ActiveSelf()) << "the dragging hint shows while it is held";
    EXPECT_EQ(T().GetComponent<rt::SpriteRenderer>()->sortingLayerName, "Drag_Layer");
    room.MoveTo({0.5f, 0.5f, 0}, 4);
    EXPECT_TRUE(Near(T().Position().xy(), {0.5f, 0.5f}));
    room.Release();

    // On its way home nothing can touch it or be touched by it.
    EXPECT_FALSE(ColliderOn(T()));
    EXPECT_FALSE(dragging->ActiveSelf());
    room.Press(T().Position());
    EXPECT_FALSE(tool->IsHeld()) << "a press during the hop finds no collider";
    room.Release();

    room.Seconds(0.25);
    EXPECT_TRUE(Near(T().LocalPosition().xy(), {-1, 1.5f}));
    EXPECT_TRUE(ColliderOn(T()));
    EXPECT_EQ(T().GetComponent<rt::SpriteRenderer>()->sortingLayerName, "Minigame");
    EXPECT_TRUE(waiting->ActiveSelf()) << "back home, the waiting hint shows again";
    EXPECT_EQ(room.Plays("toggle.wav"), 2) << "one toggle at the press, one at the release";
}

struct WindowCase {
    const char* name;
    float cameraX;
    rt::Vec3 fingerTo;
    rt::Vec2 rests;
};
void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.name;
}

class ForDragWindow : public ForDragTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(ForDragWindow, HeldToolStaysInsideItsWindow) {
    const WindowCase& c = GetParam();
    room.camera->GetNode().SetPosition({c.cameraX, 0, -10});
    T().SetPosition({c.cameraX, 0, 0});
    room.Frame();
    room.Press({c.cameraX, 0, 0});
    room.MoveTo(c.fingerTo, 6);
    EXPECT_TRUE(Near(T().Position().xy(), c.rests)) << T().Position().x << ", " << T().Position().y;
    EXPECT_EQ(T().Position().z, 0);
}

INSTANTIATE_TEST_SUITE_P(Edges, ForDragWindow,
                         ::testing::Values(WindowCase{"Inside", 0, {2, 1, 0}, {2, 1}},
                                           WindowCase{"FarRight", 0, {8.5f, 0, 0}, {5, 0}},
                                           WindowCase{"FarLeft", 0, {-8.5f, 0, 0}, {-5, 0}},
                                           WindowCase{"TooHigh", 0, {1, 4.8f, 0}, {1, 3.2f}},
                                           WindowCase{"TooLow", 0, {-1, -4.8f, 0}, {-1, -3.2f}},
                                           WindowCase{"FollowsTheCamera", 3, {-4.5f, 0, 0}, {-2, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ForDragTest, IgnoresThePointerWhilePausedAndStillGoesHomeWhenLetGo) {
    GameManager::Instance().ForPause = true;
    room.Press(T().Position());
    room.MoveTo({1, 1, 0}, 3);
    room.Release();
    EXPECT_FALSE(tool->IsHeld());
    EXPECT_TRUE(Near(T().Position().xy(), {-2, -1})) << "a paused tool does not follow the finger";
    EXPECT_EQ(room.Plays("toggle.wav"), 0);

    GameManager::Instance().ForPause = false;
    room.Press(T().Position());
    room.MoveTo({1, 1, 0}, 3);
    GameManager::Instance().ForPause = true;  // the settings panel opens with the tool in hand
    room.MoveTo({4, -2, 0}, 3);
    EXPECT_TRUE(Near(T().Position().xy(), {1, 1})) << "held when the pause began, it stays where it is";
    room.Release();
    // Nothing runs while the game stands still; once it goes on, the tool hops home rather than hanging
    // where the finger left it, lit up as if still held.
    GameManager::Instance().ForPause = false;
    room.Seconds(0.3);
    EXPECT_TRUE(Near(T().Position().xy(), {-2, -1}));
    EXPECT_FALSE(dragging->ActiveSelf());
    EXPECT_TRUE(ColliderOn(T()));
}

TEST_F(ForDragTest, APressItIgnoredNeverDragsItLater) {
    tool->placed = true;
    room.Press(T().Position());
    tool->placed = false;  // handed out while that finger is still down
    room.MoveTo({2, 2, 0}, 3);
    EXPECT_TRUE(Near(T().Position().xy(), {-2, -1}));
    room.Release();
    EXPECT_TRUE(Near(T().Position().xy(), {-2, -1})) << "no hop for a press it never took";
}

TEST_F(ForDragTest, ReleaseLeavesItsScaleWholeSoThingsBelowItCanBePlacedInTheWorld) {
    room.Press(T().Position());
    room.MoveTo({0, 0, 0});
    room.Release();
    room.Seconds(0.3);
    EXPECT_EQ(T().LocalScale().z, 1) << "a flat z scale would make the tool's space singular";
    stream->SetPosition({0.5f, 0.5f, 0});
    const rt::Vec3 p = stream->Position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << "a child placed in world space stays a number";
    EXPECT_TRUE(Near(p.xy(), {0.5f, 0.5f}));
}

TEST(ForDragScale, AFlatZScaleFromTheSceneIsTakenAsOne) {
    rt::StaticsRegistry::ResetAll();
    Playroom room([](Playroom& r) {
        GiveClips(r);
        ForDrag* t = MakeTool(r, "Flat", nullptr, {0, 0, 0});
        t->GetNode().SetLocalScale({1.5f, 1.5f, 0});
    });
    rt::Node* n = room.world.FindByName("Flat");
    EXPECT_EQ(n->LocalScale().x, 1.5f);
    EXPECT_EQ(n->LocalScale().z, 1.0f);
    rt::StaticsRegistry::ResetAll();
}

TEST_F(ForDragTest, EachNewEntryOverItsTargetCountsOnceAndHoldingStillCountsNothingMore) {
    Touch(room, T(), crack->Position());
    EXPECT_EQ(Fills(), 1);
    room.Seconds(0.5);
    EXPECT_EQ(Fills(), 1) << "staying inside counts nothing more";
    Leave(room, T());
    Touch(room, T(), crack->Position());
    Leave(room, T());
    Touch(room, T(), crack->Position() + rt::Vec3{0.3f, 0.2f, 0});
    EXPECT_EQ(Fills(), 3);
}

struct NameCase {
    const char* name;
    const char* other;
    int fills;
};
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class ForDragNames : public ForDragTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(ForDragNames, OnlyAnObjectNamedLikeItsTargetCounts) {
    rt::Node* other = MakeTarget(room, GetParam().other, stage, {0, 3.5f, 0});
    room.Frame();
    Touch(room, T(), other->Position());
    EXPECT_EQ(Fills(), GetParam().fills);
}

INSTANTIATE_TEST_SUITE_P(Targets, ForDragNames,
                         ::testing::Values(NameCase{"AnotherObjectOfTheSameName", "Crack", 1},
                                           NameCase{"OtherName", "Bin", 0},
                                           NameCase{"NameDiffersInCase", "crack", 0},
                                           NameCase{"NameWithMore", "Crack2", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ForDragTest, GlueTubeShowsItsStreamOnlyWhileHeld) {
    room.Press(T().Position());
    EXPECT_TRUE(stream->ActiveSelf());
    EXPECT_EQ(stream->GetComponent<rt::SpriteRenderer>()->sortingLayerName, "Drag_Layer");
    room.Release();
    EXPECT_FALSE(stream->ActiveSelf());
    EXPECT_EQ(stream->GetComponent<rt::SpriteRenderer>()->sortingLayerName, "Minigame");
}

// ---- The sprayer's mist, by name.

struct MistCase {
    const char* toolName;
    bool mistWhileHeld;
};
void PrintTo(const MistCase& c, std::ostream* os) {
    *os << c.toolName;
}

class ForDragMist : public PlayroomTest, public ::testing::WithParamInterface<MistCase> {};

TEST_P(ForDragMist, OnlyTheToolNamedSprayShowsItsMist) {
    rt::Node* mist = nullptr;
    Playroom room([&](Playroom& r) {
        GiveClips(r);
        ForDrag* t = MakeTool(r, GetParam().toolName, nullptr, {0, 0, 0});
        t->isponge = true;
        mist = MakeNode(r, "Mist", &t->GetNode(), {0.5f, 0, 0}, false);
    });
    GameManager::Instance().ForMiniGame = true;
    room.Press({0, 0, 0});
    EXPECT_EQ(mist->ActiveSelf(), GetParam().mistWhileHeld);
    room.Release();
    EXPECT_FALSE(mist->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Names, ForDragMist,
                         ::testing::Values(MistCase{"spray", true}, MistCase{"Spray", false},
                                           MistCase{"cleaner", false}),
                         [](const auto& info) { return std::string(info.param.toolName); });

// ---- Kinds that lock themselves.

TEST(ForDragKinds, TheFirstKindFlagDecides) {
    ForDrag t;
    t.isglass = true;
    t.isnails = true;
    EXPECT_EQ(t.KindOf(), ForDrag::Kind::Nails);
    t.isnails = false;
    t.isponge = true;
    EXPECT_EQ(t.KindOf(), ForDrag::Kind::Glass);
    ForDrag none;
    EXPECT_EQ(none.KindOf(), ForDrag::Kind::None);
}

class NailTest : public PlayroomTest {
  protected:
    NailTest()
        : room([this](Playroom& r) {
              GiveClips(r);
              stage = MakeNode(r, "Stage");
              ctrl = stage->AddComponent<minigames1>();
              for (int i = 0; i < 4; ++i) {
                  rt::Node* hole = MakeTarget(r, "NailHole", stage,
                                              {-0.75f + 0.5f * static_cast<float>(i), 0, 0}, {0.5f, 0.5f});
                  ctrl->placednails.emplace_back(MakeNode(r, "PlacedNail", hole, {}, false));
                  ForDrag* n = MakeTool(r, "Nail" + std::to_string(i), stage,
                                        {-0.75f + 0.5f * static_cast<float>(i), -2, 0}, {0.4f, 0.8f}, i > 0);
                  n->isnails = true;
                  n->mini = stage;
                  n->col = hole->GetComponent<rt::Collider>();
                  ctrl->nails.emplace_back(n);
              }
          }) {}
    rt::Node* stage = nullptr;
    minigames1* ctrl = nullptr;
    Playroom room;
};

TEST_F(NailTest, ANailBetweenTwoHolesGoesInOnce) {
    // Dropped where two holes meet, it touches both in one step; one nail must count one hole, or the
    // next nail would be skipped.
    rt::Node& nail = ctrl->nails[0]->GetNode();
    Touch(room, nail, {-0.5f, 0, 0});
    room.Seconds(0.6);
    EXPECT_EQ(ctrl->nailcount, 1);
    EXPECT_TRUE(ctrl->placednails[0]->ActiveSelf());
    EXPECT_FALSE(ctrl->placednails[1]->ActiveSelf());
    EXPECT_FALSE(ctrl->nails[1]->placed) << "the second nail is handed out next";
    EXPECT_TRUE(ctrl->nails[2]->placed);
}

}  // namespace
}  // namespace game::test
