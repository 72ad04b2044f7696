// Textures at the exact drawn size, pixel-exact copies, atlas pages and batches, on a software canvas.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "render_fixture.hpp"

namespace rt::test {
namespace {

TEST(TextureSizes, AreTheDrawnSizeToTheNearestPixelCappedKeepingTheAspect) {
    const struct {
        Vec2 drawn;
        int w, h;
    } cases[] = {{{95.99f, 95.99f}, 96, 96}, {{96.5f, 10.2f}, 97, 10}, {{0.2f, 0.4f}, 1, 1},
                 {{8192, 4096}, 4096, 2048}, {{-40, 20}, 40, 20},      {{NAN, 3}, 1, 3}};
    for (const auto& c : cases) {
        int w = 0, h = 0;
        PictureTextures::SizeFor(c.drawn, w, h);
        EXPECT_EQ(w, c.w) << c.drawn.x << "x" << c.drawn.y;
        EXPECT_EQ(h, c.h) << c.drawn.x << "x" << c.drawn.y;
    }
}

// A drawable keeps its texture while the drawn size stays within a pixel of it. A size a pixel or
// more away is made once it is asked for on two frames running; the frame it changes, and every frame
// while it keeps changing (a tween), the texture on show is drawn stretched instead. Only the frames
// that send a size to be made count it as asked (the frame benchmarks tell those frames apart).
TEST_F(RenderTest, ATextureIsKeptWhileTheDrawnSizeStaysWithinAPixel) {
    Renderer& r = UseCanvas(64, 64);
    auto p = FlatPicture("flat", "#ff0000", 100, 50);
    TextureSlot slot;
    const struct {
        float drawnWidth;
        int textureWidth;
        size_t made;  // textures made so far
        int asked;    // sizes sent to be made this frame
    } frames[] = {{96.0f, 96, 1, 1},  {96.9f, 96, 1, 0},  {95.2f, 96, 1, 0},
                  {97.0f, 96, 1, 0},  {97.0f, 97, 2, 1},  {96.2f, 97, 2, 0},
                  {99.0f, 97, 2, 0},  {101.f, 97, 2, 0},  {103.f, 97, 2, 0},
                  {103.f, 103, 3, 1}, {96.0f, 103, 3, 0}, {96.0f, 96, 3, 0}};  // 96 is still cached
    uint64_t frame = 1;
    for (const auto& f : frames) {
        r.Textures().BeginFrame(++frame);
        const TextureRef t = r.TextureAtSize(*p, {f.drawnWidth, f.drawnWidth / 2}, slot);
        ASSERT_TRUE(t) << f.drawnWidth;
        EXPECT_EQ(t.width, f.textureWidth) << "frame " << frame << " at " << f.drawnWidth;
        EXPECT_EQ(r.TextureCount(), f.made) << "frame " << frame << " at " << f.drawnWidth;
        EXPECT_EQ(r.Textures().FrameCounts().asked, f.asked) << "frame " << frame << " at " << f.drawnWidth;
    }
}

// Columns one picture unit wide: at its own size every screen column is one colour or the other; a
// stretched copy would blend neighbours into purple columns.
std::shared_ptr<Picture> Stripes(int w, int h) {
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) +
                      "\" height=\"" + std::to_string(h) + "\">";
    for (int x = 0; x < w; ++x)
        svg += "<rect x=\"" + std::to_string(x) + "\" width=\"1\" height=\"" + std::to_string(h) +
               "\" fill=\"" + (x % 2 ? "#0000ff" : "#ff0000") + "\"/>";
    return Picture::FromMemory("stripes", svg + "</svg>");
}

struct CrispCase {
    const char* what;
    float scale;  // of the 96 px the picture takes at scale 1
    float x;      // world x of the centre
    bool copies;  // the software renderer's copies, or the batched geometry path
};
void PrintTo(const CrispCase& c, std::ostream* os) {
    *os << c.what;
}

class CrispSprite : public RenderTest, public ::testing::WithParamInterface<CrispCase> {};

// 200 x 40 pixels over 2 units of height: 20 px per unit, so the 96-unit picture at ppu 20 is
// 4.8 units, 96 px, before its scale.
TEST_P(CrispSprite, LandsOnWholePixelsAtItsTexturesOwnSize) {
    const CrispCase c = GetParam();
    Renderer& r = UseCanvas(200, 40);
    r.UseCopies(c.copies);
    camera->orthographicSize = 1.0f;
    auto* s = Sprite("stripes", Stripes(96, 10), {c.x, 0, 0});
    s->pixelsPerUnit = 20.0f;
    s->GetNode().SetLocalScale({c.scale, c.scale, 1});
    world->Frame(0.016);
    int red = 0, blue = 0, blended = 0;
    for (int x = 0; x < 200; ++x) {
        const SDL_Color px = canvas->PixelTopLeft(x, 20);
        if (px.r == 255 && px.g == 0 && px.b == 0)
            ++red;
        else if (px.r == 0 && px.g == 0 && px.b == 255)
            ++blue;
        else if (px.r || px.b)
            ++blended;
    }
    EXPECT_EQ(red, 48);
    EXPECT_EQ(blue, 48);
    EXPECT_EQ(blended, 0) << "no column is a mix of two";
    EXPECT_EQ(r.Stats().exactCopies, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CrispSprite,
    ::testing::Values(CrispCase{"a hair under its size, off the pixel grid", 95.99f / 96.0f, 0.013f, true},
                      CrispCase{"a little over, half a pixel off", 96.4f / 96.0f, 0.025f, true},
                      CrispCase{"batched, off the grid", 95.99f / 96.0f, 0.013f, false},
                      CrispCase{"batched, a little over", 96.4f / 96.0f, 0.031f, false}));

TEST_F(RenderTest, SmallPicturesShareAnAtlasPageAndLargeOnesHaveTheirOwn) {
    Renderer& r = UseCanvas(64, 64);
    r.Textures().UsePages(true);  // as on the batching renderers
    auto a = FlatPicture("a", "#ff0000", 100, 100), b = FlatPicture("b", "#00ff00", 60, 30);
    auto big = FlatPicture("big", "#0000ff", 1600, 1200);
    TextureSlot sa, sb, sbig;
    const TextureRef ta = r.TextureAtSize(*a, {100, 100}, sa), tb = r.TextureAtSize(*b, {60, 30}, sb);
    const TextureRef tbig = r.TextureAtSize(*big, {1600, 1200}, sbig);
    EXPECT_EQ(ta.texture, tb.texture) << "one page";
    EXPECT_GT(ta.textureWidth, ta.width);
    const bool apart = ta.x + ta.width < tb.x || tb.x + tb.width < ta.x || ta.y + ta.height < tb.y ||
                       tb.y + tb.height < ta.y;
    EXPECT_TRUE(apart) << "with a gutter between them";
    EXPECT_NE(tbig.texture, ta.texture);
    EXPECT_EQ(tbig.textureWidth, 1600);
    EXPECT_EQ(tbig.x, 0);
    EXPECT_EQ(r.Textures().PageCount(), 1u);
}

// A disc with a bar across it on clear corners: drawn one to one the batched path leaves the clear
// parts out, so a cut into the visible pixels shows as a difference from the copies.
std::shared_ptr<Picture> Badge(const char* fill) {
    return Picture::FromMemory(std::string("badge") + fill,
                               std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"44\" height=\"36\">"
                                           "<circle cx=\"20\" cy=\"19\" r=\"15\" fill=\"") +
                                   fill +
                                   "\"/><rect x=\"6\" y=\"16\" width=\"34\" height=\"5\" fill=\"#fff\" "
                                   "opacity=\"0.6\"/></svg>");
}

struct BatchCase {
    const char* what;
    bool sliced[2];  // sprites alternate between these: whole pictures one to one, or sliced panels
    int copies;      // rectangles the copy path draws (nine for a sliced panel)
};
void PrintTo(const BatchCase& c, std::ostream* os) {
    *os << c.what;
}
class Batches : public RenderTest, public ::testing::WithParamInterface<BatchCase> {};

// The same sprites through the copy path and the batched path: the same pixels, and one SDL call for
// a run of sprites on one page, where the copies take one each. Whole pictures landing one to one are
// drawn as their visible bands, sampled nearest when nothing else is in their batch; the pieces of a
// sliced panel, its middle stretched, make their batch smooth (stretched stripes show which). A frame
// leaves every page smooth for the copies that come after it.
TEST_P(Batches, DrawWhatCopiesDrawInOneCallPerRunOnAPage) {
    const BatchCase c = GetParam();
    Renderer& r = UseCanvas(160, 120);
    camera->orthographicSize = 3.0f;  // 20 px per unit
    const char* fills[] = {"#ff0000", "#00aa00", "#2040ff"};
    const int kSprites = 12;
    std::vector<std::shared_ptr<Picture>> pictures;
    for (int i = 0; i < kSprites; ++i) {
        const bool sliced = c.sliced[i % 2];
        pictures.push_back(sliced || i % 4 == 3 ? Stripes(14, 12) : Badge(fills[i % 3]));
        auto* s = Sprite("s", pictures.back(), {-3.1f + 0.53f * i, -1.7f + 0.31f * i, 0}, "Default", i);
        s->pixelsPerUnit = 20.0f;  // one to one
        if (sliced) {
            s->drawMode = SpriteRenderer::kSliced;
            s->size = {1.3f + 0.1f * i, 0.9f};
            s->sliceLeft = s->sliceRight = s->sliceTop = s->sliceBottom = 3;
        }
        s->color = Color{1, 1, 1, 0.5f + 0.04f * i};
        s->flipX = i % 4 == 1;
        s->flipY = i % 3 == 2;
    }
    auto frame = [&](bool copies) {
        r.UseCopies(copies);
        world->Frame(0.016);
        std::vector<std::string> px;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x) px.push_back(Rgb(canvas->PixelTopLeft(x, y)));
        return px;
    };
    const auto copied = frame(true);
    EXPECT_EQ(r.Stats().copyCalls, c.copies);
    EXPECT_EQ(r.Stats().geometryCalls, 0);
    const auto batched = frame(false);
    EXPECT_EQ(r.Stats().copyCalls, 0);
    EXPECT_EQ(r.Stats().geometryCalls, 1);
    int differ = 0;
    for (size_t i = 0; i < copied.size(); ++i) differ += copied[i] != batched[i];
    EXPECT_EQ(differ, 0);
    TextureSlot slot;
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    SDL_GetTextureScaleMode(r.TextureAtSize(*pictures[0], pictures[0]->Size(), slot).texture, &mode);
    EXPECT_EQ(mode, SDL_ScaleModeLinear);
}

INSTANTIATE_TEST_SUITE_P(Table, Batches,
                         ::testing::Values(BatchCase{"whole pictures", {false, false}, 12},
                                           BatchCase{"sliced panels", {true, true}, 108},
                                           BatchCase{"whole and sliced in turn", {false, true}, 60}));

}  // namespace
}  // namespace rt::test
