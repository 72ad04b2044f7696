#include "game/core/core_registration.hpp"

#include "game/core/action_handler.hpp"
#include "game/core/camera_controller.hpp"
#include "game/core/item_mover.hpp"
#include "game/core/main_script.hpp"
#include "game/core/touch_controller.hpp"
#include "runtime/scene/registry.hpp"

namespace game {

void RegisterCoreComponents() {
    auto& r = rt::ComponentRegistry::Instance();
    r.Add<MainScript>();
    r.Add<ItemMover>();
    r.Add<TouchController>();
    r.Add<ActionHandler>();
    r.Add<CameraController>();
}

}  // namespace game
