// An input monkey in the kitchen as the game loads it: twenty thousand seeded presses, moves and lifts,
// most of them on the props and the things to drag, some anywhere, and the character bar opened and
// closed now and then. Afterwards every door, curtain and
// gate shows the state it is in, nothing can be lifted from behind a shut one, no touch lock is left
// once the kitchen is idle, and every thing is still somewhere it can rest.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "../core/game_scene.hpp"
#include "../core/monkey.hpp"
#include "game/characters/character_bar_controller.hpp"
#include "game/characters/character_manager.hpp"
#include "game/core/camera_controller.hpp"
#include "game/core/item_mover.hpp"
#include "game/game_registration.hpp"
#include "game/interaction/interactable.hpp"
#include "game/interaction/placing_object_data.hpp"
#include "game/minigames/scene_button.hpp"
#include "game/props/area_lock.hpp"
#include "game/props/cell_door_handler.hpp"
#include "game/props/curtain_handler.hpp"
#include "game/props/locker_object.hpp"
#include "runtime/anim/animation_clip.hpp"
#include "runtime/anim/animator.hpp"
#include "runtime/core/random.hpp"
#include "runtime/data/scene_manager.hpp"
#include "runtime/physics/collider.hpp"
#include "runtime/scene/node.hpp"

namespace game::test {
namespace {

class KitchenMonkeyTest : public PlayroomTest {
  protected:
    KitchenMonkeyTest()
        : room(GameScene("Kitchen")) {
        room.Seconds(2.0);  // the entry curtain lifts
        // The cabinet glass and the dishes are played by the mini-games' own monkey: here their scene
        // buttons stay off, or the first stage tapped would hold the kitchen's touches for the rest of
        // the run.
        for (SceneButton* b : All<SceneButton>(room.world)) b->SetEnabled(false);
        items = All<Interactable>(room.world);
        for (Interactable* it : items) starts[it] = {it->GetNode().Position(), it->GetNode().Parent()};
        for (LockerObject* l : All<LockerObject>(room.world)) targets.push_back(&l->GetNode());
        for (CurtainHandler* c : All<CurtainHandler>(room.world)) targets.push_back(c->CurtainObject.Get());
        if (CellDoorHandler* g = room.world.FindComponent<CellDoorHandler>())
            for (rt::Collider* c : {g->OpenState.Get(), g->CloseState.Get()})
                targets.push_back(&c->GetNode());
        for (const char* name : {"Knobs", "Tap", "Lamp", "Radio", "Closed", "Open"})
            if (rt::Node* n = room.world.FindByName(name, true)) targets.push_back(n);
    }

    /// The world point the monkey aims at: a thing or a prop (the middle of its box), or nowhere.
    rt::Vec2 Aim(rt::Random& monkey, int roll) {
        rt::Vec2 at{monkey.Range(0.0f, 1280.0f), monkey.Range(0.0f, 720.0f)};
        if (roll < 55) {
            const bool prop = roll < 20 || items.empty();
            rt::Node* n =
                prop
                    ? targets[static_cast<size_t>(monkey.Range(0, static_cast<int>(targets.size())))]
                    : &items[static_cast<size_t>(monkey.Range(0, static_cast<int>(items.size())))]->GetNode();
            rt::Vec3 p = n->Position();
            if (auto* c = n->GetComponent<rt::Collider>(); c && !c->Bounds().empty) p = c->Bounds().Center();
            at = room.Screen(p) + rt::Vec2{monkey.Range(-10.0f, 10.0f), monkey.Range(-10.0f, 10.0f)};
        }
        return at;
    }

    /// Where a thing may be found once the kitchen is idle.
    ::testing::AssertionResult Resting(const Interactable& it) const {
        const rt::Node& n = it.GetNode();
        const rt::Vec3 p = n.Position();
        const rt::Node* parent = n.Parent();
        // Where the room set it at the start (the fruit sits a little down in its bowl).
        if (auto s = starts.find(&it); s != starts.end() && s->second.second == parent &&
                                       rt::NearlyEqual(p, s->second.first, 1e-3f))
            return ::testing::AssertionSuccess();
        // A character standing on its point of the bar, which waits below the kitchen.
        if (auto* bar = CharacterBarController::instance->Get(); bar && parent && parent->Parent() == &bar->GetNode()) {
            const auto* c = n.GetComponent<CharacterManager>();
            if (!c || !c->isInCharacterBar || !rt::NearlyEqual(n.LocalPosition(), rt::Vec3{}, 1e-3f))
                return ::testing::AssertionFailure() << n.Path() << " stands oddly in the bar";
            return ::testing::AssertionSuccess();
        }
        // The front floor line's box runs along the background's bottom edge, and a drop takes a line
        // within 0.1 of the thing's foot: let go there (the open bar shows the room that low), a thing
        // rests up to 0.1 below the edge.
        if (std::fabs(p.x) > 18 || std::fabs(p.y) > 5.1f)
            return ::testing::AssertionFailure()
                   << n.Path() << " is outside the kitchen at " << p.x << ", " << p.y << " under "
                   << (parent ? parent->Path() : std::string("no parent"));
        return RestsWhereADropLeavesIt(room.world, it);
    }

    Playroom room;
    std::vector<Interactable*> items;
    std::map<const Interactable*, std::pair<rt::Vec3, const rt::Node*>> starts;
    std::vector<rt::Node*> targets;
};

TEST_F(KitchenMonkeyTest, TwentyThousandSeededEventsLeaveEveryPropShowingItsStateAndEveryThingAtRest) {
    ASSERT_GE(items.size(), 12u);
    ASSERT_GE(targets.size(), 10u);
    rt::Random monkey(20261224);
    int pressesOnProps = 0;
    MonkeyOdds odds;
    odds.barTap = 2;
    const MonkeyCounts run =
        PlayMonkey(room, monkey, odds, [&](rt::Random& m, int roll) -> std::optional<rt::Vec2> {
            const rt::Vec2 at = Aim(m, roll);
            if (OnAButton(room.world, at)) return std::nullopt;
            pressesOnProps += roll < 20 ? 1 : 0;
            return at;
        });
    room.Seconds(1.5);  // the last swing, slide or curtain comes to rest

    // Every prop was worked, not only the things to drag.
    for (const char* sound :
         {"fridge_open.wav", "cupboard_open.wav", "oven_open.wav", "curtain_open.wav", "gate_open.wav",
          "door_open.wav", "water_loop.wav", "stove_loop.wav", "radio_tune.wav", "lamp_click.wav"})
        EXPECT_GE(room.Plays(sound), 3) << sound;
    EXPECT_GT(run.lifts, 1000) << "the monkey lifted things often enough to mean something";
    EXPECT_GT(pressesOnProps, 1000);
    EXPECT_GT(run.barTaps, 50);
    EXPECT_EQ(rt::SceneManager::Find(room.world)->ActiveSceneName(), "Kitchen");
    EXPECT_FALSE(*ItemMover::stop) << "the drag lock is free once the kitchen is idle";
    EXPECT_FALSE(*CameraController::stop) << "so is the camera's";
    EXPECT_EQ(ItemMover::selectedItem->Get(), nullptr);

    auto inside = [](const std::vector<rt::Handle<rt::Collider>>& areas, bool free, const std::string& who) {
        for (const auto& h : areas)
            for (Interactable* it : AreaLock::Contents(h.Get()))
                EXPECT_EQ(it->isAllowToDrag, free) << it->GetNode().Path() << " in " << who;
    };
    for (LockerObject* l : All<LockerObject>(room.world)) {
        const std::string who = l->GetNode().Path();
        const bool open = l->CurrentState() == lockerState::open;
        EXPECT_FALSE(l->IsMoving()) << who;
        if (l->isAngleBased) {
            const float y = l->GetNode().LocalEuler().y;
            EXPECT_NEAR(y, open ? l->rotationAngleY : l->defaultRotationY, 0.01f) << who << " stands between";
        } else {
            EXPECT_EQ(l->CloseStateImage.Get()->ActiveSelf(), !open) << who;
            for (const auto& img : l->OpenStateImage) EXPECT_EQ(img.Get()->ActiveSelf(), open) << who;
        }
        inside(l->arrayOfAreaUnderConsidration, open, who);
    }
    for (CurtainHandler* c : All<CurtainHandler>(room.world)) {
        const std::string who = c->GetNode().Path();
        const bool open = c->CurrentState() == curtainState::open;
        const rt::Animator* a = c->CurtainObject.Get()->GetComponent<rt::Animator>();
        EXPECT_FALSE(c->IsMoving()) << who;
        EXPECT_EQ(a->CurrentState(), open ? c->OpenClip->name : c->CloseClip->name) << who;
        EXPECT_FALSE(a->IsPlaying()) << who << " is still drawing its curtain";
        inside(c->arrayOfAreaUnderConsidration, open, who);
    }
    for (CellDoorHandler* g : All<CellDoorHandler>(room.world)) {
        const bool open = g->IsOpenNow();
        EXPECT_FALSE(g->working);
        EXPECT_NEAR(g->Gate.Get()->LocalPosition().x,
                    open ? CellDoorHandler::kOpenX : CellDoorHandler::kClosedX, 1e-4f);
        EXPECT_EQ(g->GreenLight.Get()->ActiveSelf(), open);
        EXPECT_EQ(g->Redight.Get()->ActiveSelf(), !open);
        inside(g->AreaToEffect, open, g->GetNode().Path());
    }
    const std::vector<Interactable*> after = All<Interactable>(room.world);
    EXPECT_EQ(after.size(), items.size()) << "nothing was lost";
    for (const Interactable* it : after) EXPECT_TRUE(Resting(*it));
    EXPECT_EQ(log.Texts(rt::LogLevel::Error), std::vector<std::string>{});
}

}  // namespace
}  // namespace game::test
