/*
 * Checks the mapping between screen pixels and world points for an orthographic camera, and the
 * choice of a world's main camera. The round-trip suite sets the camera from each case, converts
 * five screen points to world and back, then compares the view bounds and pixel density with the
 * same half extents. The other tests start from the fixture's tagged camera: one lets a renderer
 * supply the screen size before fixing it by hand, one compares CameraView with the camera, and
 * one changes tags and enabled states between lookups.
 */
#include <gtest/gtest.h>

#include "render_fixture.hpp"
#include "runtime/render/camera_view.hpp"

namespace rt::test {
namespace {

struct ScreenCase {
    float width, height;
    Vec3 cameraPosition;
    float size;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ScreenCase; without it a failing case prints as raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height << " at " << c.cameraPosition.x << "," << c.cameraPosition.y << " size " << c.size;
}

class CameraRoundTrip : public RenderTest, public ::testing::WithParamInterface<ScreenCase> {};

// Corners and centre map to the edges of the view and back, for landscape, portrait and odd sizes.
TEST_P(CameraRoundTrip, CornersAndCentreMapToTheViewAndBack) {
    const ScreenCase c = GetParam();
    camera->GetNode().SetLocalPosition(c.cameraPosition);
    camera->orthographicSize = c.size;
    camera->SetScreenSize({c.width, c.height});
    // The size is half the view's height in world units, and the width follows from the aspect
    // ratio. For 1280x720 at size 5, halfH is 5 and halfW is 5 * 1280 / 720, about 8.89.
    const float halfH = c.size, halfW = c.size * c.width / c.height;
    const Vec3 cam = c.cameraPosition;
    // The z of a screen point is its distance in front of the camera, so 10 from a camera at z -10
    // lands on world z 0, and the centre point with z 0 lands on the camera itself.
    const struct {
        Vec3 screen;
        Vec3 world;
    } points[] = {
        {{0, 0, 10}, {cam.x - halfW, cam.y - halfH, cam.z + 10}},
        {{c.width, 0, 10}, {cam.x + halfW, cam.y - halfH, cam.z + 10}},
        {{0, c.height, 10}, {cam.x - halfW, cam.y + halfH, cam.z + 10}},
        {{c.width, c.height, 10}, {cam.x + halfW, cam.y + halfH, cam.z + 10}},
        {{c.width / 2, c.height / 2, 0}, {cam.x, cam.y, cam.z}},
    };
    for (const auto& p : points) {
        const Vec3 w = camera->ScreenToWorld(p.screen);
        EXPECT_TRUE(NearlyEqual(w, p.world, 1e-4f)) << "screen " << p.screen.x << "," << p.screen.y << " gave " << w.x << ","
                                                    << w.y << "," << w.z;
        // Starts from the computed point, not the expected one, so this is a true round trip. The
        // tolerance here is in pixels, while the one above is in world units.
        const Vec3 back = camera->WorldToScreen(w);
        EXPECT_TRUE(NearlyEqual(back, p.screen, 1e-3f)) << "round trip of " << p.screen.x << "," << p.screen.y << " gave "
                                                        << back.x << "," << back.y;
    }
    const Bounds view = camera->ViewBounds();
    EXPECT_NEAR(view.min.x, cam.x - halfW, 1e-4f);
    EXPECT_NEAR(view.max.y, cam.y + halfH, 1e-4f);
    // The full height of 2 * size units fills the screen: 720 px over 10 units is 72 px per unit.
    EXPECT_NEAR(camera->PixelsPerUnit(), c.height / (2 * c.size), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Screens, CameraRoundTrip,
                         ::testing::Values(ScreenCase{1280, 720, {0, 0, -10}, 5}, ScreenCase{720, 1280, {0, 0, -10}, 5},
                                           ScreenCase{1920, 1080, {3.5f, -2, -10}, 5}, ScreenCase{800, 600, {-12, 7, -10}, 3.2f},
                                           ScreenCase{333, 777, {0.25f, 0.5f, -10}, 8}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so the float sizes are cut to int to avoid a decimal point.
                             // The index keeps names unique, as in 1280x720_0.
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height)) + "_" + std::to_string(info.index);
                         });

TEST_F(RenderTest, CameraTakesTheRenderersScreenSizeUnlessFixed) {
    UseCanvas(200, 100);
    EXPECT_EQ(camera->ScreenSize(), (Vec2{200, 100}));
    // A wider screen shows more world sideways; the vertical extent stays the scene's.
    EXPECT_NEAR(camera->ViewBounds().max.x, 10.0f, 1e-4f);
    EXPECT_NEAR(camera->ViewBounds().max.y, 5.0f, 1e-4f);
    // A size set by hand takes precedence over the 200x100 canvas that is still there.
    camera->SetScreenSize({50, 100});
    EXPECT_EQ(camera->ScreenSize(), (Vec2{50, 100}));
}

TEST_F(RenderTest, CameraViewAgreesWithCamera) {
    camera->SetScreenSize({640, 480});
    camera->GetNode().SetLocalPosition({1, 2, -10});
    const CameraView view(*camera, {640, 480});
    // At 48 px per unit the point (-3, 4.5) is 4 units left of the camera and 2.5 above it: x is
    // 320 - 192 = 128 and y is 240 + 120 = 360, which is row 120 from the top.
    for (Vec3 p : {Vec3{1, 2, 0}, Vec3{-3, 4.5f, 0}, Vec3{6, -1, 2}}) {
        const Vec3 s = camera->WorldToScreen(p);
        const Vec2 px = view.ToPixel(p);
        EXPECT_NEAR(px.x, s.x, 1e-3f);
        EXPECT_NEAR(px.y, 480 - s.y, 1e-3f);  // SDL counts rows from the top
    }
}

TEST_F(RenderTest, MainCameraPrefersTheTaggedEnabledOne) {
    Node* other = world->CreateNode("Other");
    auto* second = other->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(*world), camera);
    // Untagged cameras still serve when the tagged one is off.
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::Main(*world), second);
    // Switching the camera back on puts it behind the second one in order of enabling, so once its
    // tag is gone the second wins although it was made later.
    camera->SetEnabled(true);
    camera->GetNode().SetTag("Untagged");
    EXPECT_EQ(Camera::Main(*world), second) << "no tagged camera: the one enabled longest ago";
    other->SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(*world), second);
    // One camera is shut out through its node and the other through its component; either is
    // enough, and with no candidate left the result is null.
    other->SetActive(false);
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::Main(*world), nullptr);
}

}  // namespace
}  // namespace rt::test
