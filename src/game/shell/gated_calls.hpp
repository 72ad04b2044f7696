#pragma once
// GatedCalls: bound calls that wait behind the parental gate. A button whose choice is a grown-up's
// (allowing personalised ads) binds its click to Ask; the calls run, in order, only once the gate's
// question has been answered, and not at all when it is closed. Talks to ParentalGate.
#include <vector>

#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"
#include "runtime/ui/ui_call.hpp"

namespace game {

class GatedCalls : public rt::Behaviour {
    RT_COMPONENT(GatedCalls)

  public:
    std::vector<rt::UiCall> calls;

    /// Opens the gate; the calls run once it is passed.
    void Ask();

    static void Describe(rt::KindBuilder<GatedCalls>& k);
};

}  // namespace game
