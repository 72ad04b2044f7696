// An input monkey in the party room as the game loads it: twenty thousand seeded presses, moves and
// lifts, most of them on the props and the things to drag, some anywhere. Afterwards every balloon
// still has exactly its one string, tied from the table to the balloon; nothing is lost, the scene
// holds no more objects than it started with, no touch lock is left once the room is idle, and every
// thing is still somewhere it can rest.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "../core/game_scene.hpp"
#include "../core/monkey.hpp"
#include "game/core/camera_controller.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/item_mover.hpp"
#include "game/game_registration.hpp"
#include "game/interaction/interactable.hpp"
#include "game/interaction/placing_object_data.hpp"
#include "game/props/attacher_objects.hpp"
#include "game/props/thread_renderer.hpp"
#include "runtime/core/random.hpp"
#include "runtime/data/scene_manager.hpp"
#include "runtime/physics/collider.hpp"
#include "runtime/render/line_renderer.hpp"
#include "runtime/scene/node.hpp"

namespace game::test {
namespace {

int ObjectCount(const rt::World& world) {
    int n = 0;
    std::function<void(const rt::Node&)> visit = [&](const rt::Node& node) {
        ++n;
        for (size_t i = 0; i < node.ChildCount(); ++i) visit(*node.Child(i));
    };
    for (const auto& root : world.SceneRoots()) visit(*root);
    return n;
}

bool Below(const rt::Node& n, const std::string& ancestor) {
    for (const rt::Node* p = n.Parent(); p; p = p->Parent())
        if (p->Name() == ancestor) return true;
    return false;
}

class PartyMonkeyTest : public PlayroomTest {
  protected:
    PartyMonkeyTest()
        : room(GameScene("PartyRoom")) {
        room.Seconds(2.0);  // the entry curtain lifts
        items = All<Interactable>(room.world);
        for (const char* name : {"Dispenser", "LightSwitch", "Closed", "Open", "Head", "BubbleMachine", "Paper"})
            if (rt::Node* n = room.world.FindByName(name, true)) targets.push_back(n);
    }

    rt::Vec2 Aim(rt::Random& monkey, int roll) {
        rt::Vec2 at{monkey.Range(0.0f, 1280.0f), monkey.Range(0.0f, 720.0f)};
        if (roll < 55) {
            const bool prop = roll < 20;
            rt::Node* n = prop ? targets[static_cast<size_t>(monkey.Range(0, static_cast<int>(targets.size())))]
                               : &items[static_cast<size_t>(monkey.Range(0, static_cast<int>(items.size())))]->GetNode();
            rt::Vec3 p = n->Position();
            if (auto* c = n->GetComponent<rt::Collider>(); c && !c->Bounds().empty) p = c->Bounds().Center();
            at = room.Screen(p) + rt::Vec2{monkey.Range(-10.0f, 10.0f), monkey.Range(-10.0f, 10.0f)};
        }
        return at;
    }

    ::testing::AssertionResult Resting(const Interactable& it) {
        const rt::Node& n = it.GetNode();
        if (!n.ActiveInHierarchy() || Below(n, "CharacterBar"))
            return ::testing::AssertionSuccess();  // a present still in the dispenser, a guest on the bar
        const rt::Vec3 p = n.Position();
        if (std::fabs(p.x) > 18 || std::fabs(p.y) > 5)
            return ::testing::AssertionFailure() << n.Path() << " is outside the room at " << p.x << ", " << p.y;
        const PlacingObjectData* pointOf = AreaWhosePointHolds(n);
        if (const auto* balloon = dynamic_cast<const AttacherObjects*>(&it)) {
            // A balloon floats: at home, or on a hook of the pole.
            if (pointOf && rt::NearlyEqual(n.LocalPosition(), rt::Vec3{}, 1e-3f)) return ::testing::AssertionSuccess();
            if (rt::NearlyEqual(n.LocalPosition(), balloon->initialPosition, 1e-3f)) return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure() << n.Path() << " floats at " << p.x << ", " << p.y;
        }
        return RestsWhereADropLeavesIt(room.world, it);
    }

    Playroom room;
    std::vector<Interactable*> items;
    std::vector<rt::Node*> targets;
};

TEST_F(PartyMonkeyTest, TwentyThousandSeededEventsLeaveOneStringPerBalloonNothingLostAndNoLockHeld) {
    ASSERT_GE(items.size(), 25u);
    ASSERT_EQ(targets.size(), 7u);
    const int objects = ObjectCount(room.world);
    rt::Random monkey(20270104);
    const MonkeyCounts run =
        PlayMonkey(room, monkey, MonkeyOdds{}, [&](rt::Random& m, int roll) -> std::optional<rt::Vec2> {
            const rt::Vec2 at = Aim(m, roll);
            if (OnAButton(room.world, at)) return std::nullopt;
            return at;
        });
    room.Seconds(1.5);  // the last slide home or fall comes to rest

    for (const char* sound : {"present_pop.wav", "lamp_click.wav", "balloon_squeak.wav"})
        EXPECT_GE(room.Plays(sound), 3) << sound;
    EXPECT_GT(run.lifts, 1000) << "the monkey lifted things often enough to mean something";
    EXPECT_EQ(rt::SceneManager::Find(room.world)->ActiveSceneName(), "PartyRoom");
    EXPECT_FALSE(*ItemMover::stop) << "the drag lock is free once the room is idle";
    EXPECT_FALSE(*CameraController::stop) << "so is the camera's";
    EXPECT_EQ(ItemMover::selectedItem->Get(), nullptr);
    EXPECT_FALSE(GameManager::Instance().ForUI);

    // One string per balloon, shown with it, from the table's tie to the balloon's knot.
    const std::vector<AttacherObjects*> balloons = All<AttacherObjects>(room.world);
    ASSERT_EQ(balloons.size(), 4u);
    EXPECT_EQ(room.world.FindAllWithTag("Thread").size(), balloons.size()) << "one string a balloon, no stray one";
    for (const AttacherObjects* b : balloons) {
        const rt::Node* thread = b->Thread();
        ASSERT_NE(thread, nullptr) << b->GetNode().Path();
        EXPECT_EQ(thread->ActiveInHierarchy(), b->GetNode().ActiveInHierarchy());
        const auto* line = thread->GetComponent<rt::LineRenderer>();
        ASSERT_EQ(line->PositionCount(), 2u);
        EXPECT_TRUE(rt::NearlyEqual(line->WorldPoint(0), b->startingStaticPoint.Get()->Position(), 1e-3f));
        EXPECT_TRUE(rt::NearlyEqual(line->WorldPoint(1), b->endingMovingPoint.Get()->Position(), 1e-3f));
    }
    EXPECT_EQ(ObjectCount(room.world), objects) << "nothing piled up";
    const std::vector<Interactable*> after = All<Interactable>(room.world);
    EXPECT_EQ(after.size(), items.size()) << "nothing was lost";
    for (const Interactable* it : after) EXPECT_TRUE(Resting(*it));
    EXPECT_EQ(log.Texts(rt::LogLevel::Error), std::vector<std::string>{});
}

}  // namespace
}  // namespace game::test
