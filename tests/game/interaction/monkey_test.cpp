// An input monkey: thousands of random presses, moves and releases over the playroom. Whatever the
// child does, every object ends up somewhere sensible and the next drag can start.
#include <gtest/gtest.h>

#include <cmath>

#include "../core/monkey.hpp"
#include "game/core/item_mover.hpp"
#include "game/interaction/interactable.hpp"
#include "game/interaction/placing_object_data.hpp"
#include "runtime/core/random.hpp"
#include "runtime/scene/node.hpp"

namespace game::test {
namespace {

class MonkeyTest : public PlayroomTest {
  protected:
    MonkeyTest()
        : room([this](Playroom& r) {
              // More to play with: a few more objects, an area inside a tray, a second floor line.
              items = {r.cup, r.ball};
              const char* names[] = {"Apple", "Teddy", "Book", "Spoon"};
              for (int i = 0; i < 4; ++i) {
                  // The start places are 3.5 apart: x is -6, -2.5, 1 and 4.5.
                  Interactable* it = r.MakeItem(names[i], {-6.0f + 3.5f * static_cast<float>(i), -3.1f, 0},
                                                0.6f, 0.6f, 5, r.room);
                  it->isAlreadyOnGround = true;
                  // The Book skips the downward check, so the run also covers the straight fall.
                  it->isCheckDownwards = i != 2;
                  it->arrayOfAreasToCollideWith = {r.tableArea->GetNode().GetComponent<rt::Collider>(),
                                                   r.plateArea->GetNode().GetComponent<rt::Collider>(),
                                                   r.shelfArea->GetNode().GetComponent<rt::Collider>()};
                  items.push_back(it);
              }
              // items[2] is the Apple, after the cup and the ball. The tray spot is its child, so
              // this area moves whenever the Apple is dragged.
              PlacingObjectData* tray =
                  r.MakeArea("TraySpot", {-6, -2.9f, 0}, {0.4f, 0.3f}, {0}, &items[2]->GetNode());
              r.cup->arrayOfAreasToCollideWith.emplace_back(tray->GetNode().GetComponent<rt::Collider>());
              r.MakeGround("Rug", {8, -2.5f, 0}, 4, r.room);
          }) {
        // Recorded after the room is built, so these are the places an object returns to when sent
        // home.
        for (Interactable* it : items) starts.push_back({it->GetNode().Position(), it->GetNode().Parent()});
    }

    /// Where an object may be found once the scene is idle.
    ::testing::AssertionResult Settled(size_t i) {
        Interactable* it = items[i];
        rt::Node& n = it->GetNode();
        const rt::Vec3 p = n.Position();
        if (std::fabs(p.x) > 18 || std::fabs(p.y) > 5)
            return ::testing::AssertionFailure()
                   << n.Name() << " is outside the background at " << p.x << ", " << p.y;
        rt::Node* parent = n.Parent();
        auto* area = parent ? parent->GetComponent<PlacingObjectData>() : nullptr;
        auto* pointOf =
            parent && parent->Parent() ? parent->Parent()->GetComponent<PlacingObjectData>() : nullptr;
        if (area || pointOf) {
            if (!it->ChildOfPAO)
                return ::testing::AssertionFailure() << n.Name() << " is in an area without ChildOfPAO";
            if (pointOf && !rt::NearlyEqual(n.LocalPosition(), rt::Vec3{}, 1e-3f))
                return ::testing::AssertionFailure() << n.Name() << " hangs off its point " << parent->Name();
            return ::testing::AssertionSuccess();
        }
        bool floorBelow = false;
        for (rt::Node* g : room.world.FindAllWithTag("Ground")) {
            if (std::fabs(p.y - g->Position().y) <= 0.2f + 1e-3f) return ::testing::AssertionSuccess();
            floorBelow = floorBelow || g->Position().y < p.y;
        }
        // Without the downward check, let go below every floor line, it stays where it was dropped.
        if (!it->isCheckDownwards && !floorBelow && parent == nullptr) return ::testing::AssertionSuccess();
        if (rt::NearlyEqual(p, starts[i].first, 1e-3f) && parent == starts[i].second)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << n.Name() << " rests at " << p.x << ", " << p.y << " under "
                                             << (parent ? parent->Path() : std::string("no parent"));
    }

    // items must be constructed before room, whose setup callback fills it.
    std::vector<Interactable*> items;
    std::vector<std::pair<rt::Vec3, rt::Node*>> starts;
    Playroom room;
};

TEST_F(MonkeyTest, TwentyThousandRandomEventsLeaveEverythingSettled) {
    rt::Random monkey(20240611);
    MonkeyOdds odds;
    odds.press = 70;
    odds.move = 75;
    const MonkeyCounts run = PlayMonkey(room, monkey, odds, [&](rt::Random& m, int roll) {
        // Mostly at an object, sometimes anywhere on the screen.
        rt::Vec2 at{m.Range(0.0f, 1280.0f), m.Range(0.0f, 720.0f)};
        if (roll < 50) {
            rt::Node& target =
                items[static_cast<size_t>(m.Range(0, static_cast<int>(items.size())))]->GetNode();
            at = room.Screen(target.Position()) + rt::Vec2{m.Range(-8.0f, 8.0f), m.Range(-8.0f, 8.0f)};
        }
        return std::optional<rt::Vec2>(at);
    });
    room.Seconds(1);

    EXPECT_GT(run.lifts, 1000) << "the monkey lifted things often enough to mean something";
    EXPECT_FALSE(*ItemMover::stop) << "the drag lock is free once the scene is idle";
    for (size_t i = 0; i < items.size(); ++i) EXPECT_TRUE(Settled(i));
    EXPECT_TRUE(log.Texts(rt::LogLevel::Error).empty());
}

}  // namespace
}  // namespace game::test
