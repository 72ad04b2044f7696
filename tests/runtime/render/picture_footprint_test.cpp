// Where a picture's visible pixels are: the bands a one-to-one sprite is drawn as.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "runtime/render/picture_footprint.hpp"

namespace rt {
namespace {

// An image drawn from rows of characters: '.' is fully transparent, '+' barely visible (alpha 1),
// anything else opaque.
PixelImage FromRows(const std::vector<std::string>& rows) {
    PixelImage image(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
            image.At(x, y) = c == '.' ? 0x00FF00FFu : c == '+' ? 0x01FF0000u : 0xFF336699u;
        }
    return image;
}

// w x h, opaque inside [x0, x1) x [y0, y1) only.
PixelImage Block(int w, int h, int x0, int y0, int x1, int y1) {
    PixelImage image(w, h);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) image.At(x, y) = 0xFF000000u;
    return image;
}

// A crown 60 wide and 50 tall over a trunk 10 wide and 50 tall.
PixelImage Tree() {
    PixelImage image = Block(60, 100, 0, 0, 60, 50);
    for (int y = 50; y < 100; ++y)
        for (int x = 25; x < 35; ++x) image.At(x, y) = 0xFF000000u;
    return image;
}

// Two blobs far apart, with clear rows between them.
PixelImage TwoParts() {
    PixelImage image = Block(40, 60, 0, 0, 40, 10);
    for (int y = 50; y < 60; ++y)
        for (int x = 0; x < 40; ++x) image.At(x, y) = 0xFF000000u;
    return image;
}

// 96 px with corners rounded at a radius of 19, as most of the game's props are.
PixelImage Rounded() {
    PixelImage image(96, 96);
    const float r = 19;
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) {
            const float cx = x < 48 ? std::max(r - (x + 0.5f), 0.0f) : std::max((x + 0.5f) - (96 - r), 0.0f);
            const float cy = y < 48 ? std::max(r - (y + 0.5f), 0.0f) : std::max((y + 0.5f) - (96 - r), 0.0f);
            if (cx * cx + cy * cy <= r * r) image.At(x, y) = 0xFF000000u;
        }
    return image;
}

// Every row a different width: many runs of rows to begin with.
PixelImage Ragged() {
    PixelImage image(200, 300);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 20 + (y * 37) % 180; ++x) image.At(x, y) = 0xFF000000u;
    return image;
}

using Band = PictureFootprint::Band;

TEST(PictureFootprint, HoldsEveryVisiblePixelInAFewBandsThatNeverOverlap) {
    const struct {
        const char* what;
        PixelImage image;
        std::optional<std::vector<Band>> bands;  // none: any, within the limit
    } cases[] = {
        {"opaque", Block(6, 4, 0, 0, 6, 4), {{{0, 0, 6, 4}}}},
        {"all clear", PixelImage(5, 5), std::vector<Band>{}},
        {"a clear margin, and a pixel barely there counts",
         FromRows({"........", "..##....", "..###...", ".....+..", "........"}),
         {{{2, 1, 6, 4}}}},
        {"rounded corners: one box", Rounded(), {{{0, 0, 96, 96}}}},
        {"a tree: the trunk is a band of its own", Tree(), {{{0, 0, 60, 50}, {25, 50, 35, 100}}}},
        {"two parts: the clear rows between are left out", TwoParts(), {{{0, 0, 40, 10}, {0, 50, 40, 60}}}},
        {"ragged: no more bands than the limit", Ragged(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PictureFootprint f = PictureFootprint::Of(c.image);
        if (c.bands) {
            EXPECT_EQ(std::vector<Band>(f.bands.begin(), f.bands.begin() + f.count), *c.bands);
        }
        EXPECT_LE(f.count, PictureFootprint::kMaxBands);
        for (int y = 0; y < c.image.height; ++y)
            for (int x = 0; x < c.image.width; ++x) {
                int in = 0;
                for (int i = 0; i < f.count; ++i) {
                    const Band& b = f.bands[static_cast<size_t>(i)];
                    in += x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1;
                }
                ASSERT_LE(in, 1) << "bands overlap at " << x << "," << y;
                if (c.image.At(x, y) >> 24) {
                    ASSERT_EQ(in, 1) << "visible pixel " << x << "," << y << " left out";
                }
            }
    }
}

}  // namespace
}  // namespace rt
