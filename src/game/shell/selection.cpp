/*
 * Takes a level choice and hands it to the loading scene through GameManager, which carries the
 * index across the scene change.
 */
#include "game/shell/selection.hpp"

#include "game/core/game_manager.hpp"
#include "game/shell/shell_support.hpp"
#include "runtime/ui/ui_button.hpp"

namespace game {

void selection::Describe(rt::KindBuilder<selection>& k) {
    k.Field("btns", &selection::btns)
        .Method("OnSelect", &selection::OnSelect)
        .Method("next", &selection::next);
}

void selection::OnSelect(int x) {
    for (auto& b : btns)
        if (rt::UiButton* button = b.Get()) button->interactable = false;
    GameManager::Instance().loading = x;
    ShellSupport::Click();
    // The string must stay equal to the name under which Describe registers next.
    Invoke("next", 1.0f);
}

void selection::next() {
    ShellSupport::LoadScene(GetWorld(), 1);
}

}  // namespace game
