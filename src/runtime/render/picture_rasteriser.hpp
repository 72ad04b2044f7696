#pragma once
// PictureRasteriser: turns a Picture into a PixelImage of an exact pixel size. An SVG is drawn to fill
// exactly width x height pixels (stretched on one axis when the asked aspect differs from its own),
// because a copy is only crisp, and only takes the software renderer's fast path, when the texture is
// exactly as large as the rectangle it lands on. A PNG is decoded and, when asked for another size,
// resampled once here rather than on every frame by the renderer.
//
// A pure function of its inputs: no shared state, safe on worker threads (the Renderer's raster
// workers call it). SDL_image's PNG decoder must have been started on the main thread first
// (IMG_Init(IMG_INIT_PNG)): starting it lazily from two threads at once is a race inside SDL_image.
#include <cstdint>
#include <string>

#include "runtime/render/picture.hpp"
#include "runtime/render/pixel_image.hpp"

namespace rt {

class PictureRasteriser {
  public:
    /// The largest side a rasterised picture may have (larger asks are refused, not clamped: the
    /// caller chooses the size).
    static constexpr int kMaxSide = 8192;

    struct Result {
        PixelImage image;
        /// Empty when it worked; else why it did not ("SDL_image could not read it (...)").
        std::string problem;
    };

    /// `picture` at exactly width x height pixels. A broken picture, a size out of range or a file
    /// SDL_image cannot draw gives an empty image and a problem.
    static Result Rasterise(const Picture& picture, int width, int height);

    /// Changes whenever the pixels made for the same file and size could change (this code, or the
    /// SDL_image it runs on); part of the key of pictures kept on disk.
    static uint32_t Version();

    /// The SVG text with its root element's size set to width x height pixels and its drawing
    /// stretched to fill them (viewBox kept or made from the natural size, preserveAspectRatio none).
    /// Returns an empty string when there is no root element to change.
    static std::string SvgAtSize(const std::string& svg, Vec2 naturalSize, int width, int height);
};

}  // namespace rt
