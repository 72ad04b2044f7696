/*
 * Forwards timing requests to the scheduler of the component's own world, passing the component
 * itself as owner. That ownership lets the scheduler drop the work once the component is disabled
 * or destroyed, so derived classes need no clean-up code for it.
 */
#pragma once
// Behaviour: a component with timed sequences and calls by name, the base of the game's components.
#include <string>
#include <string_view>

#include "runtime/scene/component.hpp"
#include "runtime/time/scheduler.hpp"

namespace rt {

class Behaviour : public Component {
public:
    SequenceId StartSequence(Sequence s) { return Scheduler::Of(GetWorld()).Start(*this, std::move(s)); }
    // Goes by id alone; the owner is not compared, unlike in StopAllSequences.
    void StopSequence(SequenceId id) { Scheduler::Of(GetWorld()).Stop(id); }
    void StopAllSequences() { Scheduler::Of(GetWorld()).StopAll(*this); }
    void Invoke(std::string method, float delay) { Scheduler::Of(GetWorld()).Invoke(*this, std::move(method), delay); }
    void InvokeRealtime(std::string method, float delay) {
        // The -1 is the repeat interval: a value that is not above 0 makes it a single call.
        Scheduler::Of(GetWorld()).Invoke(*this, std::move(method), delay, -1, true);
    }
    void InvokeRepeating(std::string method, float delay, float rate) {
        Scheduler::Of(GetWorld()).Invoke(*this, std::move(method), delay, rate);
    }
    void CancelInvoke(std::string_view method) { Scheduler::Of(GetWorld()).CancelInvoke(*this, method); }
    void CancelInvoke() { Scheduler::Of(GetWorld()).CancelAllInvokes(*this); }
    // False once a single call has begun, even inside the called method.
    bool IsInvoking(std::string_view method) const { return Scheduler::Of(GetWorld()).IsInvoking(*this, method); }
    bool IsInvoking() const { return Scheduler::Of(GetWorld()).IsInvoking(*this); }
    const Time& GetTime() const { return GetWorld().GetTime(); }
    float DeltaTime() const { return GetWorld().GetTime().deltaTime; }
};

}  // namespace rt
