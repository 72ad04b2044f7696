#pragma once
// PixelImage: a picture turned into pixels, kept in the memory of the process rather than in a texture:
// what the rasteriser makes on a worker thread, what the picture cache on disk stores and hands back,
// and what the Renderer uploads into an atlas page. Pixels are 32-bit ARGB (SDL_PIXELFORMAT_ARGB8888,
// the software renderer's own format), row after row with no padding, alpha not premultiplied.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rt {

struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    PixelImage() = default;
    /// A width x height image of transparent black.
    PixelImage(int w, int h)
        : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h), 0u) {}

    bool Empty() const { return width <= 0 || height <= 0; }
    uint32_t& At(int x, int y) {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
    uint32_t At(int x, int y) const {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
    size_t ByteSize() const { return pixels.size() * sizeof(uint32_t); }
};

}  // namespace rt
