#include "runtime/data/data_registration.hpp"

#include "runtime/anim/anim_registration.hpp"
#include "runtime/audio/audio_registration.hpp"
#include "runtime/physics/physics_registration.hpp"
#include "runtime/render/render_components.hpp"
#include "runtime/ui/ui_components.hpp"

namespace rt {

void RegisterRuntimeComponents() {
    RegisterRenderComponents();
    RegisterAnimComponents();
    RegisterAudioComponents();
    RegisterPhysicsComponents();
    RegisterUiComponents();
}

}  // namespace rt
