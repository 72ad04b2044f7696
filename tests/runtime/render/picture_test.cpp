#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <limits>
#include <thread>
#include <set>
#include <vector>

#include <SDL_image.h>

#include "render_fixture.hpp"
#include "runtime/core/log.hpp"

namespace rt::test {
namespace {

struct SizeCase {
    const char* svgTag;
    Vec2 size;
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.size.x << "x" << c.size.y; }

class SvgSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SvgSize, ComesFromWidthHeightOrViewBox) {
    const SizeCase c = GetParam();
    // The case supplies just the opening tag; a shape and the closing tag are added so that the
    // parser sees a whole document.
    auto p = Picture::FromMemory("size", std::string(c.svgTag) + "<rect width=\"1\" height=\"1\"/></svg>");
    ASSERT_FALSE(p->IsBroken()) << p->Problem();
    EXPECT_TRUE(p->IsSvg());
    EXPECT_NEAR(p->Size().x, c.size.x, 1e-3f) << c.svgTag;
    EXPECT_NEAR(p->Size().y, c.size.y, 1e-3f) << c.svgTag;
}

// The rows cover a size taken from the view box alone, a missing height worked out from the view
// box ratio (80 * 20 / 40 = 40), px units and single quotes, percentages that give way to the view
// box, and a stroke-width that must not be taken for width.
INSTANTIATE_TEST_SUITE_P(
    Tags, SvgSize,
    ::testing::Values(SizeCase{"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"220\" height=\"200\">", {220, 200}},
                      SizeCase{"<?xml version=\"1.0\"?>\n<svg viewBox=\"0 0 300 150\">", {300, 150}},
                      SizeCase{"<svg viewBox=\"0,0,40,20\" width=\"80\">", {80, 40}},
                      SizeCase{"<svg width=\"100px\" height='50px' viewBox=\"0 0 10 5\">", {100, 50}},
                      SizeCase{"<svg width=\"100%\" height=\"100%\" viewBox=\"0 0 64 32\">", {64, 32}},
                      SizeCase{"<svg\n  height=\"30\"\n  width=\"60\"\n  stroke-width=\"3\">", {60, 30}}));

struct BrokenCase {
    const char* bytes;
    const char* problem;
};
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.problem; }

class BrokenPicture : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenPicture, LogsOneLineNamingTheFile) {
    const BrokenCase c = GetParam();
    // Has to exist before the picture is made, since the complaint is logged during FromMemory.
    LogCapture log;
    // The bytes arrive as a C string, so they end at the first zero byte: the PNG case passes just
    // its eight signature bytes.
    auto p = Picture::FromMemory("art/bad.svg", c.bytes);
    EXPECT_TRUE(p->IsBroken());
    EXPECT_EQ(p->Problem(), c.problem);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{std::string("picture 'art/bad.svg': ") + c.problem +
                                                      "; drawn as a placeholder"}));
    EXPECT_EQ(p->Size(), (Vec2{100, 100})) << "a placeholder takes one unit";
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenPicture,
                         ::testing::Values(BrokenCase{"", "file is empty"}, BrokenCase{"hello", "not an SVG or PNG file"},
                                           BrokenCase{"<svg width=\"10\"", "SVG file cut short"},
                                           BrokenCase{"<svg><rect/></svg>", "SVG has no usable width/height or viewBox"},
                                           BrokenCase{"\x89PNG\r\n\x1a\n\x00", "PNG file cut short"}));

// The root is joined in front of the path, as the full name in the expected message shows. A
// failed load is cached like a good one: the second request returns the same broken picture and
// adds no second line to the log.
TEST(PictureCache, LoadsEachPathOnceAndNamesMissingFiles) {
    PictureCache::Clear();
    PictureCache::SetRoot(PLAYHOUSE_ASSET_DIR);
    auto duck = PictureCache::Load("art/lr_duck.svg");
    EXPECT_FALSE(duck->IsBroken()) << duck->Problem();
    EXPECT_EQ(duck->Size(), (Vec2{230, 200}));
    // Compares the shared pointers, so the same object has to come back, not an equal copy.
    EXPECT_EQ(PictureCache::Load("art/lr_duck.svg"), duck);
    // Capture starts after the good picture has loaded, so the log should hold only what the
    // missing file causes.
    LogCapture log;
    auto missing = PictureCache::Load("art/no_such_picture.svg");
    auto again = PictureCache::Load("art/no_such_picture.svg");
    EXPECT_EQ(missing, again);
    EXPECT_TRUE(missing->IsBroken());
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"picture '" + std::string(PLAYHOUSE_ASSET_DIR) +
                                                      "/art/no_such_picture.svg': file not found; drawn as a placeholder"}));
    PictureCache::SetRoot("");
    PictureCache::Clear();
}

TEST(PictureCache, ThreadsLoadingTheSamePathShareOnePicture) {
    PictureCache::Clear();
    PictureCache::SetRoot(PLAYHOUSE_ASSET_DIR);
    std::vector<std::shared_ptr<Picture>> got(8);
    std::vector<std::thread> threads;
    // The index is captured by value because the loop changes it. Each thread writes its own
    // element of a vector that is never resized, so the results need no lock; the joins below make
    // them readable here.
    for (size_t i = 0; i < got.size(); ++i) threads.emplace_back([&, i] { got[i] = PictureCache::Load("art/lr_ball.svg"); });
    for (auto& t : threads) t.join();
    for (auto& p : got) EXPECT_EQ(p, got[0]);
    EXPECT_EQ(PictureCache::Count(), 1u);
    PictureCache::SetRoot("");
    PictureCache::Clear();
}

// A scale set while the game runs (a tween, a script) that is absurd or infinite is drawn at the
// largest texture, with one warning for the picture however many frames it stays that way.
TEST_F(RenderTest, AbsurdScalesAtRunTimeAreClampedWithOneWarning) {
    UseCanvas(64, 64);
    auto* s = Sprite("s", FlatPicture("flat", "#ff0000"), {0, 0, 0});
    LogCapture log;
    for (float scale : {3.4e38f, std::numeric_limits<float>::infinity()}) {
        s->GetNode().SetLocalScale({scale, scale, 1});
        world->Frame(0.016);
        world->Frame(0.016);
    }
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"picture 'flat' is drawn at inf times its size; its texture "
                                                    "is made at 1e+04 at most"});
}

TEST_F(RenderTest, ReloadDropsTexturesAndRemakesThemOnNextUse) {
    Renderer& r = UseCanvas(64, 64);
    auto p = FlatPicture("flat", "#00ff00");
    auto* s = Sprite("s", p, {0, 0, 0});
    s->GetNode().SetLocalScale({3, 3, 1});
    int resets = 0;
    // Counts the notifications, so that one reload is seen to raise exactly one.
    r.textureReset.Add([&] { ++resets; });
    world->Frame(0.016);
    EXPECT_EQ(r.TextureCount(), 1u);
    const uint64_t generation = r.TextureGeneration();
    r.ReloadTextures();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(r.TextureCount(), 0u);
    EXPECT_NE(r.TextureGeneration(), generation);
    // The sprite was drawn with a texture that no longer exists, so this frame has to make a new
    // one before drawing instead of using anything remembered.
    world->Frame(0.016);
    EXPECT_EQ(r.TextureCount(), 1u);
    // The frame before the reload made a texture too, so a value of 1 shows that the figure does
    // not run on from that frame.
    EXPECT_EQ(r.Stats().texturesMade, 1);
    EXPECT_EQ(Rgb(PixelAt({0, 0, 0})), "0,255,0") << "the first frame after the reset is whole";
}

TEST_F(RenderTest, BrokenPicturesDrawAsACheckerAndNeverCrash) {
    UseCanvas(64, 64);
    LogCapture log;
    auto* s = Sprite("s", Picture::FromMemory("art/broken.svg", "not a picture"), {0, 0, 0});
    // The default view gives 6.4 px per unit, so five units are 32 px, columns 16 to 47, and each
    // checker cell is 8 px wide. Sampling every 4 px below lands in each cell along the row.
    s->GetNode().SetLocalScale({5, 5, 1});
    world->Frame(0.016);
    // A second frame shows that drawing a broken picture again does not log again.
    world->Frame(0.016);
    EXPECT_EQ(log.Count("picture 'art/broken.svg': not an SVG or PNG file; drawn as a placeholder"), 1);
    // The 4x4 checker scaled over the five-unit square: magenta and black cells side by side.
    std::set<std::string> colours;
    for (int x = 8; x < 56; x += 4) colours.insert(Rgb(canvas->Pixel(x, 32)));
    EXPECT_TRUE(colours.count("255,0,255")) << "magenta cells";
    EXPECT_TRUE(colours.count("0,0,0")) << "black cells";
}

TEST_F(RenderTest, PictureThatFailsToDecodeDrawsAsThePlaceholderAtEverySize) {
    Renderer& r = UseCanvas(32, 32);
    LogCapture log;
    // A PNG whose header is sound (so it loads) but whose image data is garbage.
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0garbage-garbage", 41);
    auto p = Picture::FromMemory("art/garbled.png", bytes);
    ASSERT_FALSE(p->IsBroken()) << p->Problem();
    TextureSlot slot;
    TextureRef t = r.TextureAtScale(*p, 1.0f, slot);
    EXPECT_EQ(t.texture, r.PlaceholderTexture().texture);
    EXPECT_FALSE(p->IsBroken()) << "the renderer remembers the failure; the picture stays as it was loaded";
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text.rfind("picture 'art/garbled.png': SDL_image could not read it (", 0), 0u)
        << log.Lines()[0].text;
    TextureSlot other;
    EXPECT_EQ(r.TextureAtScale(*p, 1.0f, slot).texture, r.PlaceholderTexture().texture);
    EXPECT_EQ(r.TextureAtScale(*p, 3.0f, other).texture, r.PlaceholderTexture().texture);
    EXPECT_EQ(log.Lines().size(), 1u) << "logged once, not once per size";
}

TEST_F(RenderTest, PngPicturesDrawAtTheirOwnPixels) {
    UseCanvas(40, 40);
    // Write a tiny PNG with SDL_image, then load it through the cache.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 200, 30, 255));
    const std::string path = ::testing::TempDir() + "render_test_tiny.png";
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);
    auto p = PictureCache::Load(path);
    // An ASSERT, so that a failed load ends the test here with its reason instead of failing again
    // on each pixel check.
    ASSERT_EQ(p->GetFormat(), Picture::Format::Png) << p->Problem();
    EXPECT_EQ(p->Size(), (Vec2{20, 10}));
    camera->orthographicSize = 0.2f;  // 40 px over 0.4 units: 100 px per unit, the picture's own scale
    Sprite("png", p, {0, 0, 0});
    world->Frame(0.016);
    // The picture covers rows 15 to 24 of the 40, so row 20 is inside it and row 27 is clear of
    // its edge. At the picture's own scale no resampling alters the colour.
    EXPECT_EQ(Rgb(canvas->Pixel(20, 20)), "10,200,30");
    EXPECT_EQ(Rgb(canvas->Pixel(20, 27)), "0,0,0") << "10 px tall, so 5 px above the centre is background";
    std::remove(path.c_str());
    PictureCache::Clear();
}

}  // namespace
}  // namespace rt::test
