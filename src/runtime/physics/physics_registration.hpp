#pragma once
// The physics library's list of component kinds for the registry (scene data and calls by name).
namespace rt {

/// Registers BoxCollider, CircleCollider and PolygonCollider; calling it again does nothing.
void RegisterPhysicsComponents();

}  // namespace rt
