// The party's props: the bubble machine, the fireplace, the drawing paper, the instrument stands, and
// the lights, stars, cards and strings that only move. Each is built on its own in the playroom.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "game/props/blink_effect.hpp"
#include "game/props/dacing_lights.hpp"
#include "game/props/flip_image.hpp"
#include "game/props/for_bublle_machine.hpp"
#include "game/props/for_fire_area.hpp"
#include "game/props/for_paper_collision.hpp"
#include "game/props/handling_sounds_of_instruments.hpp"
#include "game/props/line_draw.hpp"
#include "game/props/sound_while_emitting.hpp"
#include "house.hpp"
#include "runtime/audio/audio_source.hpp"
#include "runtime/physics/box_collider.hpp"
#include "runtime/render/line_renderer.hpp"
#include "runtime/render/particle_emitter.hpp"
#include "runtime/render/picture.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/store/key_value_store.hpp"

namespace game::test {
namespace {

using Strings = std::vector<std::string>;

/// A trigger box of `size` at `at`.
rt::Node* Zone(Playroom& r, const char* name, rt::Vec3 at, rt::Vec2 size) {
    rt::Node* n = r.world.CreateNode(name, r.room);
    n->SetPosition(at);
    auto* box = n->AddComponent<rt::BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(true);
    return n;
}
/// Something with a small box and a tag, far from everything, to be moved over a prop.
rt::Node* Tagged(Playroom& r, const char* name, const char* tag) {
    rt::Node* n = r.world.CreateNode(name, r.room);
    n->SetTag(tag);
    n->SetPosition({0, 30, 0});
    n->AddComponent<rt::BoxCollider>()->SetSize({0.3f, 0.3f});
    return n;
}
std::shared_ptr<rt::Picture> Picture(const std::string& name) {
    return rt::Picture::FromMemory(
        name, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\"></svg>");
}
float Alpha(const rt::Node* n) {
    return n->GetComponent<rt::SpriteRenderer>()->color.a;
}

class PartyPropsTest : public HouseTest {
  protected:
    Playroom& Build(const std::function<void(Playroom&)>& tweak) {
        room.emplace(tweak);
        return *room;
    }
    std::optional<Playroom> room;
};

// ---- Bubble machine

TEST_F(PartyPropsTest, BubblesTakeTheColourOfATaggedThingThatTouchesTheMachine) {
    ForBublleMachine* machine = nullptr;
    rt::ParticleEmitter* bubbles = nullptr;
    std::map<std::string, rt::Node*> things;
    Playroom& r = Build([&](Playroom& r) {
        rt::Node* m = Zone(r, "Machine", {6, 0, 0}, {2, 2});
        bubbles = r.world.CreateNode("Bubbles", m)->AddComponent<rt::ParticleEmitter>();
        bubbles->looping = true;
        machine = m->AddComponent<ForBublleMachine>();
        machine->myBubbles = bubbles;
        machine->BlueColor = {0, 0, 1, 1};
        machine->RedColor = {1, 0, 0, 1};
        machine->PurpleColor = {0.5f, 0, 1, 1};
        machine->GreenColor = {0, 1, 0, 1};
        for (const char* tag : {"Blue", "Red", "Purple", "Green", "Lighter"})
            things[tag] = Tagged(r, tag, tag);
    });
    struct Case {
        const char* tag;
        rt::Color want;
    };
    for (const Case& c :
         {Case{"Red", {1, 0, 0, 1}}, Case{"Lighter", {1, 0, 0, 1}}, Case{"Green", {0, 1, 0, 1}},
          Case{"Purple", {0.5f, 0, 1, 1}}, Case{"Blue", {0, 0, 1, 1}}}) {
        SCOPED_TRACE(c.tag);
        things[c.tag]->SetPosition({6, 0.5f, 0});
        r.Frames(3);
        EXPECT_EQ(bubbles->startColor, c.want) << "other tags change nothing";
        things[c.tag]->SetPosition({0, 30, 0});
        r.Frames(3);
    }
    EXPECT_EQ(machine->ColourTag(), "Blue");
}

// ---- Fireplace

class FireplaceTest : public PartyPropsTest {
  protected:
    void Build(bool wood) {
        PartyPropsTest::Build([&, wood](Playroom& r) {
            rt::Node* place = Zone(r, "Hearth", {6, 0, 0}, {2, 2});
            rt::Node* woodPlace = r.world.CreateNode("WoodPlace", place);
            if (wood) log_ = r.world.CreateNode("Log", woodPlace);
            fire = r.world.CreateNode("Fire", place)->AddComponent<rt::ParticleEmitter>();
            fire->playOnAwake = false;
            fire->looping = true;
            crackle = place->AddComponent<rt::AudioSource>();
            crackle->clip = Playroom::Clip("crackle.wav");
            crackle->loop = true;
            crackle->playOnAwake = false;
            auto* sound = place->AddComponent<SoundWhileEmitting>();
            sound->effect = fire;
            sound->source = crackle;
            hearth = place->AddComponent<ForFireArea>();
            hearth->checkForChild = {r.world.CreateNode("EmptyPlace", place), woodPlace};
            hearth->Fire = fire;
            lighter = Tagged(r, "Lighter", "Lighter");
        });
    }
    void Strike() {
        lighter->SetPosition({6, 0.5f, 0});
        room->Frames(3);
        lighter->SetPosition({0, 30, 0});
        room->Frames(3);
    }
    ForFireArea* hearth = nullptr;
    rt::ParticleEmitter* fire = nullptr;
    rt::AudioSource* crackle = nullptr;
    rt::Node* lighter = nullptr;
    rt::Node* log_ = nullptr;
};

TEST_F(FireplaceTest, ALighterLightsTheFireOnlyWhenWoodLiesInItAndAgainWhileTheWoodStays) {
    Build(true);
    room->Frames(2);
    EXPECT_TRUE(hearth->HasWood && hearth->CanBurn);
    EXPECT_EQ(log.Texts(rt::LogLevel::Debug), (Strings{"right Here", "left Here"}));
    log.Clear();
    Strike();
    EXPECT_TRUE(hearth->IsLit());
    EXPECT_TRUE(crackle->IsPlaying()) << "its crackle loops while it burns";
    EXPECT_EQ(log.Texts(rt::LogLevel::Debug), (Strings{"Here", "right Here", "left Here"}))
        << "the wood is found again, and two frames on the fire can be lit again";
    EXPECT_TRUE(hearth->CanBurn);
    log.Clear();
    Strike();
    EXPECT_EQ(log.Count("Here"), 1) << "lit again";
    EXPECT_EQ(room->Plays("crackle.wav"), 1) << "one fire, one crackle";

    room->world.Destroy(log_);
    room->Frames(3);
    Strike();
    EXPECT_FALSE(hearth->HasWood) << "no wood, no new fire";
    EXPECT_TRUE(hearth->IsLit()) << "nothing puts the fire out";
}

TEST_F(FireplaceTest, ALighterOnAnEmptyFireplaceDoesNothing) {
    Build(false);
    room->Frames(2);
    Strike();
    EXPECT_FALSE(hearth->IsLit());
    EXPECT_FALSE(crackle->IsPlaying());
    EXPECT_TRUE(log.Texts(rt::LogLevel::Debug).empty());
}

// ---- Drawing paper

class PaperTest : public PartyPropsTest {
  protected:
    void Build(float startAlpha, size_t pictures = 3) {
        PartyPropsTest::Build([&, startAlpha, pictures](Playroom& r) {
            rt::Node* sheet = Zone(r, "Paper", {6, 0, 0}, {2, 2});
            r.AddSprite(sheet, 2, 2, 10)->color.a = startAlpha;
            paper = sheet->AddComponent<ForPaperCollision>();
            for (size_t i = 0; i < pictures; ++i)
                paper->myChangingImages.push_back(Picture("drawing" + std::to_string(i)));
            pencil = Tagged(r, "Pencil", "Pencile");
            eraser = Tagged(r, "Eraser", "Eraser");
        });
    }
    /// Holds `tool` on the paper for `seconds`.
    void Hold(rt::Node* tool, double seconds) {
        tool->SetPosition({6, 0, 0});
        room->Seconds(seconds);
        tool->SetPosition({0, 30, 0});
        room->Frames(2);
    }
    ForPaperCollision* paper = nullptr;
    rt::Node* pencil = nullptr;
    rt::Node* eraser = nullptr;
};

TEST_F(PaperTest, APencilDrawsThePictureInFourSecondsAndAnEraserWipesItInTwo) {
    Build(0);
    EXPECT_GE(paper->PictureIndex(), 0) << "it starts on one of its pictures";
    Hold(pencil, 2);
    EXPECT_NEAR(paper->Alpha(), 0.5f, 0.02f) << "half drawn";
    Hold(pencil, 3);
    EXPECT_EQ(paper->Alpha(), 1.0f) << "drawn, and no further";
    Hold(eraser, 1);
    EXPECT_NEAR(paper->Alpha(), 0.5f, 0.02f);
    const int before = paper->PictureIndex();
    std::set<int> seen{before};
    for (int i = 0; i < 20; ++i) {
        Hold(eraser, 1.1);
        seen.insert(paper->PictureIndex());
    }
    EXPECT_EQ(paper->Alpha(), 0.0f);
    EXPECT_GT(seen.size(), 1u) << "a wiped paper takes another picture";
}

TEST_F(PaperTest, AStartingAlphaOutsideZeroToOneIsHeldToItSoTheToolsStillWork) {
    struct Case {
        float start, held;
        bool eraserFirst;
        float after;  // after two seconds of the first tool
    };
    for (const Case& c : {Case{1.7f, 1.0f, true, 0.0f}, Case{-0.6f, 0.0f, false, 0.5f}}) {
        SCOPED_TRACE(c.start);
        rt::StaticsRegistry::ResetAll();
        log.Clear();
        Build(c.start);
        EXPECT_EQ(paper->Alpha(), c.held);
        EXPECT_EQ(log.Texts(rt::LogLevel::Warning).size(), 1u);
        Hold(c.eraserFirst ? eraser : pencil, 2);
        EXPECT_NEAR(paper->Alpha(), c.after, 0.02f);
        room.reset();
    }
}

// ---- Instrument stands

class StandTest : public PartyPropsTest {
  protected:
    void Build(int music, bool playOnAwake, bool drumOnStand) {
        if (music >= 0) rt::KeyValueStore::Game().Set("Music", music);
        PartyPropsTest::Build([&, playOnAwake, drumOnStand](Playroom& r) {
            standNode = r.world.CreateNode("Stand", r.room);
            stand = standNode->AddComponent<HandlingSoundsOfInstruments>();
            stand->isPlayOnAwake = playOnAwake;
            // The stand's source comes after the stand component: the stand is enabled before it starts.
            source = standNode->AddComponent<rt::AudioSource>();
            source->clip = Playroom::Clip("drum_loop.wav", 4);
            source->loop = true;
            source->playOnAwake = playOnAwake;
            drum = r.world.CreateNode("Drum", drumOnStand ? standNode : r.room);
        });
    }
    rt::Node* standNode = nullptr;
    HandlingSoundsOfInstruments* stand = nullptr;
    rt::AudioSource* source = nullptr;
    rt::Node* drum = nullptr;
};

// An instrument already on its stand as the scene loads: the stand's first enabling finds its source.
TEST_F(StandTest, AnInstrumentStandingThereAsTheSceneLoadsPlays) {
    Build(1, false, true);
    room->Frame();
    EXPECT_TRUE(stand->IsHeard());
    EXPECT_EQ(source->volume, 1.0f);
    EXPECT_EQ(room->Plays("drum_loop.wav"), 1);
}

TEST_F(StandTest, PlacingAndTakingAwayTheInstrumentStartsAndStopsItsMusicOnlyWithTheMusicOn) {
    struct Case {
        const char* what;
        int music;  // -1: never set
        bool heard;
    };
    for (const Case& c :
         {Case{"music on", 1, true}, Case{"music off", 0, false}, Case{"never set", -1, false}}) {
        SCOPED_TRACE(c.what);
        rt::StaticsRegistry::ResetAll();
        Build(c.music, false, false);
        room->Frame();
        EXPECT_FALSE(source->IsPlaying());
        drum->SetParent(standNode);
        room->Frame();
        EXPECT_TRUE(stand->hasChild);
        EXPECT_EQ(stand->IsHeard(), c.heard);
        drum->SetParent(room->room);
        room->Frame();
        EXPECT_FALSE(stand->hasChild);
        EXPECT_FALSE(source->IsPlaying());
        room.reset();
    }
}

// Played on wake, the stand's music runs from the scene's start; the instrument only raises it, so it
// joins where the tune has got to.
TEST_F(StandTest, PlayingOnWakeTheInstrumentOnlyRaisesAndLowersMusicThatRunsAllAlong) {
    Build(1, true, false);
    room->Frame();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->volume, 0.0f) << "silent while the stand is empty";
    room->Seconds(1.5);
    drum->SetParent(standNode);
    room->Frame();
    EXPECT_EQ(source->volume, 1.0f);
    drum->SetParent(room->room);
    room->Frame();
    EXPECT_EQ(source->volume, 0.0f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(room->Plays("drum_loop.wav"), 1) << "never restarted from its beginning";
}

// ---- Lights, stars, cards and strings

TEST_F(PartyPropsTest, APartyLightRunsTwoColourSequencesFromTheStartAndOneAfterEachSwitchingOn) {
    DacingLights* light = nullptr;
    const std::vector<rt::Color> colours{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    Playroom& r = Build([&](Playroom& r) {
        rt::Node* n = r.world.CreateNode("Bulb", r.room);
        r.AddSprite(n, 1, 1, 5);
        light = n->AddComponent<DacingLights>();
        light->ColorToChange = colours;
    });
    EXPECT_EQ(light->SequenceCount(), 2u);
    const int first = light->Changes();
    r.Seconds(5);
    // Two sequences of 0.5 to 1 s waits: between 10 and 20 changes in 5 s.
    EXPECT_GE(light->Changes() - first, 9);
    EXPECT_LE(light->Changes() - first, 20);
    const rt::Color now = light->GetNode().GetComponent<rt::SpriteRenderer>()->color;
    EXPECT_NE(std::find(colours.begin(), colours.end(), now), colours.end());
    light->GetNode().SetActive(false);
    EXPECT_EQ(light->SequenceCount(), 0u);
    const int off = light->Changes();
    r.Seconds(2);
    EXPECT_EQ(light->Changes(), off) << "off, it stays as it is";
    light->GetNode().SetActive(true);
    EXPECT_EQ(light->SequenceCount(), 1u);
    r.Seconds(5);
    EXPECT_LE(light->Changes() - off, 1 + 10);
}

TEST_F(PartyPropsTest, AStarBlinksBetweenTransparentAndOpaque) {
    BlinkEffect* star = nullptr;
    Playroom& r = Build([&](Playroom& r) {
        rt::Node* n = r.world.CreateNode("Star", r.room);
        r.AddSprite(n, 1, 1, 5);
        star = n->AddComponent<BlinkEffect>();
    });
    EXPECT_EQ(star->SequenceCount(), 2u);
    std::set<float> alphas;
    int flips = 0;
    float last = Alpha(&star->GetNode());
    for (int i = 0; i < 300; ++i) {
        r.Frame();
        const float a = Alpha(&star->GetNode());
        alphas.insert(a);
        flips += a != last;
        last = a;
    }
    EXPECT_EQ(alphas, (std::set<float>{0.0f, 1.0f}));
    EXPECT_GE(flips, 5) << "five seconds of blinking";
}

// 0.01 s a step and at most one a frame: at 60 frames a second a turn takes 19 frames.
TEST_F(PartyPropsTest,
       ACardShowsItsFaceFromTheMiddleOfOneTurnToTheMiddleOfTheNextAndKeepsTurningAfterBeingHidden) {
    FlipImage* card = nullptr;
    auto face = Picture("face"), back = Picture("back");
    Playroom& r = Build([&](Playroom& r) {
        rt::Node* n = r.world.CreateNode("Card", r.room);
        r.AddSprite(n, 1, 1.4f, 5);
        card = n->AddComponent<FlipImage>();
        card->faceSprite = face;
        card->backSprite = back;
    });
    // The constructor's frame started the card (angle 0, back up) and took the next step (10).
    std::vector<std::pair<int, bool>> seen;
    for (int i = 0; i < 40; ++i) {
        seen.push_back({card->Angle(), card->ShowsFace()});
        r.Frame();
    }
    const std::vector<std::pair<int, bool>> firstTurns{
        {10, false}, {20, false}, {30, false}, {40, false}, {50, false}, {60, false}, {70, false},
        {80, false}, {90, true},  {100, true}, {110, true}, {120, true}, {130, true}, {140, true},
        {150, true}, {160, true}, {170, true}, {180, true}, {180, true}, {170, true}, {160, true},
        {150, true}, {140, true}, {130, true}, {120, true}, {110, true}, {100, true}, {90, false},
        {80, false}, {70, false}, {60, false}, {50, false}, {40, false}, {30, false}, {20, false},
        {10, false}, {0, false},  {0, false},  {10, false}, {20, false}};
    EXPECT_EQ(seen, firstTurns);
    EXPECT_EQ(card->Turns(), 2);
    EXPECT_NEAR(card->GetNode().Euler().y, 30, 1e-3f);

    card->GetNode().SetActive(false);
    r.Frames(10);
    const int stoppedAt = card->Angle();
    card->GetNode().SetActive(true);
    r.Frames(5);
    EXPECT_EQ(card->Angle(), stoppedAt + 50) << "shown again, it turns on from where it stopped";
}

TEST_F(PartyPropsTest, ALineKeepsItsFirstPointWhereItStartedAndItsSecondOnTheMovingEnd) {
    LineDraw* bunting = nullptr;
    rt::Node *from = nullptr, *to = nullptr;
    Playroom& r = Build([&](Playroom& r) {
        from = r.world.CreateNode("HookL", r.room);
        from->SetPosition({-3, 3, 0});
        to = r.world.CreateNode("HookR", r.room);
        to->SetPosition({3, 3, 0});
        rt::Node* n = r.world.CreateNode("Bunting", r.room);
        bunting = n->AddComponent<LineDraw>();
        bunting->line = n->AddComponent<rt::LineRenderer>();
        bunting->StartingPoint = from;
        bunting->EndingPoint = to;
    });
    from->SetPosition({-5, 0, 0});
    to->SetPosition({4, 2.5f, 0});
    r.Frame();
    const rt::LineRenderer* line = bunting->line.Get();
    ASSERT_EQ(line->PositionCount(), 2u);
    EXPECT_EQ(line->WorldPoint(0), (rt::Vec3{-3, 3, 0}));
    EXPECT_EQ(line->WorldPoint(1), (rt::Vec3{4, 2.5f, 0}));
}

}  // namespace
}  // namespace game::test
