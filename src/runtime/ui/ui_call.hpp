#pragma once
// UiCall: one bound call of a button, as scene data writes it: the target object, the kind of the
// component on it, the method name and an optional argument. When the button fires, the call runs
// through ComponentRegistry::Call on the first component of that kind (or of a kind derived from it)
// on the target. An empty kind takes the first component of the target that has the method.
//
// The target is a node handle, so the scene loader resolves and checks it with every other reference
// when the scene loads, and a copy of a template whose buttons call into the copied subtree calls the
// copies. A target destroyed by then, a missing kind or an unknown method is one logged error.
#include <string>
#include <vector>

#include "runtime/scene/node.hpp"
#include "runtime/scene/registry.hpp"

namespace rt {

struct UiCall {
    Handle<Node> target;
    std::string kind;
    std::string method;
    MethodArg arg;
};

/// Keeps the targets of a copied button pointing into the copy (the registry's copy remapping).
void RemapReferencesIn(std::vector<UiCall>& calls, const RemapTable& table);

/// Runs the calls in order, as a button's press does. `caller` names who made them ("UiButton on
/// 'Canvas/Play'") in the error line of a call whose target is gone or finds no receiver; the next
/// call still runs. A call may change the list it came from: each call is copied before it runs.
void RunUiCalls(const std::vector<UiCall>& calls, const std::string& caller);

}  // namespace rt
