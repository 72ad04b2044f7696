#include "game/game_registration.hpp"

// One line per subsystem: a subsystem that lands adds its registration here (its library is linked
// from GAME_SUBSYSTEMS).
#include "game/characters/characters_registration.hpp"
#include "game/core/core_registration.hpp"
#include "game/garden/garden_registration.hpp"
#include "game/interaction/interaction_registration.hpp"
#include "game/minigames/minigames_registration.hpp"
#include "game/props/props_registration.hpp"
#include "game/saves/room_saves.hpp"
#include "game/saves/saves_registration.hpp"
#include "game/shell/shell_registration.hpp"

namespace game {

void RegisterGameComponents() {
    RegisterCoreComponents();
    RegisterInteractionComponents();
    RegisterMiniGameComponents();
    RegisterPropsComponents();
    RegisterGardenComponents();
    RegisterShellComponents();
    RegisterCharacterComponents();
    RegisterSavesComponents();
}

void InstallGameServices(rt::World& world, bool freshRooms) {
    RoomSaves::Install(world, freshRooms);
}

}  // namespace game
