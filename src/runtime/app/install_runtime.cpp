#include "runtime/app/install_runtime.hpp"

#include <cstdlib>

#include "runtime/anim/anim_registration.hpp"
#include "runtime/anim/animation_system.hpp"
#include "runtime/render/draw_list.hpp"
#include "runtime/render/picture.hpp"
#include "runtime/render/platform_events.hpp"
#include "runtime/render/render_components.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/time/scheduler.hpp"
#include "runtime/tween/tween_service.hpp"

namespace rt {

std::string AssetDirectory() {
    if (const char* env = std::getenv("PLAYHOUSE_ASSETS"); env && *env) return env;
    return PLAYHOUSE_ASSET_DIR;
}

void InstallRuntime(World& world, const RuntimeContext& context) {
    RegisterRenderComponents();
    RegisterAnimComponents();
    PictureCache::SetRoot(AssetDirectory());

    // Services in frame-stage order; each hooks the stages it needs.
    PlatformEvents::Of(world);
    Scheduler::Of(world);
    AnimationSystem::Of(world);
    TweenService::Of(world);
    DrawList::Of(world);
    if (context.sdlRenderer) world.AddService<Renderer>(world, context.sdlRenderer);
}

}  // namespace rt
