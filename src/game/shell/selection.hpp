#pragma once
// selection: the level selection's controller (build index 2). A level button calls OnSelect with
// its play scene's build index: every level button locks (so a second quick tap on another one is
// lost), the choice goes into GameManager's `loading`, and a second later the loading screen opens,
// which then opens the chosen scene.
#include <vector>

#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace rt {
class UiButton;
}

namespace game {

class selection : public rt::Behaviour {
    RT_COMPONENT(selection)

  public:
    std::vector<rt::Handle<rt::UiButton>> btns;

    void OnSelect(int x);
    void next();

    static void Describe(rt::KindBuilder<selection>& k);
};

}  // namespace game
