// What the UI puts on the screen, read back from a software canvas: plain and picture images, fills,
// nine-slices, text, and canvas order.
#include <gtest/gtest.h>

#include <string>

#include "runtime/core/log.hpp"
#include "runtime/input/input_service.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/render/software_canvas.hpp"
#include "runtime/ui/canvas.hpp"
#include "runtime/ui/ui_image.hpp"
#include "runtime/ui/ui_rect.hpp"
#include "runtime/ui/ui_service.hpp"
#include "runtime/ui/ui_text.hpp"

namespace rt {
namespace {

// Each test builds nodes under a 400x300 canvas, calls Draw() to run one world frame, then reads
// pixels back with At() and compares them with Is(). A changed property is checked only after
// another Draw(). Pictures are built from SVG text in memory, and spots that nothing should cover
// are expected to be black.
std::string SolidSvg(const char* fill) {
    return std::string("<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'><rect width='100' height='100' fill='") +
           fill + "'/></svg>";
}

// A 30x30 picture: a blue frame 10 units wide round a red middle.
const char* kFramedSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='30' height='30'>"
    "<rect width='30' height='30' fill='#0000ff'/><rect x='10' y='10' width='10' height='10' fill='#ff0000'/></svg>";

// Members are initialised in declaration order, so the screen exists before the world, and the
// renderer, input and UI services are then added in that order. Reordering the fields would change
// that order whatever the initialiser list says.
class UiDrawTest : public ::testing::Test {
protected:
    // A 400x300 screen with a canvas of the same reference size: canvas units are pixels.
    UiDrawTest()
        : screen(400, 300),
          renderer(world.AddService<Renderer>(world, screen.Sdl())),
          input(world.AddService<InputService>(world, Vec2{400, 300})),
          ui(world.AddService<UiService>(world)) {
        canvasNode = world.CreateNode("Canvas");
        canvasNode->AddComponent<Canvas>()->referenceResolution = {400, 300};
    }
    /// An image whose rectangle has its lower-left corner at screen (x, y).
    UiImage* Image(float x, float y, float w, float h, Node* parent = nullptr) {
        Node* n = world.CreateNode("Image", parent ? parent : canvasNode);
        auto* r = n->AddComponent<UiRect>();
        // With both anchors and the pivot at zero, anchoredPosition is measured from the parent's
        // lower-left corner to the image's own. Image(100, 50, 200, 100) therefore covers x
        // 100..300 and y 50..150.
        r->SetAnchors({0, 0}, {0, 0});
        r->pivot = {0, 0};
        r->anchoredPosition = {x, y};
        r->sizeDelta = {w, h};
        return n->AddComponent<UiImage>();
    }
    // Frames, so the pass runs; the pixel at screen coordinates (origin bottom-left).
    SDL_Color At(int x, int y) { return screen.Pixel(x, y); }
    // Each channel may be off by up to 8, so 247 still counts as 255 but 246 does not. Alpha is
    // not compared.
    static bool Is(SDL_Color c, int r, int g, int b) {
        return std::abs(c.r - r) <= 8 && std::abs(c.g - g) <= 8 && std::abs(c.b - b) <= 8;
    }
    void Draw() { world.Frame(1.0 / 60); }

    SoftwareCanvas screen;  // made first, gone last: the world's textures belong to its renderer
    World world;
    Renderer& renderer;
    InputService& input;
    UiService& ui;
    Node* canvasNode = nullptr;
};

TEST_F(UiDrawTest, APlainImageFillsItsRectangleWithItsColour) {
    ASSERT_TRUE(screen.IsValid());
    UiImage* img = Image(100, 50, 200, 100);
    img->color = Color::FromHex(0x00ff00);
    Draw();
    // The samples sit within two pixels of the edges, so a rectangle that is slightly misplaced or
    // wrongly sized fails.
    EXPECT_TRUE(Is(At(101, 51), 0, 255, 0));
    EXPECT_TRUE(Is(At(298, 148), 0, 255, 0));
    EXPECT_TRUE(Is(At(98, 100), 0, 0, 0)) << "left of it";
    EXPECT_TRUE(Is(At(200, 152), 0, 0, 0)) << "above it";
}

TEST_F(UiDrawTest, FilledImagesShowOnlyTheirFillAmount) {
    auto red = Picture::FromMemory("red.svg", SolidSvg("#ff0000"));
    struct Case {
        const char* name;
        FillMethod method;
        int origin;
        float amount;
        Vec2 filled, empty;  // offsets inside the 200x200 image at (100, 50)
    };
    // Origin 0 fills from the left or bottom and 1 from the right; for the radial method 0 starts
    // at the bottom and 2 at the top. A quarter from the right covers offsets 150..200, so 190 is
    // red and 140 is black. Three quarters clockwise from the bottom pass through the left side
    // and the top, leaving only the lower-right quadrant empty.
    const Case cases[] = {
        {"left half", FillMethod::Horizontal, 0, 0.5f, {50, 100}, {150, 100}},
        {"right quarter", FillMethod::Horizontal, 1, 0.25f, {190, 100}, {140, 100}},
        {"bottom third", FillMethod::Vertical, 0, 0.33f, {100, 30}, {100, 100}},
        {"radial quarter from the top, clockwise", FillMethod::Radial360, 2, 0.25f, {150, 150}, {50, 150}},
        {"radial three quarters from the bottom, clockwise", FillMethod::Radial360, 0, 0.75f, {50, 50}, {150, 50}},
    };
    UiImage* img = Image(100, 50, 200, 200);
    img->picture = red;
    img->type = ImageType::Filled;
    // One image serves all cases, so earlier fills must be gone from the screen: the first case
    // paints offset (50, 150) red and the fourth needs it black.
    for (const Case& c : cases) {
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillAmount = c.amount;
        Draw();
        EXPECT_TRUE(Is(At(100 + static_cast<int>(c.filled.x), 50 + static_cast<int>(c.filled.y)), 255, 0, 0)) << c.name;
        EXPECT_TRUE(Is(At(100 + static_cast<int>(c.empty.x), 50 + static_cast<int>(c.empty.y)), 0, 0, 0)) << c.name;
    }
}

TEST_F(UiDrawTest, SlicedImagesKeepTheirBordersWhereSimpleOnesStretchThem) {
    auto framed = Picture::FromMemory("framed.svg", kFramedSvg);
    UiImage* img = Image(50, 100, 300, 60);
    img->picture = framed;
    // The borders match the 10-unit frame of the source picture. At 300x60 the red middle should
    // then span x 60..340 and y 110..150 on the screen.
    img->sliceBorderMin = {10, 10};
    img->sliceBorderMax = {10, 10};
    img->type = ImageType::Sliced;
    Draw();
    EXPECT_TRUE(Is(At(55, 130), 0, 0, 255)) << "inside the 10-unit left border";
    EXPECT_TRUE(Is(At(80, 130), 255, 0, 0)) << "past the border, the middle";
    EXPECT_TRUE(Is(At(200, 105), 0, 0, 255)) << "the bottom border keeps its height";
    // Same pixel, opposite colour. Vertically the picture is only doubled, so y 130 stays level
    // with the red middle (120..140), and it is the tenfold horizontal stretch that turns x 80
    // blue.
    img->type = ImageType::Simple;
    Draw();
    EXPECT_TRUE(Is(At(80, 130), 0, 0, 255)) << "stretched ten times, the border is 100 wide";
}

TEST_F(UiDrawTest, TextIsDrawnInItsColourWhereItsAlignmentPutsIt) {
    Node* n = world.CreateNode("Title", canvasNode);
    auto* r = n->AddComponent<UiRect>();
    r->SetAnchors({0, 0}, {0, 0});
    r->pivot = {0, 0};
    // The text box spans the full screen width, so x 200 splits it into the halves that are
    // counted below.
    r->anchoredPosition = {0, 100};
    r->sizeDelta = {400, 100};
    auto* text = n->AddComponent<UiText>();
    text->text = "Hello";
    text->fontSize = 48;
    text->color = Color::FromHex(0xff0000);
    text->alignment = TextAnchor::MiddleLeft;
    Draw();
    // Stops here if no text was rendered, since the counts below would then say nothing about
    // alignment.
    ASSERT_GT(text->RenderedPixelSize().x, 50) << "the font rendered something";
    // Counts nearly pure red pixels in columns x0 up to but not including x1, within the box's
    // rows 100..199. Glyph edges blended with the black background are mostly left out.
    auto countRed = [&](int x0, int x1) {
        int n = 0;
        for (int x = x0; x < x1; ++x)
            for (int y = 100; y < 200; ++y) n += Is(At(x, y), 255, 0, 0) ? 1 : 0;
        return n;
    };
    EXPECT_GT(countRed(0, 200), 50);
    EXPECT_EQ(countRed(200, 400), 0) << "left-aligned text stays on the left";
    text->alignment = TextAnchor::MiddleRight;
    Draw();
    EXPECT_EQ(countRed(0, 200), 0);
    EXPECT_GT(countRed(200, 400), 50);
}

TEST_F(UiDrawTest, AMissingFontIsOneLoggedErrorAndDrawsNothing) {
    Node* n = world.CreateNode("Label", canvasNode);
    n->AddComponent<UiRect>()->Stretch();
    auto* text = n->AddComponent<UiText>();
    text->text = "Hi";
    text->font = "fonts/NoSuchComic.ttf";
    LogCapture log;
    Draw();
    Draw();
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_NE(log.Texts(LogLevel::Error)[0].find("FontCache: cannot open the font '"), std::string::npos)
        << log.Texts(LogLevel::Error)[0];
    EXPECT_NE(log.Texts(LogLevel::Error)[0].find("fonts/NoSuchComic.ttf"), std::string::npos);
    EXPECT_TRUE(Is(At(200, 150), 0, 0, 0));
}

// A font is a file the scene names: one outside the assets folder (here the system's own font) is
// refused with one error and the text is drawn with the default font.
TEST_F(UiDrawTest, AFontOutsideTheAssetsFolderIsRefusedForTheDefault) {
    Node* n = world.CreateNode("Label", canvasNode);
    n->AddComponent<UiRect>()->Stretch();
    auto* text = n->AddComponent<UiText>();
    text->text = "Hi";
    text->fontSize = 48;
    text->font = "../../../../../../../../usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    LogCapture log;
    Draw();
    Draw();
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{
                  "UiText on 'Canvas/Label': font path '" + text->font +
                  "' is refused: it leads out of the assets folder; drawn with the default font"});
    EXPECT_GT(text->RenderedPixelSize().x, 10) << "drawn all the same";
}

TEST_F(UiDrawTest, CanvasesDrawInSortingOrderAndSiblingsInHierarchyOrder) {
    Node* top = world.CreateNode("Popup");
    top->AddComponent<Canvas>()->referenceResolution = {400, 300};
    top->GetComponent<Canvas>()->sortingOrder = 1;
    // Blue covers x 0..200 on the popup, red the whole width and green x 300..400 on the lower
    // canvas. If creation order decided across canvases, red would hide the blue at x 100.
    Image(0, 0, 200, 300, top)->color = Color::FromHex(0x0000ff);
    // Made after the popup, on the canvas with the lower order: behind it.
    Image(0, 0, 400, 300)->color = Color::FromHex(0xff0000);
    Image(300, 0, 100, 300)->color = Color::FromHex(0x00ff00);  // a later sibling: over the red one
    Draw();
    EXPECT_TRUE(Is(At(100, 150), 0, 0, 255));
    EXPECT_TRUE(Is(At(250, 150), 255, 0, 0));
    EXPECT_TRUE(Is(At(350, 150), 0, 255, 0));
}

}  // namespace
}  // namespace rt
