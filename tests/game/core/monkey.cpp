#include "monkey.hpp"

#include "game/core/item_mover.hpp"
#include "runtime/physics/collider.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/ui/ui_button.hpp"
#include "runtime/ui/ui_rect.hpp"

namespace game::test {

bool OnAButton(rt::World& world, rt::Vec2 pixel) {
    for (rt::UiButton* b : All<rt::UiButton>(world)) {
        if (!b->GetNode().ActiveInHierarchy()) continue;
        if (auto* rect = b->GetNode().GetComponent<rt::UiRect>(); rect && rect->ScreenRect().Contains(pixel))
            return true;
    }
    return false;
}

rt::Vec2 BarButtonPixel(rt::World& world, rt::Vec2 otherwise) {
    for (rt::UiButton* b : All<rt::UiButton>(world)) {
        if (b->GetNode().Name() != "CharacterButton" || !b->GetNode().ActiveInHierarchy()) continue;
        if (auto* rect = b->GetNode().GetComponent<rt::UiRect>()) {
            const rt::Rect r = rect->ScreenRect();
            return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
        }
    }
    return otherwise;
}

const PlacingObjectData* AreaHolding(const rt::Node& n) {
    return n.Parent() ? n.Parent()->GetComponent<PlacingObjectData>() : nullptr;
}

const PlacingObjectData* AreaWhosePointHolds(const rt::Node& n) {
    return n.Parent() ? AreaHolding(*n.Parent()) : nullptr;
}

::testing::AssertionResult RestsWhereADropLeavesIt(const rt::World& world, const Interactable& it) {
    const rt::Node& n = it.GetNode();
    const rt::Vec3 p = n.Position();
    const PlacingObjectData* area = AreaHolding(n);
    const PlacingObjectData* pointOf = AreaWhosePointHolds(n);
    if (area || pointOf) {
        if (!it.ChildOfPAO)
            return ::testing::AssertionFailure() << n.Path() << " is in an area without ChildOfPAO";
        if (pointOf && !rt::NearlyEqual(n.LocalPosition(), rt::Vec3{}, 1e-3f))
            return ::testing::AssertionFailure() << n.Path() << " hangs off its point";
        if (area && !rt::NearlyEqual(p.y, n.Parent()->Position().y, 1e-3f))
            return ::testing::AssertionFailure() << n.Path() << " floats above the surface it is on";
        return ::testing::AssertionSuccess();
    }
    // On the floor: let go over a floor line it stays where it was let go, within the 0.1 reach of a
    // drop; let go above the floor it falls onto a line.
    for (rt::Node* g : world.FindAllWithTag("Ground")) {
        const rt::Bounds b = g->GetComponent<rt::Collider>()->Bounds();
        if (p.y >= b.min.y - 0.1f && p.y <= b.max.y + 0.1f) return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << n.Path() << " rests at " << p.x << ", " << p.y << " under "
                                         << (n.Parent() ? n.Parent()->Path() : std::string("no parent"));
}

MonkeyCounts PlayMonkey(Playroom& room, rt::Random& monkey, const MonkeyOdds& odds, const MonkeyAim& aim) {
    MonkeyCounts counts;
    bool down = false;
    for (int e = 0; e < odds.events; ++e) {
        const int roll = monkey.Range(0, 100);
        if (!down) {
            if (roll < odds.barTap) {
                room.TapScreen(BarButtonPixel(room.world, odds.barButton));
                ++counts.barTaps;
                continue;
            }
            if (roll < odds.press) {
                if (const std::optional<rt::Vec2> at = aim(monkey, roll)) {
                    room.pointer = *at;
                    room.input->InjectPointer(Playroom::Action::Down, *at);
                    down = true;
                }
            }
        } else if (roll < odds.move) {
            room.pointer = room.pointer + rt::Vec2{monkey.Range(-90.0f, 90.0f), monkey.Range(-60.0f, 60.0f)};
            room.input->InjectPointer(Playroom::Action::Move, room.pointer);
        } else {
            room.input->InjectPointer(roll < 97 ? Playroom::Action::Up : Playroom::Action::Cancel,
                                      room.pointer);
            down = false;
        }
        room.Frames(1 + (roll % 7 == 0 ? monkey.Range(0, 12) : 0));
        if (ItemMover::selectedItem->Get()) ++counts.lifts;
    }
    if (down) room.Release();
    room.Settle(5);
    return counts;
}

}  // namespace game::test
