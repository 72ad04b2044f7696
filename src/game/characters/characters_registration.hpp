#pragma once

namespace game {

/// Registers the characters' component kinds for scene data and adds their section to every --dump.
void RegisterCharacterComponents();

}  // namespace game
