#pragma once
namespace game {

/// Registers the savers of every kind a room keeps, and the saves' scene kinds.
void RegisterSavesComponents();

}  // namespace game
