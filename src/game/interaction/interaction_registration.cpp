/*
 * Adds the interaction component kinds to the one shared registry instance; nothing is registered
 * until the function is called, so the call has to come before anything looks these kinds up
 * there.
 */
#include "game/interaction/interaction_registration.hpp"

#include "game/interaction/interactable.hpp"
#include "game/interaction/interactable_event_handler.hpp"
#include "game/interaction/placing_object_data.hpp"
#include "game/interaction/placing_object_data_event_handler.hpp"
#include "game/interaction/sound_manager.hpp"
#include "runtime/scene/registry.hpp"

namespace game {

void RegisterInteractionComponents() {
    auto& r = rt::ComponentRegistry::Instance();
    r.Add<Interactable>();
    r.Add<PlacingObjectData>();
    r.Add<PlacingObjectDataEventHandler>();
    r.Add<InteractableEventHandler>();
    r.Add<SoundManager>();
}

}  // namespace game
