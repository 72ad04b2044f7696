#pragma once
// App: the life of one `play` run. It starts SDL (the dummy drivers when headless), opens the Display,
// makes the World with every runtime service (InstallRuntime), builds the first scene, and runs frames:
// pump SDL events (handed to PlatformEvents), step the World with the real elapsed time or --fixed-dt,
// draw, write the screenshot after the last frame, present.
//
// Phones (and a minimised desktop window) send the game to the background: frame steps stop, the
// services hear PlatformEvents::paused (audio pauses) and the store is saved; coming back resumes
// without counting the time away. A lost renderer reloads every texture from the picture cache before
// the next frame is drawn. Closing the window, or the game asking the Device to quit, ends the run
// (after the frame in progress); Escape is the back key; F11 toggles fullscreen. However a run ends
// (that, or its last --frames frame), PlatformEvents::quitting is raised once before Run returns.
#include <functional>
#include <memory>
#include <string>

#include "runtime/app/app_options.hpp"
#include "runtime/app/display.hpp"
#include "runtime/scene/world.hpp"

namespace rt {

class App {
public:
    explicit App(AppOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    /// Starts SDL and the display and installs the runtime. Returns 0, or 2 after printing one line
    /// naming what is wrong (no display without --headless, no renderer).
    int Start();
    /// Builds the first scene with `build`, then runs frames until quit or --frames. Returns the exit status.
    int Run(const std::function<void(World&)>& build);

    World& GetWorld() { return *world_; }
    const AppOptions& Options() const { return options_; }
    bool Paused() const { return paused_; }

    /// Handles one SDL event as the frame loop does (public so lifecycle handling can be tested).
    void HandleEvent(const SDL_Event& e);
    void RequestQuit() { quit_ = true; }

private:
    void Pause();
    void Resume();

    AppOptions options_;
    bool sdlStarted_ = false;
    std::unique_ptr<Display> display_;
    std::unique_ptr<World> world_;
    bool quit_ = false;
    bool paused_ = false;
    bool resetClock_ = true;
};

}  // namespace rt
