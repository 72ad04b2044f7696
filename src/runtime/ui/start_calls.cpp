#include "runtime/ui/start_calls.hpp"

namespace rt {

void StartCalls::Start() {
    RunUiCalls(calls, Component::Describe());
}

void StartCalls::Describe(KindBuilder<StartCalls>& k) {
    k.Field("calls", &StartCalls::calls);
}

}  // namespace rt
