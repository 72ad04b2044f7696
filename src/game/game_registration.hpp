#pragma once
// RegisterGameComponents: every game subsystem's kinds, methods and dump sections, in one call, for the
// programs that load scenes from files (play, check-scenes). Tests register only the subsystems they
// build rooms from.
namespace rt {
class World;
}

namespace game {

/// Registers the kinds and dump sections of every game subsystem. Safe to call more than once.
void RegisterGameComponents();

/// Adds the game's own services to a running world (the rooms' saves), after the runtime's and before
/// the first scene is loaded. `freshRooms`: --fresh.
void InstallGameServices(rt::World& world, bool freshRooms);

}  // namespace game
