#include "game/shell/back_button_script.hpp"

#include "game/shell/open_panels.hpp"
#include "game/shell/shell_support.hpp"
#include "runtime/input/input_service.hpp"

namespace game {

void BackButtonScript::Describe(rt::KindBuilder<BackButtonScript>& k) {
    k.Field("goToSceneName", &BackButtonScript::goToSceneName).Field("stop", &BackButtonScript::stop);
}

void BackButtonScript::Update() {
    auto* input = GetWorld().FindService<rt::InputService>();
    if (!input || !input->BackKeyDown() || stop) return;
    // With a panel open the key closes the panel on top and the scene stays.
    if (OpenPanels::CloseTopmost(GetWorld())) return;
    stop = true;
    ShellSupport::LoadSceneAsync(GetWorld(), goToSceneName);
}

}  // namespace game
