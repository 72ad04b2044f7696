#pragma once
// PlatformEvents: where the app hands SDL's events to the services. The app pumps SDL once per frame,
// before the World's frame, and raises `sdlEvent` for every event in arrival order; services that
// need raw events (input, UI text entry) listen here instead of polling SDL themselves, so no event
// is eaten by the wrong reader. `paused` and `resumed` tell services that the game went to the
// background (phone app switch, minimised window) and came back: frame steps stop in between.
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
};

}  // namespace rt
