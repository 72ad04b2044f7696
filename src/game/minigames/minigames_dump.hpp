#pragma once
// MiniGamesDump: the "MiniGames" section of `play --dump`: which stage runs, each controller's stages
// and counters, every tool, spot, particle switch and scene button with its state, and the record of
// hints shown, so end-to-end runs can follow a mini-game step by step.
#include "runtime/data/codecs.hpp"
#include "runtime/scene/world.hpp"

namespace game {

class MiniGamesDump {
  public:
    /// Adds the section to every dump.
    static void Install();
    static rt::Json Section(const rt::World& world);
};

}  // namespace game
