/*
 * Runs the render, animation and audio registrations in a fixed order, then physics and UI if
 * their build switches are on; a build without one leaves out its header too.
 */
#include "runtime/data/data_registration.hpp"

#include "runtime/anim/anim_registration.hpp"
#include "runtime/audio/audio_registration.hpp"
#include "runtime/render/render_components.hpp"
#if PLAYHOUSE_HAVE_PHYSICS
#include "runtime/physics/physics_registration.hpp"
#endif
#if PLAYHOUSE_HAVE_UI
#include "runtime/ui/ui_components.hpp"
#endif

namespace rt {

void RegisterRuntimeComponents() {
    RegisterRenderComponents();
    RegisterAnimComponents();
    RegisterAudioComponents();
#if PLAYHOUSE_HAVE_PHYSICS
    RegisterPhysicsComponents();
#endif
#if PLAYHOUSE_HAVE_UI
    RegisterUiComponents();
#endif
}

}  // namespace rt
