/*
 * Opens what the game draws on: a software canvas when headless, otherwise a resizable window with
 * an SDL renderer. Sizing, presenting and screenshots then go through the renderer from Sdl(),
 * while fullscreen concerns the window alone.
 */
#include "runtime/app/display.hpp"

#include "runtime/core/log.hpp"

namespace rt {

std::unique_ptr<Display> Display::Open(const AppOptions& options, std::string& error) {
    // Owned from the start, so each early return below also destroys whatever was already made.
    std::unique_ptr<Display> d(new Display());
    if (options.headless) {
        d->canvas_ = std::make_unique<SoftwareCanvas>(options.width, options.height);
        if (!d->canvas_->IsValid()) {
            error = std::string("could not make the headless canvas (") + SDL_GetError() + ")";
            return nullptr;
        }
        return d;
    }
    d->window_ = SDL_CreateWindow("Playhouse", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!d->window_) {
        error = std::string("could not open a window (") + SDL_GetError() + "); use --headless to run without one";
        return nullptr;
    }
    SDL_SetWindowMinimumSize(d->window_, 320, 180);
    d->renderer_ = SDL_CreateRenderer(d->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!d->renderer_) {
        // No GPU driver: the software renderer still plays, only slower.
        Log::Warning(std::string("no accelerated renderer (") + SDL_GetError() + "), drawing in software");
        d->renderer_ = SDL_CreateRenderer(d->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!d->renderer_) {
        error = std::string("could not make a renderer for the window (") + SDL_GetError() + ")";
        return nullptr;
    }
    return d;
}

Display::~Display() {
    // The renderer goes first because it draws into the window.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

// Asks the renderer, since on a high-density screen the output can have more pixels than the
// window's nominal size. Both are 0 without a renderer.
void Display::PixelSize(int& w, int& h) const {
    w = h = 0;
    if (SDL_Renderer* r = Sdl()) SDL_GetRendererOutputSize(r, &w, &h);
}

void Display::Present() {
    if (SDL_Renderer* r = Sdl()) SDL_RenderPresent(r);
}

bool Display::IsFullscreen() const {
    // The desktop flag contains the plain fullscreen bit, so either kind of fullscreen counts.
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Display::ToggleFullscreen() {
    if (!window_) return;
    // The present state is read from the window each time, so no flag of our own can disagree with
    // it.
    if (SDL_SetWindowFullscreen(window_, IsFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log::Warning(std::string("could not switch fullscreen (") + SDL_GetError() + ")");
}

// Call this before Present: SDL does not promise that the drawn picture is still readable
// afterwards.
bool Display::SaveScreenshot(const std::string& path) const { return SaveRendererPng(Sdl(), path); }

}  // namespace rt
