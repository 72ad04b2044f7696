#include "game/minigames/minigames_registration.hpp"

#include "game/minigames/for_collision.hpp"
#include "game/minigames/for_drag.hpp"
#include "game/minigames/hint.hpp"
#include "game/minigames/minigames1.hpp"
#include "game/minigames/minigames2.hpp"
#include "game/minigames/minigames3.hpp"
#include "game/minigames/minigames4.hpp"
#include "game/minigames/minigames_dump.hpp"
#include "game/minigames/partiswitch.hpp"
#include "game/minigames/pulse_while_interactable.hpp"
#include "game/minigames/scene_button.hpp"
#include "game/minigames/shown_together.hpp"
#include "game/minigames/stain_under_foam.hpp"
#include "runtime/scene/registry.hpp"

namespace game {

void RegisterMiniGameComponents() {
    MiniGamesDump::Install();
    auto& r = rt::ComponentRegistry::Instance();
    r.Add<ForDrag>();
    r.Add<forCollision>();
    r.Add<partiswitch>();
    r.Add<minigames1>();
    r.Add<minigames2>();
    r.Add<minigames3>();
    r.Add<minigames4>();
    r.Add<SceneButton>();
    r.Add<Hint>();
    r.Add<PulseWhileInteractable>();
    r.Add<ShownTogether>();
    r.Add<StainUnderFoam>();
}

}  // namespace game
