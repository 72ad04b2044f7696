// Premultiplied pixels must round as the GPU's blender does: a picture drawn one to one then lands on
// exactly the pixels the plain blend gives (the GL sprite benchmark counts them), and a clear pixel
// carries no colour into a smooth-sampled edge.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "runtime/render/premultiplied_alpha.hpp"

namespace rt::test {
namespace {

TEST(PremultipliedAlpha, PixelsAreMultipliedByTheirAlphaToTheNearestWholeNumber) {
    struct Case {
        uint32_t plain, premultiplied;
        const char* what;
    } cases[] = {
        {0xFF123456u, 0xFF123456u, "opaque stays as it is"},
        {0x00FFFFFFu, 0x00000000u, "clear has no colour left"},
        {0x80FF0001u, 0x80800001u, "half of 1 rounds up, not down to 0"},
        {0xC8C86464u, 0xC89D4E4Eu, "200 x 200 / 255 = 156.9 gives 157; 100 x 200 / 255 = 78.4 gives 78"},
        {0x01FFFFFFu, 0x01010101u, "the faintest alpha keeps a trace of white"},
    };
    for (const Case& c : cases) EXPECT_EQ(PremultipliedPixel(c.plain), c.premultiplied) << c.what;

    PixelImage image(2, 1);
    image.pixels = {0x80FF0001u, 0x00ABCDEFu};
    PremultiplyAlpha(image);
    EXPECT_EQ(image.pixels, (std::vector<uint32_t>{0x80800001u, 0u}));
}

TEST(PremultipliedAlpha, ATintIsMultipliedByItsOwnAlphaAsTheTexelsAre) {
    const SDL_Color opaque{10, 20, 30, 255}, half{255, 128, 1, 128};
    const SDL_Color o = PremultipliedColor(opaque), h = PremultipliedColor(half);
    EXPECT_EQ((std::array<int, 4>{o.r, o.g, o.b, o.a}), (std::array<int, 4>{10, 20, 30, 255}));
    EXPECT_EQ((std::array<int, 4>{h.r, h.g, h.b, h.a}), (std::array<int, 4>{128, 64, 1, 128}));
}

}  // namespace
}  // namespace rt::test
