#pragma once
// The interaction subsystem's registration list: Interactable, PlacingObjectData,
// PlacingObjectDataEventHandler, InteractableEventHandler and SoundManager with their fields and
// bindable methods. An explicit call, because static registrars would be dropped by static linking.
namespace game {
void RegisterInteractionComponents();
}  // namespace game
