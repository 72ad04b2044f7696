#pragma once
// LoadNextScene: on a level button, records the chosen level (when IsSetting is set) and plays the
// selection click. It loads nothing itself; the button's other listeners do (selection.OnSelect).
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace rt {
class UiButton;
}

namespace game {

class LoadNextScene : public rt::Behaviour {
    RT_COMPONENT(LoadNextScene)

  public:
    int SceneToLoad = 0;
    rt::Handle<rt::UiButton> myButton;
    bool IsSetting = false;

    void Start() override;
    void OnDestroy() override;
    void clickMe();

    static void Describe(rt::KindBuilder<LoadNextScene>& k);
};

}  // namespace game
