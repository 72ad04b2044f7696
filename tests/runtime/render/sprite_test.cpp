#include <gtest/gtest.h>

#include <optional>

#include "render_fixture.hpp"
#include "runtime/render/render_components.hpp"

namespace rt::test {
namespace {

float Width(const Bounds& b) { return b.max.x - b.min.x; }
float Height(const Bounds& b) { return b.max.y - b.min.y; }

TEST_F(RenderTest, PictureSizeOverPixelsPerUnitGivesTheWorldSize) {
    auto* s = Sprite("s", FlatPicture("p", "#ffffff", 200, 100), {1, 2, 0});
    // 200 x 100 pixels give 2 x 1 units, so the default is 100 pixels per unit; at 50 the same
    // picture doubles to 4 x 2.
    EXPECT_EQ(s->LocalSize(), (Vec2{2, 1}));
    s->pixelsPerUnit = 50;
    EXPECT_EQ(s->LocalSize(), (Vec2{4, 2}));
    const Bounds b = s->Bounds();
    // The box reaches half of 4 x 2 to either side of the node at (1, 2), so the default pivot is
    // the picture's centre.
    EXPECT_TRUE(NearlyEqual(b.min, Vec3{-1, 1, 0}));
    EXPECT_TRUE(NearlyEqual(b.max, Vec3{3, 3, 0}));
}

// Turning about y foreshortens the width by cos(angle); about x the height; about z it only turns.
TEST_F(RenderTest, TurnsAboutYAndXProjectOrthographically) {
    auto* s = Sprite("s", FlatPicture("p", "#ffffff", 100, 100), {0, 0, 0});
    // The 1 x 1 picture becomes 2 x 2, so a 60 degree turn leaves 2 * 0.5 = 1. At 120 degrees the
    // cosine is -0.5, yet the extent stays positive.
    s->GetNode().SetLocalScale({2, 2, 1});
    const struct {
        Vec3 euler;
        float width, height;
    } cases[] = {{{0, 60, 0}, 1.0f, 2.0f}, {{0, 90, 0}, 0.0f, 2.0f}, {{60, 0, 0}, 2.0f, 1.0f},
                 {{0, 0, 90}, 2.0f, 2.0f}, {{0, 120, 0}, 1.0f, 2.0f}, {{0, 0, 0}, 2.0f, 2.0f}};
    for (const auto& c : cases) {
        s->GetNode().SetLocalEuler(c.euler);
        const Bounds b = s->Bounds();
        EXPECT_NEAR(Width(b), c.width, 1e-4f) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
        EXPECT_NEAR(Height(b), c.height, 1e-4f) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    }
}

TEST_F(RenderTest, PivotAndFlipPlaceTheQuadAroundTheOrigin) {
    auto* s = Sprite("s", FlatPicture("p", "#ffffff", 100, 100), {0, 0, 0});
    s->pivot = {0, 0};  // bottom-left corner on the node
    Vec3 c[4];
    s->WorldCorners(c);
    // Corner 0 is the one at the pivot and corner 2 the one diagonally opposite.
    EXPECT_TRUE(NearlyEqual(c[0], Vec3{0, 0, 0}));
    EXPECT_TRUE(NearlyEqual(c[2], Vec3{1, 1, 0}));
    // Flipping mirrors about the pivot: the picture now reaches left and down from the node.
    s->flipX = true;
    s->flipY = true;
    const Bounds b = s->Bounds();
    EXPECT_TRUE(NearlyEqual(b.min, Vec3{-1, -1, 0}));
    EXPECT_TRUE(NearlyEqual(b.max, Vec3{0, 0, 0}));
}

TEST_F(RenderTest, SlicedSpritesTakeTheirSetSize) {
    auto* s = Sprite("s", FlatPicture("p", "#ffffff", 100, 100), {0, 0, 0});
    s->drawMode = SpriteRenderer::kSliced;
    s->size = {5, 0.5f};
    EXPECT_EQ(s->LocalSize(), (Vec2{5, 0.5f}));
    EXPECT_NEAR(Width(s->Bounds()), 5.0f, 1e-5f);
}

TEST_F(RenderTest, BoundsAreEmptyWhenNothingIsDrawn) {
    auto* s = Sprite("s", FlatPicture("p", "#ffffff"), {0, 0, 0});
    EXPECT_FALSE(s->Bounds().empty);
    // Each cause is undone before the next is tried, so an empty box has one reason at a time.
    s->SetEnabled(false);
    EXPECT_TRUE(s->Bounds().empty);
    s->SetEnabled(true);
    s->GetNode().SetActive(false);
    EXPECT_TRUE(s->Bounds().empty);
    s->GetNode().SetActive(true);
    s->picture = nullptr;
    EXPECT_TRUE(s->Bounds().empty);
}

TEST(RenderComponents, RegistrationListMakesEveryKindByName) {
    RegisterRenderComponents();
    auto& reg = ComponentRegistry::Instance();
    for (const char* kind : {"Camera", "SpriteRenderer", "LineRenderer", "ParticleEmitter"}) {
        const KindInfo* k = reg.Find(kind);
        // The asserts leave the test before a missing kind or an empty factory is used.
        ASSERT_NE(k, nullptr) << kind;
        ASSERT_TRUE(k->create) << kind;
        EXPECT_STREQ(k->create()->KindName(), kind);
    }
    EXPECT_NE(reg.FindField(*reg.Find("Camera"), "orthographicSize"), nullptr);
    EXPECT_NE(reg.FindField(*reg.Find("LineRenderer"), "sortingLayerName"), nullptr);
    EXPECT_NE(reg.FindMethod(*reg.Find("ParticleEmitter"), "Play"), nullptr);
}

TEST_F(RenderTest, RegisteredFieldsReachTheSprite) {
    ComponentRegistry::Instance().Add<SpriteRenderer>();
    auto* s = Sprite("s", nullptr, {0, 0, 0});
    const KindInfo* kind = ComponentRegistry::Instance().KindOf(*s);
    ASSERT_NE(kind, nullptr);
    // The base's sorting fields are found through the sprite's kind, as scene data sets them.
    const FieldInfo* order = ComponentRegistry::Instance().FindField(*kind, "sortingOrder");
    ASSERT_NE(order, nullptr);
    *order->Get<int>(*s) = 7;
    EXPECT_EQ(s->sortingOrder, 7);
    const FieldInfo* colour = ComponentRegistry::Instance().FindField(*kind, "color");
    ASSERT_NE(colour, nullptr);
    EXPECT_NE(colour->Get<Color>(*s), nullptr);
    const FieldInfo* picture = ComponentRegistry::Instance().FindField(*kind, "picture");
    ASSERT_NE(picture, nullptr);
    // The sprite has no picture here, so a non-null result is the address of the field and not of
    // a picture.
    EXPECT_NE(picture->Get<std::shared_ptr<Picture>>(*s), nullptr);
}

}  // namespace
// A renderer made where an earlier one lived, after the class-wide statics were reset (as a new test
// or a new app run in the same process does), must not take the sprite's remembered texture for its
// own: the generations that tell renderers apart only ever count up.
TEST_F(RenderTest, ANewRendererNeverTakesAnOldRenderersTextureForItsOwn) {
    canvas = std::make_unique<SoftwareCanvas>(64, 64);
    ASSERT_TRUE(canvas->IsValid());
    camera->orthographicSize = 1;
    Sprite("Red", FlatPicture("red.svg", "#ff0000", 200, 200), {0, 0, 0});
    std::optional<Renderer> renderer;  // the same storage, so the second renderer has the first's address
    renderer.emplace(*world, canvas->Sdl());
    const uint64_t first = renderer->TextureGeneration();
    world->Frame(0.016);
    EXPECT_EQ(renderer->Stats().texturesMade, 1);
    renderer.reset();
    StaticsRegistry::ResetAll();
    renderer.emplace(*world, canvas->Sdl());
    EXPECT_GT(renderer->TextureGeneration(), first);
    world->Frame(0.016);
    EXPECT_EQ(renderer->Stats().texturesMade, 1) << "the second renderer rasterises the picture itself";
    EXPECT_EQ(Rgb(canvas->Pixel(32, 32)), "255,0,0");  // the centre of the screen
}

}  // namespace rt::test
