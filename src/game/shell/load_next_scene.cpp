/*
 * Hooks clickMe to the button on the same node for as long as the component lives, so a click can
 * store the level number in GameManager.
 */
#include "game/shell/load_next_scene.hpp"

#include "game/core/game_manager.hpp"
#include "game/shell/shell_support.hpp"
#include "runtime/ui/ui_button.hpp"

namespace game {

void LoadNextScene::Describe(rt::KindBuilder<LoadNextScene>& k) {
    k.Field("SceneToLoad", &LoadNextScene::SceneToLoad)
        .Field("myButton", &LoadNextScene::myButton)
        .Field("IsSetting", &LoadNextScene::IsSetting)
        .Method("clickMe", &LoadNextScene::clickMe);
}

void LoadNextScene::Start() {
    // Replaces whatever the scene put in myButton; without a button on this node nothing is hooked
    // up.
    myButton = rt::Handle<rt::UiButton>(GetNode().GetComponent<rt::UiButton>());
    if (rt::UiButton* b = myButton.Get()) b->onClick.Add(this, &LoadNextScene::clickMe);
}

void LoadNextScene::OnDestroy() {
    if (rt::UiButton* b = myButton.Get()) b->onClick.Remove(this, &LoadNextScene::clickMe);
}

void LoadNextScene::clickMe() {
    // With IsSetting off, the click sounds but the selected level stays as it was.
    if (IsSetting) GameManager::Instance().SelectedLevel = SceneToLoad;
    ShellSupport::SelectClick();
}

}  // namespace game
