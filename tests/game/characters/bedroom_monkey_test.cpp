// An input monkey over the bedroom as the game loads it: twenty thousand seeded presses, moves and
// releases on characters, clothes, toys, the bar's button and empty space. Whatever the child does,
// every character keeps exactly one dress and one pair of shoes, everything ends up somewhere sensible
// and nothing is left holding the next touch.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../core/game_scene.hpp"
#include "../core/monkey.hpp"
#include "game/characters/character_bar_controller.hpp"
#include "game/characters/character_manager.hpp"
#include "game/characters/cloth_attacher_objects.hpp"
#include "game/core/camera_controller.hpp"
#include "game/core/item_mover.hpp"
#include "game/game_registration.hpp"
#include "game/interaction/placing_object_data.hpp"
#include "runtime/core/random.hpp"
#include "runtime/data/scene_manager.hpp"
#include "runtime/physics/box_collider.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/ui/ui_rect.hpp"

namespace game::test {
namespace {

class BedroomMonkeyTest : public PlayroomTest {
  protected:
    BedroomMonkeyTest()
        : room(GameScene("Bedroom")) {
        room.Seconds(2);  // the entry curtain, and the bar closing itself
        for (const auto& root : room.world.SceneRoots())
            for (Interactable* it : root->GetComponentsInChildren<Interactable>(true)) {
                things.push_back(it);
                starts.push_back({it->GetNode().Position(), it->GetNode().Parent()});
            }
    }

    /// Standing on floor line `n`: on it, or let go just by it, within the reach a drop looks around its
    /// drop point for a floor line (a character 0.15, a garment a quarter of its width) and stays there.
    bool IsFloorLine(const rt::Node& n, float y) const {
        if (!n.CompareTag("Ground")) return false;
        auto* box = n.GetComponent<rt::BoxCollider>();
        const float half = box ? box->Size().y * 0.5f : 0.1f;
        return std::fabs(y - n.Position().y) <= half + 0.45f;
    }

    ::testing::AssertionResult WearsOneOfEach(const CharacterManager& c) {
        for (const auto* list : {&c.arrayOfDress, &c.arrayOfShoes}) {
            int worn = 0, at = -1;
            for (size_t i = 0; i < list->size(); ++i)
                if ((*list)[i]->ActiveSelf()) {
                    ++worn;
                    at = static_cast<int>(i);
                }
            const int number = list == &c.arrayOfDress ? c.currentDressNumber : c.currentShoesNumber;
            if (worn != 1 || at != number)
                return ::testing::AssertionFailure()
                       << c.GetNode().Name() << " wears " << worn << " of a kind, "
                       << "number " << number;
        }
        return ::testing::AssertionSuccess();
    }

    /// In the bar, in a hand, on a point, on a floor line, or at its start.
    ::testing::AssertionResult Settled(size_t i) {
        Interactable* it = things[i];
        rt::Node& n = it->GetNode();
        const rt::Vec3 p = n.Position();
        rt::Node* parent = n.Parent();
        auto* bar = CharacterBarController::instance->Get();
        if (bar && parent && parent->Parent() == &bar->GetNode()) {
            auto* c = n.GetComponent<CharacterManager>();
            if (!c || !c->isInCharacterBar || !rt::NearlyEqual(n.LocalPosition(), rt::Vec3{}, 1e-3f))
                return ::testing::AssertionFailure() << n.Name() << " stands oddly in the bar";
            return ::testing::AssertionSuccess();
        }
        // Still in the room where a finger can find it: its box overlaps the background (32 x 10).
        const rt::Bounds box = n.GetComponent<rt::BoxCollider>()->Bounds();
        if (box.empty || box.max.x < -16 || box.min.x > 16 || box.max.y < -5 || box.min.y > 5)
            return ::testing::AssertionFailure()
                   << n.Name() << " is outside the room at " << p.x << ", " << p.y;
        auto* pointOf =
            parent && parent->Parent() ? parent->Parent()->GetComponent<PlacingObjectData>() : nullptr;
        if (pointOf) {
            if (!it->ChildOfPAO)
                return ::testing::AssertionFailure() << n.Name() << " on a point without ChildOfPAO";
            if (!rt::NearlyEqual(n.LocalPosition(), rt::Vec3{}, 0.05f))
                return ::testing::AssertionFailure() << n.Name() << " hangs off its point " << parent->Path();
            return ::testing::AssertionSuccess();
        }
        for (rt::Node* g : room.world.FindAllWithTag("Ground"))
            if (IsFloorLine(*g, p.y)) return ::testing::AssertionSuccess();
        if (rt::NearlyEqual(p, starts[i].first, 1e-3f) && parent == starts[i].second)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << n.Name() << " rests at " << p.x << ", " << p.y << " under "
                                             << (parent ? parent->Path() : std::string("no parent"));
    }

    Playroom room;
    std::vector<Interactable*> things;
    std::vector<std::pair<rt::Vec3, rt::Node*>> starts;
};

TEST_F(BedroomMonkeyTest, TwentyThousandRandomEventsLeaveEveryoneDressedAndEverythingSettled) {
    ASSERT_EQ(things.size(), 14u) << "six characters, five clothes and three toys";
    rt::Random monkey(20250214);
    MonkeyOdds odds;
    odds.barTap = 3;
    odds.press = 72;
    odds.move = 75;
    const MonkeyCounts run =
        PlayMonkey(room, monkey, odds, [&](rt::Random& m, int roll) -> std::optional<rt::Vec2> {
            rt::Vec2 at{m.Range(0.0f, 1280.0f), m.Range(0.0f, 720.0f)};
            if (roll < 55) {
                // Mostly at something: a character's middle or an item.
                rt::Node& target =
                    things[static_cast<size_t>(m.Range(0, static_cast<int>(things.size())))]->GetNode();
                const bool person = target.GetComponent<CharacterManager>() != nullptr;
                at = room.Screen(target.Position() + rt::Vec3{0, person ? 1.2f : 0.3f, 0}) +
                     rt::Vec2{m.Range(-10.0f, 10.0f), m.Range(-10.0f, 10.0f)};
            }
            if (OnAButton(room.world, at)) return std::nullopt;
            return at;
        });
    room.Seconds(2);

    EXPECT_GT(run.lifts, 1000) << "the monkey lifted things often enough to mean something";
    EXPECT_GT(run.barTaps, 100);
    EXPECT_FALSE(ItemMover::dragLock.IsHeld()) << "the drag lock is free once the room is idle";
    EXPECT_FALSE(CameraController::cameraLock.IsHeld()) << "and so is the camera";
    for (size_t i = 0; i < things.size(); ++i) {
        EXPECT_TRUE(Settled(i));
        if (auto* c = things[i]->GetNode().GetComponent<CharacterManager>()) {
            EXPECT_TRUE(WearsOneOfEach(*c));
        }
    }
    EXPECT_TRUE(log.Texts(rt::LogLevel::Error).empty()) << log.Texts(rt::LogLevel::Error).front();
}

}  // namespace
}  // namespace game::test
