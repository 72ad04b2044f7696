#include "runtime/render/software_canvas.hpp"

#include <SDL_image.h>

#include "runtime/core/log.hpp"

namespace rt {

SoftwareCanvas::SoftwareCanvas(int width, int height) : width_(width), height_(height) {
    if (width <= 0 || height <= 0) {
        Log::Error("software canvas: bad size " + std::to_string(width) + "x" + std::to_string(height));
        // Both pointers stay null here, so IsValid gives false, although width_ and height_ keep
        // the rejected values.
        return;
    }
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        Log::Error(std::string("software canvas: could not make a surface (") + SDL_GetError() + ")");
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) Log::Error(std::string("software canvas: could not make a renderer (") + SDL_GetError() + ")");
}

SoftwareCanvas::~SoftwareCanvas() {
    // The renderer goes first because it draws into the surface and does not own it.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

SDL_Color SoftwareCanvas::PixelTopLeft(int x, int y) const {
    SDL_Color c{0, 0, 0, 0};
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return c;
    SDL_RenderFlush(renderer_);  // the renderer queues its commands; make them land on the surface
    // The pitch counts bytes per row and can exceed width * 4, so the row is found with byte
    // arithmetic before the cast to 32-bit pixels.
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    Uint32 v = reinterpret_cast<const Uint32*>(row)[x];
    SDL_GetRGBA(v, surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

bool SoftwareCanvas::SavePng(const std::string& path) const {
    if (!surface_) {
        Log::Error("screenshot '" + path + "': no canvas to save");
        return false;
    }
    SDL_RenderFlush(renderer_);
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        Log::Error("screenshot '" + path + "': could not write it (" + IMG_GetError() + ")");
        return false;
    }
    return true;
}

bool SaveRendererPng(SDL_Renderer* renderer, const std::string& path) {
    int w = 0, h = 0;
    if (!renderer || SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        Log::Error("screenshot '" + path + "': no renderer output to read");
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        Log::Error("screenshot '" + path + "': out of memory for " + std::to_string(w) + "x" + std::to_string(h));
        return false;
    }
    // The whole output, bars included: reading goes through the viewport, so take it off meanwhile.
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer, &viewport);
    SDL_RenderSetViewport(renderer, nullptr);
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
    SDL_RenderSetViewport(renderer, &viewport);
    if (!ok) {
        Log::Error("screenshot '" + path + "': could not read the pixels (" + SDL_GetError() + ")");
    } else if (IMG_SavePNG(s, path.c_str()) != 0) {
        Log::Error("screenshot '" + path + "': could not write it (" + IMG_GetError() + ")");
        ok = false;
    }
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace rt
