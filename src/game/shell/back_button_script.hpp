#pragma once
// BackButtonScript: the back key in every scene but the menu. While a panel is open (settings, the
// parental gate, the rate prompt) a press closes the one on top (OpenPanels). Otherwise the first
// press loads the scene named goToSceneName in the background; later presses in the same scene do
// nothing.
#include <string>

#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace game {

class BackButtonScript : public rt::Behaviour {
    RT_COMPONENT(BackButtonScript)

  public:
    std::string goToSceneName;
    bool stop = false;

    void Update() override;
    static void Describe(rt::KindBuilder<BackButtonScript>& k);
};

}  // namespace game
