// Switches: a lamp, a tap, a stove, a party popper and a bathroom knob, each toggled by a tap.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "game/core/camera_controller.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/item_mover.hpp"
#include "game/props/switcher_object.hpp"
#include "house.hpp"
#include "runtime/anim/animation_clip.hpp"
#include "runtime/anim/animator.hpp"
#include "runtime/audio/audio_source.hpp"
#include "runtime/physics/box_collider.hpp"
#include "runtime/render/particle_emitter.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/store/key_value_store.hpp"

namespace game::test {
namespace {

using Strings = std::vector<std::string>;

// Five switches in a row at y 3.5, 1.4 units square: a lamp (object mode, a click) at x -6, a tap
// (object mode, a water loop) at -3, a stove (particles that stay on) at 0, a popper (particles once)
// at 3 and a bathroom knob (particles that stay on, animating its handle) at 6.
class SwitcherTest : public HouseTest {
  protected:
    SwitcherObject* Switch(Playroom& r, const char* name, float x) {
        rt::Node* n = r.world.CreateNode(name, r.room);
        n->SetPosition({x, 3.5f, 0});
        n->AddComponent<rt::BoxCollider>()->SetSize({1.4f, 1.4f});
        return n->AddComponent<SwitcherObject>();
    }
    rt::ParticleEmitter* Emitter(Playroom& r, rt::Node* on, float duration) {
        auto* e = r.world.CreateNode("Fx", on)->AddComponent<rt::ParticleEmitter>();
        e->playOnAwake = false;
        e->duration = duration;
        return e;
    }
    void Build(const std::function<void(Playroom&)>& extra = {}) {
        room.emplace([&](Playroom& r) {
            lamp = Switch(r, "Lamp", -6);
            light = r.world.CreateNode("Light", &lamp->GetNode());
            light->SetActive(false);
            lamp->arrayOfToTurnOn = {light};
            lamp->isParticleLoopBased = false;
            lamp->tappingSound = Playroom::Clip("click.wav");

            tap = Switch(r, "Tap", -3);
            water = r.world.CreateNode("Water", &tap->GetNode());
            water->SetActive(false);
            tap->arrayOfToTurnOn = {water};
            tap->tappingSound = Playroom::Clip("water.wav");

            stove = Switch(r, "Stove", 0);
            stove->isParticleSystemBased = true;
            flame = Emitter(r, &stove->GetNode(), 1);
            flame->looping = true;
            stove->arrayOfParticleSystems = {flame};
            stove->tappingSound = Playroom::Clip("fire.wav");

            popper = Switch(r, "Popper", 3);
            popper->isParticleSystemBased = true;
            popper->isParticleLoopBased = false;
            popper->arrayOfParticleSystems = {Emitter(r, &popper->GetNode(), 0.5f)};
            popper->tappingSound = Playroom::Clip("pop.wav", 2);

            knob = Switch(r, "Shower", 6);
            knob->isParticleSystemBased = true;
            knob->isBathRoom = true;
            knob->arrayOfParticleSystems = {Emitter(r, &knob->GetNode(), 1)};
            knob->tappingSound = Playroom::Clip("shower.wav");
            handle = r.world.CreateNode("Handle", &knob->GetNode());
            auto* animator = handle->AddComponent<rt::Animator>();
            for (const char* state : {"idle", "temp_rotation 1", "temp_rotation 2"}) {
                auto clip = std::make_shared<rt::AnimationClip>();
                clip->name = state;
                animator->clips.push_back(clip);
            }
            knob->switchBtn = handle;
            if (extra) extra(r);
        });
    }
    Playroom& R() { return *room; }
    static rt::Vec3 At(const SwitcherObject* s) { return s->GetNode().Position(); }

    SwitcherObject *lamp = nullptr, *tap = nullptr, *stove = nullptr, *popper = nullptr, *knob = nullptr;
    rt::Node *light = nullptr, *water = nullptr, *handle = nullptr;
    rt::ParticleEmitter* flame = nullptr;
    std::optional<Playroom> room;
};

TEST_F(SwitcherTest, TheLampTogglesItsLightAndClicksOnlyWhenTheMusicPreferenceIsOn) {
    struct Case {
        const char* name;
        int music;  // -1: the key is absent
        int clicks;
    };
    for (const Case& c : {Case{"music on", 1, 2}, Case{"music off", 0, 0}, Case{"never set", -1, 0}}) {
        SCOPED_TRACE(c.name);
        rt::StaticsRegistry::ResetAll();
        if (c.music >= 0) rt::KeyValueStore::Game().Set("Music", c.music);
        Build();
        Tap(R(), At(lamp));
        EXPECT_TRUE(light->ActiveSelf());
        EXPECT_TRUE(lamp->IsOn());
        EXPECT_TRUE(*CameraController::stop == false) << "the release lets the camera pan again";
        Tap(R(), At(lamp));
        EXPECT_FALSE(light->ActiveSelf());
        EXPECT_EQ(R().Plays("click.wav"), c.clicks);
        room.reset();
    }
}

TEST_F(SwitcherTest, TheTapRunsItsWaterWithALoopThatStopsWithIt) {
    Build();
    R().Press(At(tap));
    EXPECT_TRUE(*CameraController::stop) << "no pan while the tap is pressed";
    R().Release();
    EXPECT_TRUE(water->ActiveSelf());
    EXPECT_EQ(R().Audio().Playing(), Strings{"water.wav 0.3 loop"});
    Tap(R(), At(tap));
    EXPECT_FALSE(water->ActiveSelf());
    EXPECT_TRUE(R().Audio().Playing().empty());
    EXPECT_EQ(tap->audioSourceObject.Get()->clip, nullptr);
}

TEST_F(SwitcherTest, AStoveRunsItsFlameAndSoundUntilTappedAgain) {
    Build();
    Tap(R(), At(stove));
    EXPECT_TRUE(flame->IsEmitting());
    EXPECT_EQ(R().Audio().Playing(), Strings{"fire.wav 0.3 loop"});
    Tap(R(), At(stove));
    EXPECT_FALSE(flame->IsEmitting());
    EXPECT_TRUE(R().Audio().Playing().empty());
    EXPECT_TRUE(stove->touchCount);
}

TEST_F(SwitcherTest, AOneShotSwitchFiresOnEveryTapAndItsSoundEndsWithTheEffect) {
    Build();
    Tap(R(), At(popper));
    R().Seconds(0.2);
    Tap(R(), At(popper));
    EXPECT_EQ(R().Plays("pop.wav"), 2);
    EXPECT_TRUE(popper->touchCount) << "it never stays on";
    EXPECT_FALSE(popper->isTapped);
    R().Seconds(0.35);
    EXPECT_TRUE(R().Audio().Playing().empty()) << "the first firing's stop ends the sound, 0.5 s after it";
}

TEST_F(SwitcherTest, TheBathroomKnobTurnsItsHandleAndLogsItsState) {
    Build();
    Tap(R(), At(knob));
    EXPECT_EQ(handle->GetComponent<rt::Animator>()->CurrentState(), "temp_rotation 1");
    Tap(R(), At(knob));
    EXPECT_EQ(handle->GetComponent<rt::Animator>()->CurrentState(), "temp_rotation 2");
    EXPECT_EQ(log.Count("11"), 1);
    EXPECT_EQ(log.Count("12"), 1);
    knob->CustomCallFromOthers();
    EXPECT_EQ(log.Count("11"), 1) << "only a tap turns the handle";
}

TEST_F(SwitcherTest, ASwitchAlreadyOnTurnsOffFirstAndOthersCanToggleItWithoutATap) {
    Build([this](Playroom&) {
        tap->isAlreadyOn = true;
        water->SetActive(true);
    });
    tap->CustomCallFromOthers();
    EXPECT_FALSE(water->ActiveSelf());
    EXPECT_FALSE(tap->isTapped) << "a call from another object is not a tap";
    lamp->CustomCallFromOthers();
    EXPECT_TRUE(light->ActiveSelf());
}

TEST_F(SwitcherTest, NothingTogglesWhileSomethingIsCarriedOrAPopupIsUp) {
    Build();
    *ItemMover::selectedItem = rt::Handle<rt::Node>(R().floor);
    Tap(R(), At(lamp));
    *ItemMover::selectedItem = rt::Handle<rt::Node>();
    GameManager::Instance().ForUI = true;
    Tap(R(), At(stove));
    GameManager::Instance().ForUI = false;
    EXPECT_FALSE(light->ActiveSelf());
    EXPECT_FALSE(flame->IsEmitting());
}

TEST_F(SwitcherTest, ASwitchTurnedOnTakesUpItsSoundAgainWhenItComesBack) {
    Build();
    Tap(R(), At(stove));
    stove->GetNode().SetActive(false);
    EXPECT_TRUE(R().Audio().Playing().empty());
    stove->GetNode().SetActive(true);
    EXPECT_EQ(R().Audio().Playing(), Strings{"fire.wav 0.3 loop"});
    EXPECT_TRUE(flame->IsEmitting());
}

TEST_F(SwitcherTest, APressOnAButtonAboveASwitchLeavesTheSwitchAlone) {
    Build([this](Playroom& r) {
        // The lamp stands right under the settings button.
        lamp->GetNode().SetPosition(
            r.camera->ScreenToWorld({r.settingsButtonPixel.x, r.settingsButtonPixel.y, 0}));
    });
    R().TapScreen(R().settingsButtonPixel);
    EXPECT_FALSE(light->ActiveSelf());
    EXPECT_FALSE(*CameraController::stop);
}

// The finger lifts where the switch was: no release reaches it, so it gives the camera back itself.
TEST_F(SwitcherTest, ASwitchThatGoesAwayUnderTheFingerGivesBackTheCameraLock) {
    Build();
    struct Case {
        const char* name;
        SwitcherObject* pressed;
        std::function<void(rt::Node&)> away;
    };
    const Case cases[] = {
        {"switched off", lamp, [](rt::Node& n) { n.SetActive(false); }},
        {"destroyed", tap, [this](rt::Node& n) { R().world.Destroy(&n); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        R().Press(At(c.pressed));
        ASSERT_TRUE(*CameraController::stop) << "the press on the switch holds the camera";
        c.away(c.pressed->GetNode());
        R().Seconds(0.05);
        EXPECT_FALSE(*CameraController::stop);
        R().Release();
    }
}

TEST_F(SwitcherTest, AOneShotSwitchWithoutAnEffectDoesNothingAndSaysSoOnce) {
    Build([this](Playroom&) { popper->arrayOfParticleSystems.clear(); });
    Tap(R(), At(popper));
    Tap(R(), At(popper));
    popper->CustomCallFromOthers();
    EXPECT_EQ(R().Plays("pop.wav"), 0);
    EXPECT_EQ(
        log.Texts(rt::LogLevel::Warning),
        Strings{
            "SwitcherObject on 'Room/Popper': fires once but has no first particle effect to time its sound; "
            "it does nothing"});
}

}  // namespace
}  // namespace game::test
