#include "runtime/ui/ui_call.hpp"

#include "runtime/core/log.hpp"

namespace rt {
namespace {

// Whether `c` is of kind `kind` or of a kind built on it.
bool IsKind(const Component& c, std::string_view kind) {
    const ComponentRegistry& reg = ComponentRegistry::Instance();
    for (const KindInfo* k = reg.KindOf(c); k; k = k->base)
        if (k->name == kind) return true;
    return c.KindName() == kind;
}

std::string CallName(const UiCall& call) {
    return (call.kind.empty() ? std::string("?") : call.kind) + "." + call.method;
}

}  // namespace

void RemapReferencesIn(std::vector<UiCall>& calls, const RemapTable& table) {
    for (UiCall& call : calls) {
        auto it = table.find(PackId(call.target.Id()));
        if (it != table.end()) call.target.SetId(it->second);
    }
}

void RunUiCalls(const std::vector<UiCall>& calls, const std::string& caller) {
    for (size_t i = 0; i < calls.size(); ++i) {
        const UiCall call = calls[i];  // a call may change the list
        Node* target = call.target.Get();
        if (!target) {
            Log::Error(caller + ": its call " + CallName(call) + " has no target object (" +
                       (call.target.IsUnset() ? "none was set" : "it was destroyed") + ")");
            continue;
        }
        Component* receiver = nullptr;
        for (size_t c = 0; c < target->ComponentCount() && !receiver; ++c) {
            Component* comp = target->ComponentAt(c);
            if (comp->IsBeingDestroyed()) continue;
            if (call.kind.empty() ? ComponentRegistry::Instance().HasMethod(*comp, call.method)
                                  : IsKind(*comp, call.kind))
                receiver = comp;
        }
        if (!receiver) {
            Log::Error(caller + ": its call " + CallName(call) + " finds no " +
                       (call.kind.empty() ? "component with that method" : call.kind) + " on '" +
                       target->Path() + "'");
            continue;
        }
        ComponentRegistry::Instance().Call(*receiver, call.method, call.arg);
    }
}

}  // namespace rt
