/*
 * Hands the three concrete collider types to the shared ComponentRegistry; a new kind needs its
 * own Add line here.
 */
#include "runtime/physics/physics_registration.hpp"

#include "runtime/physics/box_collider.hpp"
#include "runtime/physics/circle_collider.hpp"
#include "runtime/physics/polygon_collider.hpp"

namespace rt {

void RegisterPhysicsComponents() {
    ComponentRegistry& reg = ComponentRegistry::Instance();
    reg.Add<BoxCollider>();
    reg.Add<CircleCollider>();
    reg.Add<PolygonCollider>();
}

}  // namespace rt
