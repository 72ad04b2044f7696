#pragma once
// partiswitch: shows an effect while its own node holds at least one child (something has been put
// into it, like a toy dropped into the bath) and hides it once the node is empty again.
//
// Talks to: nothing but the effect object.
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace game {

class partiswitch : public rt::Behaviour {
    RT_COMPONENT(partiswitch)

  public:
    partiswitch() = default;
    partiswitch(const partiswitch& other) = default;

    /// Configuration: the effect to show.
    rt::Handle<rt::Node> parti;
    /// The effect was switched off and has not been shown again since.
    bool t = false;

    void Update() override;

    static void Describe(rt::KindBuilder<partiswitch>& k);
};

}  // namespace game
