// Canvas scaling, anchored rectangles, hit tests through scale and rotation, the safe area and the
// anchored-position tween.
#include <gtest/gtest.h>

#include "runtime/device/device.hpp"
#include "runtime/tween/tween_service.hpp"
#include "runtime/ui/safe_area_fitter.hpp"
#include "runtime/ui/ui_tween.hpp"
#include "ui_test_fixture.hpp"

namespace rt {
namespace {

// The tests place rectangles under a 1280x720 canvas, run a layout pass and compare the resulting
// screen rectangles, canvas scale or hit tests with values worked out by hand. Most call
// ui.Layout() directly after a change; those for the safe area and the tween run whole frames,
// because other services or components must act first. ExpectRect allows 0.001 of float error per
// field and labels a failure with the case's name.
void ExpectRect(const Rect& got, const Rect& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.w, want.w, 1e-3f) << what;
    EXPECT_NEAR(got.h, want.h, 1e-3f) << what;
}

class UiLayoutTest : public UiFixture {};

TEST_F(UiLayoutTest, AnchorsPivotAndOffsetsPlaceTheRectangleInItsParent) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect screen;
    };
    // Size is the anchor span plus sizeDelta; the pivot then lands on the anchor point plus
    // anchoredPosition. For the 20-unit margin the width is 1280 - 40 = 1240, centred, so x is 20.
    // For the top-right corner x is 1280 - 10 - 50 = 1220 and y is 720 - 10 - 60 = 650.
    const Case cases[] = {
        {"pinned at the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {540, 310, 200, 100}},
        {"pinned and moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, -50}, {200, 100}, {640, 260, 200, 100}},
        {"bottom-left corner, pivot at its own corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 60}, {10, 20, 50, 60}},
        {"top-right corner, pivot at its own corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 60}, {1220, 650, 50, 60}},
        {"stretched over the parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1280, 720}},
        {"stretched with a 20-unit margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20, 1240, 680}},
        {"a bar along the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}, {0, 640, 1280, 80}},
    };
    // Nodes of earlier cases stay on the canvas as siblings and must not affect the one being
    // measured.
    for (const Case& c : cases) {
        Node* n = world.CreateNode(c.name, canvasNode);
        auto* r = n->AddComponent<UiRect>();
        r->anchorMin = c.anchorMin;
        r->anchorMax = c.anchorMax;
        r->pivot = c.pivot;
        r->anchoredPosition = c.anchoredPosition;
        r->sizeDelta = c.sizeDelta;
        ui.Layout();
        ExpectRect(r->ScreenRect(), c.screen, c.name);
    }
}

TEST_F(UiLayoutTest, ChildRectanglesAnchorInTheirParentsRectangle) {
    Node* panel = Rectangle("Panel", {-240, 0}, {400, 300});
    Node* child = world.CreateNode("Close", panel);
    auto* r = child->AddComponent<UiRect>();
    // Anchors and pivot at (1, 1) pin the button's top-right corner to the panel's, at (600, 510).
    // Taking off its 40-unit size gives (560, 470).
    r->SetAnchors({1, 1}, {1, 1});
    r->pivot = {1, 1};
    r->sizeDelta = {40, 40};
    ui.Layout();
    // The panel spans x 200..600, y 210..510; the button sits in its top-right corner.
    ExpectRect(r->ScreenRect(), {560, 470, 40, 40}, "corner of the panel");
}

TEST_F(UiLayoutTest, TheCanvasScalesWithTheScreen) {
    struct Case {
        const char* name;
        Vec2 screen;
        float match;
        bool expand;
        float scale;
        Vec2 canvasSize;
    };
    const Case cases[] = {
        {"twice the reference", {2560, 1440}, 1, false, 2, {1280, 720}},
        {"wider, matching height", {1920, 720}, 1, false, 1, {1920, 720}},
        {"wider, matching width", {1920, 720}, 0, false, 1.5f, {1280, 480}},
        {"squarer, halfway",
         {1440, 1280},
         0.5f,
         false,
         std::sqrt(2.0f),
         {1440 / std::sqrt(2.0f), 1280 / std::sqrt(2.0f)}},
        // Expanding keeps the whole reference on the screen: a 4:3 tablet by its width, a phone by its
        // height.
        {"4:3, expanding", {1024, 768}, 1, true, 0.8f, {1280, 960}},
        {"20:9, expanding", {2400, 1080}, 0, true, 1.5f, {1600, 720}},
    };
    Node* button = Rectangle("Button", {100, 0}, {200, 100});
    for (const Case& c : cases) {
        input.SetScreenSize(c.screen);
        canvas->matchWidthOrHeight = c.match;
        canvas->expand = c.expand;
        ui.Layout();
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f) << c.name;
        EXPECT_NEAR(canvas->Size().x, c.canvasSize.x, 1e-2f) << c.name;
        EXPECT_NEAR(canvas->Size().y, c.canvasSize.y, 1e-2f) << c.name;
        // The button keeps its place relative to the centre, in canvas units.
        Rect want{c.screen.x / 2, c.screen.y / 2 - 50 * c.scale, 200 * c.scale, 100 * c.scale};
        ExpectRect(button->GetComponent<UiRect>()->ScreenRect(), want, c.name);
    }
}

TEST_F(UiLayoutTest, HitTestsFollowTheNodesScaleAndRotationAboutThePivot) {
    Node* n = Rectangle("Card", {0, 0}, {200, 100});
    ui.Layout();
    auto* r = n->GetComponent<UiRect>();
    EXPECT_TRUE(r->ContainsScreenPoint(At({99, 49})));
    EXPECT_TRUE(r->ContainsScreenPoint(At({100, 50}))) << "edges count";
    EXPECT_FALSE(r->ContainsScreenPoint(At({101, 0})));
    // Doubling about the centre pivot moves the edges to 200 and 100 from the centre, so (199,
    // 99), outside before, is now a hit.
    n->SetLocalScale({2, 2, 1});
    ui.Layout();
    EXPECT_TRUE(r->ContainsScreenPoint(At({199, 99})));
    // The scale goes back to 1 first, so the checks below see the rotation alone.
    n->SetLocalScale({1, 1, 1});
    n->SetLocalEuler({0, 0, 90});
    ui.Layout();
    EXPECT_TRUE(r->ContainsScreenPoint(At({0, 99}))) << "turned a quarter: now 100 wide and 200 tall";
    EXPECT_FALSE(r->ContainsScreenPoint(At({99, 0})));
    // The turned card reaches 50 units sideways and 100 up and down from (640, 360), hence the
    // corner at (590, 260).
    ExpectRect(r->ScreenRect(), {590, 260, 100, 200}, "turned");
}

TEST_F(UiLayoutTest, SafeAreaFitterAnchorsAPanelToTheSafeAreaInTheSameFrame) {
    Device& device = world.AddService<Device>();
    // The 10x10 size is expected to vanish: the fitter must override the size as well as the
    // anchors for the panel to fill the screen.
    Node* panel = Rectangle("SafePanel", {0, 0}, {10, 10});
    panel->AddComponent<SafeAreaFitter>();
    Frame();
    ExpectRect(panel->GetComponent<UiRect>()->ScreenRect(), {0, 0, 1280, 720}, "no safe area set: the whole screen");
    device.SetSafeArea({64, 0, 1152, 700});
    // A single frame has to be enough, with no separate Layout() call, so the new area must be
    // applied before that frame's layout.
    Frame();
    ExpectRect(panel->GetComponent<UiRect>()->ScreenRect(), {64, 0, 1152, 700}, "after the change");
}

TEST_F(UiLayoutTest, AnchorPosTweenMovesTheRectangleAndItsNode) {
    TweenService::Of(world);
    Node* n = Rectangle("Play", {0, 0}, {100, 100});
    Tween t = UiTween::AnchorPos(*n->GetComponent<UiRect>(), {0, -300}, 0.5f).SetEase(Ease::Linear);
    // Half a second is 30 frames, so 15 frames reach the midpoint. Each frame moves 10 units, so
    // the tolerance of 1 catches a tween that is one frame early or late.
    for (int i = 0; i < 15; ++i) Frame();
    EXPECT_NEAR(n->GetComponent<UiRect>()->anchoredPosition.y, -150, 1.0f);
    // 35 frames in total run past the end, where the value must equal the target exactly and the
    // tween must be inactive.
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(n->GetComponent<UiRect>()->anchoredPosition, (Vec2{0, -300}));
    // Lays out again so that the node's position reflects the final anchoredPosition before it is
    // read.
    ui.Layout();
    EXPECT_NEAR(n->Position().y, 60, 1e-3f) << "screen centre 360 less 300";
}

}  // namespace
}  // namespace rt
