#include "game/saves/saves_registration.hpp"

#include <memory>

#include "game/interaction/interactable.hpp"
#include "game/interaction/placing_object_data.hpp"
#include "game/characters/character_manager.hpp"
#include "game/characters/cloth_attacher_objects.hpp"
#include "game/garden/mud_digging.hpp"
#include "game/garden/water_can.hpp"
#include "game/minigames/mini_game_controller.hpp"
#include "game/props/cell_door_handler.hpp"
#include "game/props/curtain_handler.hpp"
#include "game/props/locker_object.hpp"
#include "game/props/state_changer_object.hpp"
#include "game/props/switcher_object.hpp"
#include "game/saves/character_savers.hpp"
#include "game/saves/garden_savers.hpp"
#include "game/saves/interactable_saver.hpp"
#include "game/saves/look_savers.hpp"
#include "game/saves/minigame_savers.hpp"
#include "game/saves/prop_savers.hpp"
#include "game/saves/savers.hpp"
#include "runtime/anim/animator.hpp"

namespace game {

void RegisterSavesComponents() {
    // Base kinds before the kinds derived from them (see Savers).
    Savers::Add<Interactable>(std::make_unique<InteractableSaver>());
    Savers::Add<CharacterManager>(std::make_unique<CharacterSaver>());
    Savers::Add<ClothAttacherObjects>(std::make_unique<GarmentSaver>());
    Savers::Add<PlacingObjectData>(std::make_unique<PlacingAreaSaver>());
    Savers::Add<rt::Animator>(std::make_unique<AnimatorSaver>());
    Savers::Add<LockerObject>(std::make_unique<LockerSaver>());
    Savers::Add<CurtainHandler>(std::make_unique<CurtainSaver>());
    Savers::Add<CellDoorHandler>(std::make_unique<CellGateSaver>());
    Savers::Add<SwitcherObject>(std::make_unique<SwitcherSaver>());
    Savers::Add<StateChangerObject>(std::make_unique<StateChangerSaver>());
    Savers::Add<MudDigging>(std::make_unique<MudPatchSaver>());
    Savers::Add<WaterCan>(std::make_unique<WaterCanSaver>());
    Savers::Add<MiniGameController>(std::make_unique<MiniGameSaver>());
}

}  // namespace game
