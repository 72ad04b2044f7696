#pragma once
// SoftwareCanvas: an off-screen surface with SDL's software renderer on it, for headless runs and
// tests. Needs no video driver. Pixels are read back in the screen convention of the runtime
// (origin bottom-left) or SDL's (origin top-left); the picture can be written as a PNG.
#include <SDL.h>

#include <string>

#include "runtime/core/math.hpp"

namespace rt {

class SoftwareCanvas {
public:
    /// A width x height canvas; logs an error (and IsValid is false) when SDL cannot make it.
    SoftwareCanvas(int width, int height);
    ~SoftwareCanvas();
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    bool IsValid() const { return renderer_ != nullptr; }
    SDL_Renderer* Sdl() const { return renderer_; }
    SDL_Surface* Surface() const { return surface_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    /// The pixel at SDL coordinates (origin top-left).
    SDL_Color PixelTopLeft(int x, int y) const;
    /// The pixel at screen coordinates (origin bottom-left, as Camera::WorldToScreen gives).
    SDL_Color Pixel(int x, int y) const { return PixelTopLeft(x, height_ - 1 - y); }
    /// Writes the canvas as a PNG; logs and returns false on failure.
    bool SavePng(const std::string& path) const;

private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

/// Reads the renderer's current output (before present) and writes it as a PNG. Logs one line naming
/// the file on failure and returns false.
bool SaveRendererPng(SDL_Renderer* renderer, const std::string& path);

}  // namespace rt
