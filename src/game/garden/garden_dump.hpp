#pragma once
// GardenDump: the garden's section of `play --dump`, so end-to-end runs can read the garden's state:
// each patch's stage, flags, open area, looks and flower (growth, step, picture); each watering can's
// water (both heights and the level 0..1), whether it fills or pours and its tilt; each tap's state,
// whether the can stands under it, its falling water and its puddle; each tool's drag state.
// Installed once by RegisterGardenComponents.
#include "runtime/data/codecs.hpp"
#include "runtime/scene/world.hpp"

namespace game {

class GardenDump {
  public:
    static void Install();
    static rt::Json Section(const rt::World& world);
};

}  // namespace game
