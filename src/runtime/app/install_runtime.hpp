#pragma once
// InstallRuntime: puts every runtime service a game World needs into it, configured from the command
// line. The app calls it once, after the display is open and before the first scene is built. Each
// service adds its own line here, in the order the services depend on each other.
#include <SDL.h>

#include "runtime/app/app_options.hpp"
#include "runtime/scene/world.hpp"

namespace rt {

/// What the services may need from the app: the options and the display's SDL objects.
struct RuntimeContext {
    const AppOptions& options;
    SDL_Renderer* sdlRenderer = nullptr;
    SDL_Window* window = nullptr;  // null when headless
};

void InstallRuntime(World& world, const RuntimeContext& context);

/// The folder pictures, sounds and scenes are read from: $PLAYHOUSE_ASSETS when set, else the
/// source tree's assets folder this build was made from.
std::string AssetDirectory();

}  // namespace rt
