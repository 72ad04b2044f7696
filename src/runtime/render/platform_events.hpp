#pragma once
// PlatformEvents: where the app hands SDL's events to the services. The app pumps SDL once per frame,
// before the World's frame, and raises `sdlEvent` for every event in arrival order; services that
// need raw events (input, UI text entry) listen here instead of polling SDL themselves, so no event
// is eaten by the wrong reader. `paused` and `resumed` tell services that the game went to the
// background (phone app switch, minimised window) and came back: frame steps stop in between.
// `quitting` is the last word of a run (the window closed, the phone ended the app, the last --frames
// frame): raised once, after the last frame and while the scene is still there, so services can keep
// what must outlive the run.
// Added to the world on first use.
#include <SDL.h>

#include "runtime/core/event.hpp"
#include "runtime/scene/world.hpp"

namespace rt {

class PlatformEvents : public Service {
public:
    static PlatformEvents& Of(World& world);

    Event<const SDL_Event&> sdlEvent;
    Event<> paused;
    Event<> resumed;
    Event<> quitting;
};

}  // namespace rt
