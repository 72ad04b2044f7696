#include "monkey.hpp"

#include "game/core/item_mover.hpp"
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

MonkeyCounts PlayMonkey(Playroom& room, rt::Random& monkey, const MonkeyOdds& odds, const MonkeyAim& aim) {
    MonkeyCounts counts;
    bool down = false;
    for (int e = 0; e < odds.events; ++e) {
        const int roll = monkey.Range(0, 100);
        if (!down) {
            if (roll < odds.barTap) {
                room.TapScreen(odds.barButton);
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
