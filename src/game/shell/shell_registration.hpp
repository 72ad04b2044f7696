#pragma once
// The shell's component kinds, for scene data and calls by name.
namespace game {

void RegisterShellComponents();

}  // namespace game
