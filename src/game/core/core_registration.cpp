#include "game/core/core_registration.hpp"

#include "game/core/action_handler.hpp"
#include "game/core/camera_controller.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/item_mover.hpp"
#include "game/core/main_script.hpp"
#include "game/core/touch_controller.hpp"
#include "runtime/scene/registry.hpp"
#include "runtime/data/scene_dumper.hpp"

namespace game {

namespace {
// The flags record in every --dump, so end-to-end runs can see what blocks input.
rt::Json GameManagerSection(const rt::World&) {
    const GameManager& gm = GameManager::Instance();
    return rt::Json{{"CamerMovement", gm.CamerMovement},
                    {"Tapped", gm.Tapped},
                    {"ForUI", gm.ForUI},
                    {"HandlingInstrumentSounds", gm.HandlingInstrumentSounds},
                    {"ForMiniGame", gm.ForMiniGame},
                    {"ForLift", gm.ForLift},
                    {"ForPause", gm.ForPause},
                    {"ForEscape", gm.ForEscape},
                    {"ForTutorial", gm.ForTutorial},
                    {"Forsound", gm.Forsound},
                    {"SelectedLevel", gm.SelectedLevel},
                    {"ads", gm.ads},
                    {"loading", gm.loading}};
}
}  // namespace

void RegisterCoreComponents() {
    rt::SceneDumper::AddSection("GameManager", GameManagerSection);
    auto& r = rt::ComponentRegistry::Instance();
    r.Add<MainScript>();
    r.Add<ItemMover>();
    r.Add<TouchController>();
    r.Add<ActionHandler>();
    r.Add<CameraController>();
}

}  // namespace game
