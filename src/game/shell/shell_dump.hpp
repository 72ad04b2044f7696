#pragma once
// ShellDump: the shell's section of the `--dump` snapshot, so end-to-end runs can see what the
// shell decided: the persisted preferences, the music's volume, the advertising network's state (started,
// what was asked of it, what covers the window) and the rate popup.
#include "runtime/data/codecs.hpp"
#include "runtime/scene/world.hpp"

namespace game {

class ShellDump {
  public:
    /// Adds the "Shell" section to every dump (once; later calls replace it with the same).
    static void Install();
    static rt::Json Section(const rt::World& world);
};

}  // namespace game
