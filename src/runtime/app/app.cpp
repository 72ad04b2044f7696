#include "runtime/app/app.hpp"

#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "runtime/app/install_runtime.hpp"
#include "runtime/audio/recording_backend.hpp"
#include "runtime/core/log.hpp"
#include "runtime/device/device.hpp"
#include "runtime/render/platform_events.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/store/key_value_store.hpp"

namespace rt {

App::App(AppOptions options) : options_(std::move(options)) {}

App::~App() {
    world_.reset();  // components and services go before the renderer they draw with
    display_.reset();
    if (sdlStarted_) {
        IMG_Quit();
        SDL_Quit();
    }
}

int App::Start() {
    Log::SetEchoLevel(options_.logLevel);
    if (options_.headless) {
        // Before SDL_Init: no window system and no sound card are touched.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");  // the back button arrives as a key
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        if (options_.headless)
            std::fprintf(stderr, "play: SDL could not start (%s)\n", SDL_GetError());
        else
            std::fprintf(stderr, "play: no display to open a window on (%s); use --headless to run without one\n", SDL_GetError());
        return 2;
    }
    sdlStarted_ = true;
    if (!options_.headless) {
        // Without a display SDL falls back to its off-screen driver, which "opens" an invisible
        // window; unless someone asked for that driver by name, that means there is no display.
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        const bool invisible = driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy");
        if (SDL_GetNumVideoDisplays() < 1 || (invisible && !(asked && *asked))) {
            std::fprintf(stderr, "play: no display to open a window on; use --headless to run without one\n");
            return 2;
        }
    }
    IMG_Init(IMG_INIT_PNG);
    std::string error;
    display_ = Display::Open(options_, error);
    if (!display_) {
        std::fprintf(stderr, "play: %s\n", error.c_str());
        return 2;
    }
    world_ = std::make_unique<World>();
    RuntimeContext context{options_, display_->Sdl(), display_->Window()};
    // A headless run makes no sound; the recording backend writes every call down instead, so a --dump
    // shows what a player would have heard.
    if (options_.headless) context.audio = std::make_unique<RecordingBackend>();
    if (std::string problem = InstallRuntime(*world_, std::move(context)); !problem.empty()) {
        std::fprintf(stderr, "play: %s\n", problem.c_str());
        return 2;
    }
    return 0;
}

void App::Pause() {
    if (paused_) return;
    paused_ = true;
    PlatformEvents::Of(*world_).paused.Raise();
    // The phone may end the game while it is away; keep what the child did.
    KeyValueStore::Game().Save();
}

void App::Resume() {
    if (!paused_) return;
    paused_ = false;
    resetClock_ = true;  // the time away is not game time
    PlatformEvents::Of(*world_).resumed.Raise();
}

void App::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            quit_ = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            Pause();
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            Resume();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) Pause();
            else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) Resume();
            else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                if (auto* r = world_->FindService<Renderer>()) r->RefreshScreenSize();
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            if (auto* r = world_->FindService<Renderer>()) r->ReloadTextures();
            break;
        case SDL_KEYDOWN:
            // Escape is the back key (the InputService's); the game decides what it does.
            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat && display_) display_->ToggleFullscreen();
            break;
        default:
            break;
    }
    PlatformEvents::Of(*world_).sdlEvent.Raise(e);
}

int App::Run(const std::function<void(World&)>& build) {
    if (!world_) return 2;
    if (build) build(*world_);
    const bool fixed = options_.fixedDt > 0;
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    int frame = 0;
    int status = 0;
    while (!quit_) {
        SDL_Event e;
        if (paused_) {
            // Nothing to draw while away: sleep on the event queue instead of spinning.
            if (SDL_WaitEventTimeout(&e, 250)) HandleEvent(e);
            continue;
        }
        while (SDL_PollEvent(&e)) HandleEvent(e);
        if (quit_ || paused_) continue;
        const Uint64 now = SDL_GetPerformanceCounter();
        double elapsed = resetClock_ ? 0.0 : static_cast<double>(now - last) / static_cast<double>(frequency);
        last = now;
        resetClock_ = false;
        world_->Frame(fixed ? options_.fixedDt : elapsed);
        ++frame;
        if (auto* device = world_->FindService<Device>(); device && device->QuitRequested()) quit_ = true;
        const bool lastFrame = options_.frames > 0 && frame >= options_.frames;
        if (lastFrame && !options_.screenshotFile.empty() && !display_->SaveScreenshot(options_.screenshotFile)) status = 2;
        display_->Present();
        if (lastFrame) break;
    }
    // Quitting from the window (Escape, close) still writes the picture the player last saw.
    if (quit_ && !options_.screenshotFile.empty() && !(options_.frames > 0 && frame >= options_.frames)) {
        world_->Frame(0);
        if (!display_->SaveScreenshot(options_.screenshotFile)) status = 2;
    }
    // However the run ends, the services hear it while the scene is still there.
    PlatformEvents::Of(*world_).quitting.Raise();
    return status;
}

}  // namespace rt
