#pragma once
// A finger gone wild over a playroom: seeded presses, moves, lifts and cancels, with a few frames between
// events and now and then a longer pause, as a small child plays. The room tests aim it at their own
// things and then check that everything came to rest.
#include <functional>
#include <optional>
#include <vector>

#include "game/interaction/interactable.hpp"
#include "game/interaction/placing_object_data.hpp"
#include "playroom.hpp"
#include "runtime/core/random.hpp"
#include "runtime/scene/world.hpp"

namespace game::test {

/// Every component of kind T in the scene's objects, inactive ones too.
template <class T>
std::vector<T*> All(rt::World& world) {
    std::vector<T*> out;
    for (const auto& root : world.SceneRoots()) root->GetComponentsInChildren(out, true);
    return out;
}

/// Whether a screen pixel lies on an active UI button (settings, the bar's, the door's next button):
/// a press there would leave the room, pause it or move the camera, not play in it.
bool OnAButton(rt::World& world, rt::Vec2 pixel);

/// The middle of the bar's button ("CharacterButton") where the room shows it; `otherwise` when the
/// room has none.
rt::Vec2 BarButtonPixel(rt::World& world, rt::Vec2 otherwise);

/// The placing area a thing lies in (its parent's), or null.
const PlacingObjectData* AreaHolding(const rt::Node& n);
/// The placing area whose point holds a thing (its grandparent's), or null.
const PlacingObjectData* AreaWhosePointHolds(const rt::Node& n);

/// Where a drop leaves a thing: exactly on a point, on an area's surface (either with ChildOfPAO set),
/// or on a floor line, within the 0.1 a drop reaches for one. A failure says where it lies instead.
::testing::AssertionResult RestsWhereADropLeavesIt(const rt::World& world, const Interactable& it);

/// The chances of each event, out of 100 rolls.
struct MonkeyOdds {
    int events = 20000;
    /// Finger up: a roll under this taps the bar's button (opens or closes the bar).
    int barTap = 0;
    /// Finger up: a roll under this presses, where the aim says.
    int press = 75;
    /// Finger down: a roll under this moves it; the rest lift it, three in a hundred as a cancel.
    int move = 70;
    /// Where the bar's button is tapped in a room without a "CharacterButton".
    rt::Vec2 barButton{89, 555};
};

struct MonkeyCounts {
    int lifts = 0;  ///< frames with something in the finger
    int barTaps = 0;
};

/// Where a press with this roll lands, drawing from the monkey's random; nothing: no press this time.
using MonkeyAim = std::function<std::optional<rt::Vec2>(rt::Random& monkey, int roll)>;

/// Plays the monkey's events, then lifts the finger if it is down and lets the room settle.
MonkeyCounts PlayMonkey(Playroom& room, rt::Random& monkey, const MonkeyOdds& odds, const MonkeyAim& aim);

}  // namespace game::test
