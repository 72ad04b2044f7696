#pragma once
// The core subsystem's registration list: GameManager's scene-side partners (MainScript, ItemMover,
// TouchController, ActionHandler, CameraController) with their fields and bindable methods. An explicit
// call, because static registrars would be dropped by static linking.
namespace game {
void RegisterCoreComponents();
}  // namespace game
