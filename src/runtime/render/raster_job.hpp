#pragma once
// RasterJob: one picture to be turned into pixels at one size, shared between the Renderer (which
// asks and later uploads the pixels) and whoever does the work (a raster worker, or the main thread
// when a frame cannot wait). The inputs are set before the job is handed over and never change; the
// outputs are written by the one doing the work and read only after RasterWorkers says it is done.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/render/picture.hpp"
#include "runtime/render/picture_footprint.hpp"
#include "runtime/render/pixel_image.hpp"

namespace rt {

struct RasterJob {
    // Inputs.
    std::shared_ptr<const Picture> picture;
    int width = 0;
    int height = 0;
    /// Keep the result in the disk cache (off for the passing sizes of a picture being scaled).
    bool store = true;
    /// Hand the pixels out premultiplied (for textures that blend so); the disk cache keeps plain alpha.
    bool premultiply = false;

    // Outputs, valid once done. `image` is shared with the disk writer, so the Renderer may let go
    // of it while it is still being written.
    std::shared_ptr<const PixelImage> image;
    /// Where the image's visible pixels are, found by whoever made the image (off the main thread).
    PictureFootprint footprint;
    std::string problem;
    bool fromDisk = false;
    /// Not done because it had been cancelled when its turn came.
    bool skipped = false;

    /// Set by the Renderer when nobody wants the result any more; a job not yet started is skipped.
    std::atomic<bool> cancelled{false};
};

}  // namespace rt
