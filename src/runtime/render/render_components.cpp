/*
 * Adds the four render components to the ComponentRegistry; a new one needs its own Add call here
 * to be registered.
 */
#include "runtime/render/render_components.hpp"

#include "runtime/render/camera.hpp"
#include "runtime/render/line_renderer.hpp"
#include "runtime/render/particle_emitter.hpp"
#include "runtime/render/sprite_renderer.hpp"

namespace rt {

void RegisterRenderComponents() {
    auto& r = ComponentRegistry::Instance();
    r.Add<Camera>();
    r.Add<SpriteRenderer>();
    r.Add<LineRenderer>();
    r.Add<ParticleEmitter>();
}

}  // namespace rt
