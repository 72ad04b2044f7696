#include "game/shell/bg_sound_controller.hpp"

#include "runtime/scene/node.hpp"

namespace game {

rt::ClassStatic<rt::Handle<BgSoundController>> BgSoundController::instance{};

void BgSoundController::Awake() {
    BgSoundController* live = instance->Get();
    if (live && live != this) {
        // Gone at the end of the frame; until then it must neither sound nor be found by its name.
        GetNode().SetName("BgS (second copy)");
        GetNode().SetActive(false);
        GetWorld().Destroy(&GetNode());
        return;
    }
    instance = rt::Handle<BgSoundController>(this);
    GetWorld().KeepAcrossLoads(&GetNode());
}

}  // namespace game
