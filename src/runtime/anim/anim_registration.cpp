/*
 * Passes the component types to the process-wide registry, one Add per type, so a further
 * animation component needs its own line here.
 */
#include "runtime/anim/anim_registration.hpp"

#include "runtime/anim/animator.hpp"
#include "runtime/anim/clip_player.hpp"
#include "runtime/anim/two_bone_rig.hpp"
#include "runtime/scene/registry.hpp"

namespace rt {

void RegisterAnimComponents() {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    registry.Add<Animator>();
    registry.Add<ClipPlayer>();
    registry.Add<TwoBoneRig>();
}

}  // namespace rt
