// Pixel tests on a software canvas: what the Renderer actually puts on the screen.
#include <gtest/gtest.h>

#include "render_fixture.hpp"
#include "runtime/core/log.hpp"
#include "runtime/render/line_renderer.hpp"

namespace rt::test {
namespace {

// 64x64 pixels over 2x2 world units: 32 pixels per unit, the origin at the centre.
class ScreenshotTest : public RenderTest {
protected:
    // The base set-up comes first because UseCanvas adds the renderer to the world it creates. The
    // size is set last: half a height of 1 gives the two units that the pixel sums in these tests
    // rely on.
    void SetUp() override {
        RenderTest::SetUp();
        renderer = &UseCanvas(64, 64);
        camera->orthographicSize = 1.0f;
    }
    // Refers to the service held by the world, so it is good only until TearDown resets the world.
    Renderer* renderer = nullptr;
};

// One row of the table: the sorting keys of both squares, which of them is created first, and the
// colour expected where they overlap.
struct OverlapCase {
    const char* what;
    const char* layerRed;
    int orderRed;
    float zRed;
    const char* layerBlue;
    int orderBlue;
    float zBlue;
    bool redMadeFirst;
    const char* overlap;  // colour where the two squares overlap
};
void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.what; }

// Takes the canvas and scale from ScreenshotTest and adds the table parameter.
class SortedScreenshot : public ScreenshotTest, public ::testing::WithParamInterface<OverlapCase> {};

// Red sits left of centre, blue right, overlapping in the middle; only the sorting decides the middle.
TEST_P(SortedScreenshot, FrontSpriteOwnsTheOverlap) {
    const OverlapCase c = GetParam();
    auto red = FlatPicture("red", "#ff0000"), blue = FlatPicture("blue", "#0000ff");
    // Creation order is the last tie-breaker, so the two sprites have to be made in the order the
    // case asks for.
    if (c.redMadeFirst) {
        Sprite("red", red, {-0.3f, 0, c.zRed}, c.layerRed, c.orderRed);
        Sprite("blue", blue, {0.3f, 0, c.zBlue}, c.layerBlue, c.orderBlue);
    } else {
        Sprite("blue", blue, {0.3f, 0, c.zBlue}, c.layerBlue, c.orderBlue);
        Sprite("red", red, {-0.3f, 0, c.zRed}, c.layerRed, c.orderRed);
    }
    world->Frame(0.016);
    // Each square is one unit wide, so red covers x from -0.8 to 0.2 and blue from -0.2 to 0.8.
    // They share the strip around 0, and the samples at -0.7 and 0.7 each lie in one square only.
    // Both end at y 0.5, below the background sample at 0.8.
    EXPECT_EQ(Rgb(PixelAt({0, 0, 0})), c.overlap) << c.what;
    EXPECT_EQ(Rgb(PixelAt({-0.7f, 0, 0})), "255,0,0") << "red alone";
    EXPECT_EQ(Rgb(PixelAt({0.7f, 0, 0})), "0,0,255") << "blue alone";
    EXPECT_EQ(Rgb(PixelAt({0, 0.8f, 0})), "0,0,0") << "background above both";
}

// Where a row tests one key against a lower one, the lower key points the other way: red with
// order 1 at z 5 must still beat blue with order 0 at z -5. The camera looks towards +z, so a
// smaller z is nearer. The last two rows differ only in creation order.
INSTANTIATE_TEST_SUITE_P(
    Table, SortedScreenshot,
    ::testing::Values(OverlapCase{"layer beats order", "Drag_Layer", 0, 0, "Default", 99, 0, true, "255,0,0"},
                      OverlapCase{"layer beats order, other way", "Default", 99, 0, "Minigame", 0, 0, true, "0,0,255"},
                      OverlapCase{"order beats z", "Default", 1, 5, "Default", 0, -5, true, "255,0,0"},
                      OverlapCase{"nearer z in front", "Default", 0, 0, "Default", 0, -1, true, "0,0,255"},
                      OverlapCase{"creation breaks a tie", "Default", 0, 0, "Default", 0, 0, true, "0,0,255"},
                      OverlapCase{"creation breaks a tie, red last", "Default", 0, 0, "Default", 0, 0, false, "255,0,0"}));

TEST_F(ScreenshotTest, ColourTintsAndAlphaBlends) {
    auto* s = Sprite("white", FlatPicture("white", "#ffffff"), {0, 0, 0});
    s->color = Color{1, 0.5f, 0, 0.5f};
    world->Frame(0.016);
    SDL_Color c = PixelAt({0, 0, 0});
    // White times the tint, at half alpha over black: red is 255 * 0.5, about 128, and green is
    // 255 * 0.5 * 0.5, about 64. The tolerance covers 8-bit rounding; blue is zero on both sides
    // and can be exact.
    EXPECT_NEAR(c.r, 128, 2);
    EXPECT_NEAR(c.g, 64, 2);
    EXPECT_EQ(c.b, 0);
}

TEST_F(ScreenshotTest, SpriteTurnedSixtyDegreesAboutYIsDrawnHalfAsWide) {
    auto* s = Sprite("card", FlatPicture("green", "#00ff00"), {0, 0, 0});
    s->GetNode().SetLocalScale({1.5f, 1.5f, 1});  // 48 px square
    // The width shrinks by the cosine of the angle, and cos 60 is 0.5, so 48 px become 24.
    s->GetNode().SetLocalEuler({0, 60, 0});
    world->Frame(0.016);
    // 24 px wide around the centre column 32: x in [20, 44) is green, beyond is background.
    EXPECT_EQ(Rgb(canvas->Pixel(22, 32)), "0,255,0");
    EXPECT_EQ(Rgb(canvas->Pixel(41, 32)), "0,255,0");
    EXPECT_EQ(Rgb(canvas->Pixel(17, 32)), "0,0,0");
    EXPECT_EQ(Rgb(canvas->Pixel(47, 32)), "0,0,0");
    // Row 53 is 21 px from the centre, inside the unshrunk half height of 24.
    EXPECT_EQ(Rgb(canvas->Pixel(32, 53)), "0,255,0") << "the height is untouched";
}

TEST_F(ScreenshotTest, FlippedAndTurnedSpritesMirrorThePicture) {
    // Left half red, right half blue.
    auto pic = Picture::FromMemory("halves",
                                   "<svg width=\"100\" height=\"100\"><rect width=\"50\" height=\"100\" fill=\"#ff0000\"/>"
                                   "<rect x=\"50\" width=\"50\" height=\"100\" fill=\"#0000ff\"/></svg>");
    auto* s = Sprite("halves", pic, {0, 0, 0});
    s->GetNode().SetLocalScale({1.5f, 1.5f, 1});
    // A flip and a half turn each swap left and right, so together they cancel out. The half turn
    // also swaps top and bottom, which does not show because the halves are uniform from top to
    // bottom.
    const struct {
        bool flipX;
        float turnZ;
        const char* left;
    } cases[] = {{false, 0, "255,0,0"}, {true, 0, "0,0,255"}, {false, 180, "0,0,255"}, {true, 180, "255,0,0"}};
    for (const auto& c : cases) {
        s->flipX = c.flipX;
        s->GetNode().SetLocalEuler({0, 0, c.turnZ});
        // The same sprite is redrawn after each change, so both settings must take effect on the
        // next frame.
        world->Frame(0.016);
        EXPECT_EQ(Rgb(PixelAt({-0.4f, 0, 0})), c.left) << "flipX " << c.flipX << " turn " << c.turnZ;
    }
}

TEST_F(ScreenshotTest, SlicedBordersKeepTheirSizeWhileTheMiddleStretches) {
    // A 100x100 picture: a 20-unit red frame around a white middle.
    auto framed = Picture::FromMemory("framed",
                                      "<svg width=\"100\" height=\"100\"><rect width=\"100\" height=\"100\" fill=\"#ff0000\"/>"
                                      "<rect x=\"20\" y=\"20\" width=\"60\" height=\"60\" fill=\"#ffffff\"/></svg>");
    auto* s = Sprite("panel", framed, {0, 0, 0});
    s->drawMode = SpriteRenderer::kSliced;
    s->size = {1.8f, 1.0f};
    // Slice widths are in picture units, 100 to a world unit, so 20 gives a frame of 0.2 units.
    // The first sample, 0.1 in from the left edge at -0.9, falls in the middle of it.
    s->sliceLeft = s->sliceRight = s->sliceTop = s->sliceBottom = 20;
    world->Frame(0.016);
    // The frame is 0.2 units (6.4 px) whatever the size; 0.4 units in from the left edge is white.
    EXPECT_EQ(Rgb(PixelAt({-0.9f + 0.1f, 0, 0})), "255,0,0");
    EXPECT_EQ(Rgb(PixelAt({-0.9f + 0.4f, 0, 0})), "255,255,255");
    EXPECT_EQ(Rgb(PixelAt({0, 0.5f - 0.1f, 0})), "255,0,0");
    // Drawn simple and scaled to the same width, the frame would stretch: 0.4 units in is still red.
    s->drawMode = SpriteRenderer::kSimple;
    // Scaling stretches the frame as well, to 0.2 * 1.8 = 0.36 units, so 0.3 in from the edge is
    // red, where the sliced frame had already ended. The size set earlier plays no part in simple
    // mode.
    s->GetNode().SetLocalScale({1.8f, 1.0f, 1});
    world->Frame(0.016);
    EXPECT_EQ(Rgb(PixelAt({-0.9f + 0.3f, 0, 0})), "255,0,0");
}

TEST_F(ScreenshotTest, LinesRunTheirGradientWithRoundEnds) {
    Node* n = world->CreateNode("line");
    auto* line = n->AddComponent<LineRenderer>();
    line->points = {{-0.8f, 0, 0}, {0.8f, 0, 0}};
    // Half the width is 0.125 units, or 4 px, which sets both how far the line reaches sideways
    // and the radius of its caps.
    line->startWidth = line->endWidth = 0.25f;
    line->startColor = Color{1, 0, 0, 1};
    line->endColor = Color{0, 0, 1, 1};
    world->Frame(0.016);
    EXPECT_EQ(Rgb(PixelAt({-0.75f, 0, 0})).substr(0, 3), "255") << Rgb(PixelAt({-0.75f, 0, 0}));
    SDL_Color mid = PixelAt({0, 0, 0});
    // Halfway along, both colours have weight one half, so red and blue are each near 128.
    EXPECT_NEAR(mid.r, 128, 6);
    EXPECT_NEAR(mid.b, 128, 6);
    EXPECT_GT(PixelAt({0.75f, 0, 0}).b, 240);
    EXPECT_EQ(Rgb(PixelAt({0, 0.2f, 0})), "0,0,0") << "outside the width";
    // The round cap reaches past the last point by half the width.
    EXPECT_GT(PixelAt({0.88f, 0, 0}).b, 200);
    // This point is 0.08 past the end and 0.1 to the side, about 0.128 from the end point and so
    // just outside the 0.125 radius. A square cap would have covered it.
    EXPECT_EQ(Rgb(PixelAt({0.88f, 0.1f, 0})), "0,0,0") << "a round cap, not a square one";
}

// A thread's colour comes as keys: its colour's own alpha is not used, the alpha keys decide.
TEST_F(ScreenshotTest, AGradientWithAlphaKeysOverridesTheStartAndEndColours) {
    Node* n = world->CreateNode("thread");
    auto* line = n->AddComponent<LineRenderer>();
    line->points = {{-0.8f, 0, 0}, {0.8f, 0, 0}};
    line->startWidth = line->endWidth = 0.25f;
    line->startColor = line->endColor = Color{1, 1, 1, 1};
    line->SetColorGradient(ColorGradient::Solid(Color{0, 1, 0, 0.3f}));
    world->Frame(0.016);
    EXPECT_EQ(Rgb(PixelAt({0, 0, 0})), "0,255,0") << "drawn fully opaque in the keys' colour";
    line->colorGradient.alphaKeys = {{1, 0}, {0, 1}};
    world->Frame(0.016);
    EXPECT_GT(PixelAt({-0.7f, 0, 0}).g, 220);
    EXPECT_LT(PixelAt({0.7f, 0, 0}).g, 40) << "fading out towards the end";
}

// A line's material: the picture laid along the segment, across the width; no round caps.
TEST_F(ScreenshotTest, ALineWithAPictureDrawsItAlongEachSegmentWithFlatEnds) {
    auto striped = Picture::FromMemory("cord",
                                       "<svg width=\"100\" height=\"20\"><rect width=\"100\" height=\"10\" "
                                       "fill=\"#ff0000\"/><rect y=\"10\" width=\"100\" height=\"10\" "
                                       "fill=\"#0000ff\"/></svg>");
    Node* n = world->CreateNode("line");
    auto* line = n->AddComponent<LineRenderer>();
    line->points = {{-0.8f, 0, 0}, {0.8f, 0, 0}};
    line->startWidth = line->endWidth = 0.5f;
    line->picture = striped;
    world->Frame(0.016);
    world->Frame(0.016);  // the picture's texture is made for the size it is drawn at
    EXPECT_EQ(Rgb(PixelAt({0, 0.12f, 0})), "255,0,0") << "the picture's top on the line's left side";
    EXPECT_EQ(Rgb(PixelAt({0, -0.12f, 0})), "0,0,255");
    EXPECT_EQ(Rgb(PixelAt({0.9f, 0, 0})), "0,0,0") << "flat ends";
    EXPECT_EQ(renderer->Stats().copyCalls, 1) << "a level segment of even width is one picture copy";
    EXPECT_EQ(renderer->Stats().geometryCalls, 0);
    // Tapering, it is two textured triangles again, still the right way up.
    line->endWidth = 0.3f;
    world->Frame(0.016);
    world->Frame(0.016);
    EXPECT_EQ(renderer->Stats().copyCalls, 0);
    EXPECT_EQ(renderer->Stats().geometryCalls, 1);
    EXPECT_EQ(Rgb(PixelAt({-0.6f, 0.1f, 0})), "255,0,0");
    EXPECT_EQ(Rgb(PixelAt({-0.6f, -0.1f, 0})), "0,0,255");
}

TEST_F(ScreenshotTest, OffscreenSpritesAreCulledAndOverlaysDrawLastInOrder) {
    Sprite("seen", FlatPicture("w", "#ffffff"), {0, 0, 0});
    Sprite("far", FlatPicture("w", "#ffffff"), {50, 0, 0});
    // Added before the pass with order 0, so it can end up on top only if the order number decides
    // and not the order of adding.
    renderer->AddOverlayPass(10, [](Renderer& r) { r.FillRect({0, 0, 16, 16}, Color{0, 1, 0, 1}); });
    renderer->AddOverlayPass(0, [](Renderer& r) { r.FillRect({0, 0, 16, 16}, Color{1, 0, 0, 1}); });
    // Adding returns the id that removal needs. Had this pass stayed, it would have painted the
    // whole canvas blue and failed both pixel checks.
    const int gone = renderer->AddOverlayPass(20, [](Renderer& r) { r.FillRect({0, 0, 64, 64}, Color{0, 0, 1, 1}); });
    renderer->RemoveOverlayPass(gone);
    world->Frame(0.016);
    // The view spans only one unit to each side, so the sprite at x 50 is considered but not
    // drawn.
    EXPECT_EQ(renderer->Stats().drawablesConsidered, 2);
    EXPECT_EQ(renderer->Stats().drawablesDrawn, 1);
    // Overlay rectangles are measured from the top left corner, so the pixel is read the same way.
    EXPECT_EQ(Rgb(canvas->PixelTopLeft(4, 4)), "0,255,0") << "order 10 drew after order 0";
    EXPECT_EQ(Rgb(PixelAt({0, 0, 0})), "255,255,255") << "the world under the overlays";
}

TEST_F(ScreenshotTest, PassesMayRemoveThemselvesAndAddOthersWhileRunning) {
    int runs = 0, added = 0;
    int self = 0;
    // The id is captured by reference because it is not known until AddOverlayPass returns; the
    // pass first runs in a later frame, when it has been assigned.
    self = renderer->AddOverlayPass(0, [&](Renderer& r) {
        ++runs;
        r.RemoveOverlayPass(self);
        r.AddOverlayPass(1, [&](Renderer&) { ++added; });
    });
    world->Frame(0.016);
    world->Frame(0.016);
    world->Frame(0.016);
    EXPECT_EQ(runs, 1);
    // The first frame runs the original pass, which adds the new one; the second and third frames
    // run the new one once each.
    EXPECT_EQ(added, 2) << "the added pass starts with the next frame";
}

TEST_F(ScreenshotTest, DrawPictureTintsAndLeavesTheTextureNeutralForSprites) {
    auto white = FlatPicture("white", "#ffffff");
    renderer->AddOverlayPass(0, [&](Renderer& r) { r.DrawPicture(white.get(), {0, 0, 16, 16}, Color{0, 0, 1, 1}); });
    Sprite("same picture", white, {0.5f, -0.5f, 0});
    world->Frame(0.016);
    EXPECT_EQ(Rgb(canvas->PixelTopLeft(8, 8)), "0,0,255") << "the overlay's tint";
    // Sprites draw before overlays, so a tint left on the shared texture could show on the sprite
    // only in the following frame. That makes this second frame necessary.
    world->Frame(0.016);
    EXPECT_EQ(Rgb(PixelAt({0.5f, -0.5f, 0})), "255,255,255") << "the sprite of the same texture is untinted";
}

TEST_F(ScreenshotTest, UnusedTexturesAreDroppedAndComeBackWhenNeeded) {
    auto* kept = Sprite("kept", FlatPicture("a", "#ff0000"), {-0.5f, 0, 0});
    auto* idle = Sprite("idle", FlatPicture("b", "#00ff00"), {0.5f, 0, 0});
    world->Frame(0.016);
    EXPECT_EQ(renderer->TextureCount(), 2u);
    idle->SetEnabled(false);
    // 800 frames of 0.016 s make 12.8 s, enough to pass the idle limit. The other sprite is drawn
    // in each of them and so keeps its texture.
    for (int i = 0; i < 800; ++i) world->Frame(0.016);
    EXPECT_EQ(renderer->TextureCount(), 1u) << "about ten seconds unused";
    idle->SetEnabled(true);
    world->Frame(0.016);
    EXPECT_EQ(renderer->TextureCount(), 2u);
    EXPECT_EQ(Rgb(PixelAt({0.5f, 0, 0})), "0,255,0");
    EXPECT_EQ(Rgb(PixelAt({-0.5f, 0, 0})), "255,0,0") << "the kept sprite's remembered texture is still good";
    (void)kept;
}

TEST_F(ScreenshotTest, ThrowingOverlayIsLoggedAndTheFrameGoesOn) {
    LogCapture log;
    renderer->AddOverlayPass(0, [](Renderer&) { throw std::runtime_error("boom"); });
    // Runs after the throwing pass because its order is higher, so its white square shows that the
    // remaining passes still run.
    renderer->AddOverlayPass(1, [](Renderer& r) { r.FillRect({0, 0, 8, 8}, Color{1, 1, 1, 1}); });
    world->Frame(0.016);
    EXPECT_EQ(Rgb(canvas->PixelTopLeft(2, 2)), "255,255,255");
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
}

}  // namespace
}  // namespace rt::test
