/*
 * Finds the world's PlatformEvents service, adding it on the first call.
 */
#include "runtime/render/platform_events.hpp"

namespace rt {

PlatformEvents& PlatformEvents::Of(World& world) {
    if (auto* p = world.FindService<PlatformEvents>()) return *p;
    return world.AddService<PlatformEvents>();
}

}  // namespace rt
