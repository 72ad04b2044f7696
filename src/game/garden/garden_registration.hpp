#pragma once

namespace game {

/// Registers the garden's component kinds (mud patches, shovel, seed bags, watering can, tap, flower
/// steps) for scene data and adds the garden's section to the scene dump.
void RegisterGardenComponents();

}  // namespace game
