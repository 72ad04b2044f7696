#pragma once
// Every runtime registration list in one call: the component kinds of drawing, animation, audio,
// collision and UI that scene files may name. The app and tools/check-scenes call it once at start-up,
// before the game's own lists.
namespace rt {
void RegisterRuntimeComponents();
}  // namespace rt
