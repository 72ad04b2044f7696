#include "runtime/render/picture_rasteriser.hpp"

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <string>

namespace rt::test {
namespace {

struct SizedCase {
    const char* svg;
    const char* expected;
};
void PrintTo(const SizedCase& c, std::ostream* os) {
    *os << c.svg;
}

class SvgAtSize : public ::testing::TestWithParam<SizedCase> {};

TEST_P(SvgAtSize, SetsTheRootsSizeAndStretchesTheDrawing) {
    const SizedCase c = GetParam();
    EXPECT_EQ(PictureRasteriser::SvgAtSize(c.svg, {100, 50}, 80, 70), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Roots, SvgAtSize,
    ::testing::Values(
        SizedCase{
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\"><rect/></svg>",
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"80\" height=\"70\" viewBox=\"0 0 100 50\" "
            "preserveAspectRatio=\"none\"><rect/></svg>"},
        SizedCase{"<?xml version=\"1.0\"?><svg viewBox='5,5 10 5' preserveAspectRatio=\"xMidYMid\" "
                  "id=\"a>b\"><g/></svg>",
                  "<?xml version=\"1.0\"?><svg id=\"a>b\" width=\"80\" height=\"70\" viewBox=\"5 5 10 5\" "
                  "preserveAspectRatio=\"none\"><g/></svg>"},
        SizedCase{"<svg\n width=\"10cm\"\theight=\"5cm\" fill=\"red\"><rect/></svg>",
                  "<svg fill=\"red\" width=\"80\" height=\"70\" viewBox=\"0 0 100 50\" "
                  "preserveAspectRatio=\"none\">"
                  "<rect/></svg>"}));

TEST(PictureRasteriser, FillsExactlyTheSizeAskedForEvenInAnotherAspect) {
    auto p = Picture::FromMemory("red",
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\">"
                                 "<rect width=\"100\" height=\"50\" fill=\"#ff0000\"/></svg>");
    for (const auto& [w, h] : {std::pair{100, 50}, {80, 70}, {1, 1}, {333, 20}}) {
        const PictureRasteriser::Result r = PictureRasteriser::Rasterise(*p, w, h);
        ASSERT_TRUE(r.problem.empty()) << r.problem;
        ASSERT_EQ(r.image.width, w);
        ASSERT_EQ(r.image.height, h);
        for (const auto& [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {w / 2, h / 2}})
            EXPECT_EQ(r.image.At(x, y), 0xFFFF0000u) << w << "x" << h << " at " << x << "," << y;
    }
}

TEST(PictureRasteriser, SaysWhyItCannot) {
    auto fine = Picture::FromMemory(
        "fine", "<svg width=\"10\" height=\"10\"><rect width=\"10\" height=\"10\"/></svg>");
    auto broken = Picture::FromMemory("broken", "not a picture");
    const struct {
        const Picture* picture;
        int w, h;
        const char* problem;
    } cases[] = {{broken.get(), 10, 10, "not an SVG or PNG file"},
                 {fine.get(), 0, 10, "cannot be drawn at 0x10 pixels"},
                 {fine.get(), 10, 9000, "cannot be drawn at 10x9000 pixels"}};
    for (const auto& c : cases) {
        const PictureRasteriser::Result r = PictureRasteriser::Rasterise(*c.picture, c.w, c.h);
        EXPECT_EQ(r.problem, c.problem);
        EXPECT_TRUE(r.image.Empty());
    }
}

TEST(PictureRasteriser, ResamplesAPngToTheSizeAskedFor) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 200, 30, 255));
    const std::string path = ::testing::TempDir() + "rasteriser_test.png";
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);
    auto p = PictureCache::Load(path);
    const PictureRasteriser::Result r = PictureRasteriser::Rasterise(*p, 40, 20);
    ASSERT_TRUE(r.problem.empty()) << r.problem;
    EXPECT_EQ(r.image.width, 40);
    EXPECT_EQ(r.image.height, 20);
    EXPECT_EQ(r.image.At(39, 19), 0xFF0AC81Eu);
    std::remove(path.c_str());
    PictureCache::Clear();
}

}  // namespace
}  // namespace rt::test
