// State changers: a radio that steps through its stations and a plant that wiggles, on each tap.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "game/core/camera_controller.hpp"
#include "game/core/game_manager.hpp"
#include "game/props/state_changer_object.hpp"
#include "house.hpp"
#include "runtime/anim/animation_clip.hpp"
#include "runtime/anim/animator.hpp"
#include "runtime/physics/box_collider.hpp"
#include "runtime/render/picture.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"

namespace game::test {
namespace {

using Strings = std::vector<std::string>;

std::shared_ptr<rt::Picture> Look(const std::string& name) {
    return rt::Picture::FromMemory(
        name, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\"></svg>");
}

// A radio at (-4, 3) with three station pictures, and a plant at (4, 3) with two animation states;
// both 1.4 units square.
class StateChangerTest : public HouseTest {
  protected:
    StateChangerObject* Prop(Playroom& r, const char* name, float x) {
        rt::Node* n = r.world.CreateNode(name, r.room);
        n->SetPosition({x, 3, 0});
        r.AddSprite(n, 1.4f, 1.4f, 10);
        n->AddComponent<rt::BoxCollider>()->SetSize({1.4f, 1.4f});
        return n->AddComponent<StateChangerObject>();
    }
    void Build(const std::function<void(Playroom&)>& extra = {}) {
        room.emplace([&](Playroom& r) {
            radio = Prop(r, "Radio", -4);
            radio->isSpriteBased = true;
            radio->arrayOfSpritesToChangeWith = {Look("blue.svg"), Look("pink.svg"), Look("green.svg")};
            radio->tappingSound = Playroom::Clip("tune.wav");
            plant = Prop(r, "Plant", 4);
            auto* animator = plant->GetNode().AddComponent<rt::Animator>();
            for (const char* state : {"Rest", "Wiggle"}) {
                auto clip = std::make_shared<rt::AnimationClip>();
                clip->name = state;
                animator->clips.push_back(clip);
            }
            plant->arrayOfAnimatioinClips = animator->clips;
            plant->tappingSound = Playroom::Clip("rustle.wav");
            plant->isLopping = true;
            if (extra) extra(r);
        });
    }
    Playroom& R() { return *room; }
    std::string Shown() { return radio->GetNode().GetComponent<rt::SpriteRenderer>()->picture->Path(); }
    std::string PlantState() { return plant->GetNode().GetComponent<rt::Animator>()->CurrentState(); }
    static rt::Vec3 At(const StateChangerObject* s) { return s->GetNode().Position(); }

    StateChangerObject *radio = nullptr, *plant = nullptr;
    std::optional<Playroom> room;
};

TEST_F(StateChangerTest, TheRadioStepsThroughItsStationsBackToTheFirstAndKeepsItWhenItComesBack) {
    Build();
    Strings shown;
    for (int i = 0; i < 4; ++i) {
        R().Press(At(radio));
        EXPECT_TRUE(*CameraController::stop);
        R().Release();
        EXPECT_FALSE(*CameraController::stop);
        shown.push_back(Shown());
        R().Seconds(0.1);  // past the drag controller's own release wait, which frees the camera too
    }
    EXPECT_EQ(shown, (Strings{"blue.svg", "pink.svg", "green.svg", "blue.svg"}));
    EXPECT_EQ(R().Plays("tune.wav"), 4);
    radio->GetNode().SetActive(false);
    radio->GetNode().GetComponent<rt::SpriteRenderer>()->picture = Look("other.svg");
    radio->GetNode().SetActive(true);
    EXPECT_EQ(Shown(), "blue.svg");
    EXPECT_EQ(radio->touchCount, 1);
}

TEST_F(StateChangerTest, ALoopingPlantStartsItsSoundOnOneTapAndStopsItOnTheNext) {
    Build();
    Tap(R(), At(plant));
    EXPECT_EQ(PlantState(), "Rest");
    EXPECT_EQ(R().Audio().Playing(), Strings{"rustle.wav 0.3 loop"});
    Tap(R(), At(plant));
    EXPECT_EQ(PlantState(), "Wiggle");
    EXPECT_TRUE(R().Audio().Playing().empty());
    Tap(R(), At(plant));
    EXPECT_EQ(PlantState(), "Rest");
}

TEST_F(StateChangerTest, NothingChangesUnderAPopupOrAButtonAbove) {
    Build([this](Playroom& r) {
        radio->GetNode().SetPosition(
            r.camera->ScreenToWorld({r.settingsButtonPixel.x, r.settingsButtonPixel.y, 0}));
    });
    GameManager::Instance().ForUI = true;
    Tap(R(), At(plant));
    GameManager::Instance().ForUI = false;
    R().TapScreen(R().settingsButtonPixel);
    EXPECT_EQ(plant->touchCount, 0);
    EXPECT_EQ(radio->touchCount, 0) << "the press was the settings button's";
    EXPECT_TRUE(R().Audio().Events().empty());
}

// The finger lifts where the radio was: its collider's release never comes, so it gives the camera
// back itself.
TEST_F(StateChangerTest, AStateChangerThatGoesAwayUnderTheFingerGivesBackTheCameraLock) {
    Build();
    struct Case {
        const char* name;
        StateChangerObject* pressed;
        std::function<void(rt::Node&)> away;
    };
    const Case cases[] = {
        {"switched off", radio, [](rt::Node& n) { n.SetActive(false); }},
        {"destroyed", plant, [this](rt::Node& n) { R().world.Destroy(&n); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        R().Press(At(c.pressed));
        ASSERT_TRUE(*CameraController::stop) << "the press on it holds the camera";
        c.away(c.pressed->GetNode());
        R().Seconds(0.05);
        EXPECT_FALSE(*CameraController::stop);
        R().Release();
    }
}

TEST_F(StateChangerTest, AStateChangerWithoutLooksOrWithAnIndexOutOfRangeDoesNothingAndSaysSoOnce) {
    struct Case {
        const char* name;
        std::function<void(StateChangerObject&)> spoil;
        const char* warning;
    };
    const Case cases[] = {
        {"no looks", [](StateChangerObject& s) { s.arrayOfSpritesToChangeWith.clear(); },
         "StateChangerObject on 'Room/Radio': it has no sprites to show; a tap changes nothing"},
        {"below the first look", [](StateChangerObject& s) { s.touchCount = -2; },
         "StateChangerObject on 'Room/Radio': its touchCount -2 names no look; a tap changes nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rt::StaticsRegistry::ResetAll();
        log.Clear();
        Build([&](Playroom&) { c.spoil(*radio); });
        Tap(R(), At(radio));
        Tap(R(), At(radio));
        EXPECT_EQ(radio->ShownLook(), -1);
        EXPECT_EQ(R().Plays("tune.wav"), 0);
        EXPECT_FALSE(*CameraController::stop);
        EXPECT_EQ(log.Texts(rt::LogLevel::Warning), Strings{c.warning});
        room.reset();
    }
}

}  // namespace
}  // namespace game::test
