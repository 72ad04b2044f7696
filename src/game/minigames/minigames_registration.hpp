#pragma once
// The mini-games' registration list: every component of src/game/minigames with its fields and
// bindable methods, and the "MiniGames" section of the scene dump.
namespace game {
void RegisterMiniGameComponents();
}  // namespace game
