// What InstallRuntime wires between services.
#include <gtest/gtest.h>

#include "runtime/app/app_options.hpp"
#include "runtime/app/install_runtime.hpp"
#include "runtime/device/device.hpp"
#include "runtime/physics/box_collider.hpp"
#include "runtime/physics/physics_world.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/world.hpp"

namespace rt {
namespace {

// A sprite and a 2 by 2 collider on one node. Cards are never moved, so any two lie on top of each
// other and both cover the origin.
Node* Card(World& w, const char* name, const char* layer, int order) {
    Node* n = w.CreateNode(name);
    auto* sprite = n->AddComponent<SpriteRenderer>();
    sprite->sortingLayerName = layer;
    sprite->sortingOrder = order;
    n->AddComponent<BoxCollider>()->SetSize({2, 2});
    return n;
}

// A press on two overlapping colliders goes to the one whose picture is drawn in front, whatever the
// order they were made in.
TEST(InstallRuntime, PressGoesToTheColliderDrawnInFront) {
    struct Case {
        const char* firstLayer;
        int firstOrder;
        const char* secondLayer;
        int secondOrder;
        bool firstInFront;
    };
    // The layer decides first: Drag_Layer at order 0 beats Default at 50. Within one layer the
    // higher order wins, 3 over 2. The last row puts the second card in front, so always picking
    // the first made would fail.
    for (Case c : {Case{"Drag_Layer", 0, "Default", 50, true}, Case{"Default", 3, "Default", 2, true},
                   Case{"Default", 1, "Character_Layer", 0, false}}) {
        // A new world for each row, so cards from the row before cannot take the press.
        World w;
        AppOptions options;
        options.headless = true;
        options.prefsFile = ::testing::TempDir() + "install_runtime_prefs.txt";
        ASSERT_EQ(InstallRuntime(w, RuntimeContext{options}), "");
        Node* first = Card(w, "First", c.firstLayer, c.firstOrder);
        Node* second = Card(w, "Second", c.secondLayer, c.secondOrder);
        PhysicsWorld& physics = PhysicsWorld::Of(w);
        // The origin lies inside both colliders, so only the drawing order can settle who gets the
        // press.
        physics.FeedPointer(PointerPhase::Began, {0, 0});
        // Must be fatal: the next line follows this pointer.
        ASSERT_NE(physics.PressedCollider(), nullptr);
        Node* pressed = &physics.PressedCollider()->GetNode();
        EXPECT_EQ(pressed, c.firstInFront ? first : second) << c.firstLayer << c.firstOrder << " vs " << c.secondLayer;
        physics.FeedPointer(PointerPhase::Ended, {0, 0});
    }
}

// --safe-area insets (left, top, right, bottom) become the device's safe rectangle, origin bottom-left.
TEST(InstallRuntime, SafeAreaInsetsBecomeTheDevicesSafeRectangle) {
    const char* argv[] = {"play", "--headless", "--size", "2400x1080", "--safe-area", "120,0,80,30"};
    // The count covers the program name and must be kept in step with the array above.
    ParsedOptions parsed = ParseOptions(6, argv);
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    parsed.options.prefsFile = ::testing::TempDir() + "install_runtime_prefs.txt";
    World w;
    ASSERT_EQ(InstallRuntime(w, RuntimeContext{parsed.options}), "");
    // Left 120 and bottom 30 give the corner. The width loses 120 + 80 = 200 and becomes 2200; the
    // height loses 0 + 30 and becomes 1050.
    EXPECT_EQ(Device::Of(w).SafeArea(), (Rect{120, 30, 2400 - 200, 1080 - 30}));
}

}  // namespace
}  // namespace rt
