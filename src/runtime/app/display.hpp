#pragma once
// Display: where the frames go. With a window: resizable, high-DPI aware, vsync, F11 toggles
// fullscreen (desktop resolution, so no mode switch). Headless: an off-screen software canvas of the
// --size, with no window at all. Both hand out an SDL_Renderer for the Renderer service; the picture
// is the same because the camera framing depends only on the output size in pixels.
// Owned by App, which presents after every frame and writes the screenshot before presenting.
#include <SDL.h>

#include <memory>
#include <string>

#include "runtime/app/app_options.hpp"
#include "runtime/render/software_canvas.hpp"

namespace rt {

class Display {
public:
    /// Opens the window or the headless canvas; on failure returns null and sets `error` to one line.
    static std::unique_ptr<Display> Open(const AppOptions& options, std::string& error);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    SDL_Renderer* Sdl() const { return canvas_ ? canvas_->Sdl() : renderer_; }
    SDL_Window* Window() const { return window_; }
    bool Headless() const { return canvas_ != nullptr; }
    /// Output size in pixels (differs from the window's size in points on high-DPI screens).
    void PixelSize(int& w, int& h) const;

    void Present();
    void ToggleFullscreen();
    bool IsFullscreen() const;
    /// Writes what has been drawn since the last present as a PNG.
    bool SaveScreenshot(const std::string& path) const;

private:
    Display() = default;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SoftwareCanvas> canvas_;
};

}  // namespace rt
