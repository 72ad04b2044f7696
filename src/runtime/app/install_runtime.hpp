#pragma once
// InstallRuntime: puts every runtime service a game World needs into it, configured from the command
// line. The app calls it once, after the display is open and before the first scene is built; the game
// test rooms and benchmarks call it too, so every world has the same services hooked in the same
// order. Each service adds its own line here, in the order the services depend on each other.
#include <SDL.h>

#include <memory>
#include <string>

#include "runtime/ads/simple_rate_popup.hpp"
#include "runtime/app/app_options.hpp"
#include "runtime/audio/audio_backend.hpp"
#include "runtime/scene/world.hpp"

namespace rt {

/// What the services may need from the app: the options and the display's SDL objects. Tests and
/// benchmarks leave the SDL objects out (no drawing) and set the seams below.
struct RuntimeContext {
    explicit RuntimeContext(const AppOptions& appOptions, SDL_Renderer* renderer = nullptr,
                            SDL_Window* appWindow = nullptr)
        : options(appOptions), sdlRenderer(renderer), window(appWindow) {}

    const AppOptions& options;
    SDL_Renderer* sdlRenderer = nullptr;
    SDL_Window* window = nullptr;  // null when headless
    /// Where sound goes; null: SDL2_mixer. Tests hand in a RecordingBackend.
    std::unique_ptr<AudioBackend> audio;
    /// The folder scenes, pictures and sounds are read from; empty: AssetDirectory().
    std::string assets;
    /// Leaves the preferences store as the caller has it (tests keep it in memory) instead of pointing
    /// it at --prefs or the user's data folder and reading that file.
    bool prefsInMemory = false;
    /// The rate prompt's rules and calendar.
    SimpleRatePopup::Options ratePopup;
};

/// Returns one line naming what is wrong with the options' files (a bad --input replay, ...), or an
/// empty string; the app prints the line and exits with status 2.
std::string InstallRuntime(World& world, RuntimeContext context);

/// The folder pictures, sounds and scenes are read from: $PLAYHOUSE_ASSETS when set, else the
/// source tree's assets folder this build was made from.
std::string AssetDirectory();

}  // namespace rt
