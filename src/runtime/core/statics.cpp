/*
 * Holds the reset actions in a function-local vector, so registering works during static
 * initialisation; ResetAll runs them in registration order.
 */
#include "runtime/core/statics.hpp"

namespace rt {
namespace {
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> v;
    return v;
}
}  // namespace

void StaticsRegistry::Register(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void StaticsRegistry::ResetAll() {
    for (auto& r : Resets()) r();
}

}  // namespace rt
