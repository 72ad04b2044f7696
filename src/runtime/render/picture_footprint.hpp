#pragma once
// PictureFootprint: a few rectangles that between them hold every pixel of a picture that is not fully
// transparent, found once when the picture is turned into pixels. The batching renderers draw a
// sprite that lands one to one on the screen as these rectangles rather than its whole one. On a GPU
// short of fill rate (a phone, or Mesa's CPU rasteriser) blending texels is most of a crowded frame,
// and a picture's clear margin is texels blended for nothing (a twelfth of a 96 px prop with a 2 px
// margin all round). Only pixels with no alpha are left out, and they blend to nothing: the picture
// drawn is the same.
//
// Rectangles, not a tighter polygon: rasterisers fill an upright rectangle of two triangles on a fast
// path of its own, and on Mesa's an octagon around the rounded corners, as a fan of six triangles,
// drew a crowded frame a sixth slower than the bounding boxes. The rectangles are bands of whole rows,
// top to bottom, each as wide as the widest row in it; they never overlap, so no pixel is blended
// twice.
#include <array>
#include <cstdint>

#include "runtime/render/pixel_image.hpp"

namespace rt {

struct PictureFootprint {
    /// More bands leave out more of the corners but cost every sprite more vertices.
    static constexpr int kMaxBands = 4;
    struct Band {
        int16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // in the picture's pixels, top-left origin, x1/y1 past the end
        bool operator==(const Band&) const = default;
    };
    /// Bands from top to bottom; none when every pixel is transparent.
    int count = 0;
    std::array<Band, kMaxBands> bands{};

    /// The footprint of `image`'s pixels with any alpha at all.
    static PictureFootprint Of(const PixelImage& image);
    /// Pixels the bands cover.
    int Area() const;
};

}  // namespace rt
