#pragma once
// StartCalls: scene data's way to say "when this scene opens, do this": a list of bound calls, written
// like a button's onClick, that run once, in order, when the component starts (after every wake of
// its scene). A room binds the advertising's HideBanner this way, the menu its ShowBanner.
#include <vector>

#include "runtime/scene/component.hpp"
#include "runtime/scene/registry.hpp"
#include "runtime/ui/ui_call.hpp"

namespace rt {

class StartCalls : public Component {
    RT_COMPONENT(StartCalls)

  public:
    std::vector<UiCall> calls;

    void Start() override;
    static void Describe(KindBuilder<StartCalls>& k);
};

}  // namespace rt
