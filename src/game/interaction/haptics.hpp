#pragma once
// Haptics: the short buzz a phone gives when something a child carried snaps into its place, so the
// hand feels the landing too. Only with vibration on: the settings popup's "vibration" preference (1
// from the first run on, 0 once a grown-up switched it off). Talks to the device service and the
// preferences store.
#include "runtime/scene/world.hpp"

namespace game {

class Haptics {
  public:
    /// Long enough to feel, short enough not to startle.
    static constexpr int kSnapMilliseconds = 30;
    /// A snap's buzz, when vibration is on.
    static void Snap(rt::World& world);
};

}  // namespace game
