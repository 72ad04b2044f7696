#pragma once
// InstallRuntime: puts every runtime service a game World needs into it, configured from the command
// line. The app calls it once, after the display is open and before the first scene is built. Each
// service adds its own line here, in the order the services depend on each other.
#include <SDL.h>

#include <string>

#include "runtime/app/app_options.hpp"
#include "runtime/scene/world.hpp"

namespace rt {

/// What the services may need from the app: the options and the display's SDL objects.
struct RuntimeContext {
    const AppOptions& options;
    SDL_Renderer* sdlRenderer = nullptr;
    SDL_Window* window = nullptr;  // null when headless
};

/// Returns one line naming what is wrong with the options' files (a bad --input replay, ...), or an
/// empty string; the app prints the line and exits with status 2.
std::string InstallRuntime(World& world, const RuntimeContext& context);

/// The folder pictures, sounds and scenes are read from: $PLAYHOUSE_ASSETS when set, else the
/// source tree's assets folder this build was made from.
std::string AssetDirectory();

}  // namespace rt
