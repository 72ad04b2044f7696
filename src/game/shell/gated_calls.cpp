#include "game/shell/gated_calls.hpp"

#include "game/shell/parental_gate.hpp"
#include "game/shell/shell_support.hpp"

namespace game {

void GatedCalls::Describe(rt::KindBuilder<GatedCalls>& k) {
    k.Field("calls", &GatedCalls::calls).Method("Ask", &GatedCalls::Ask);
}

void GatedCalls::Ask() {
    ShellSupport::Click();
    rt::Handle<GatedCalls> self(this);
    ParentalGate::AskThen(GetWorld(), [self] {
        if (GatedCalls* me = self.Get()) rt::RunUiCalls(me->calls, me->Component::Describe());
    });
}

}  // namespace game
