// The primary pointer reaches colliders as press / drag / release through the main camera.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/input/input_service.hpp"
#include "runtime/physics/box_collider.hpp"
#include "runtime/physics/physics_world.hpp"
#include "runtime/render/camera.hpp"
#include "runtime/scene/world.hpp"

namespace rt {
namespace {

// The probe writes down each pointer callback it receives, and the fixture puts it on a box in
// front of a tagged main camera. Step injects one pointer action and runs one frame, so each entry
// can be matched to the frame that caused it.
class PointerProbe : public Component {
    RT_COMPONENT(PointerProbe)
public:
    std::vector<std::string> heard;
    void OnPointerDown() override { heard.push_back("down"); }
    void OnPointerDrag() override { heard.push_back("drag"); }
    void OnPointerUp() override { heard.push_back("up"); }
};

class ColliderFeedTest : public ::testing::Test {
protected:
    // The input reference is bound to a service of world, so world must stay declared before it:
    // members are initialised in declaration order.
    ColliderFeedTest() : input(world.AddService<InputService>(world, Vec2{1280, 720})) {
        PhysicsWorld::Of(world);
        Node* cam = world.CreateNode("Main Camera");
        cam->SetTag("MainCamera");
        cam->SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->SetScreenSize({1280, 720});  // size 5: 72 pixels a unit
        Node* box = world.CreateNode("Lever");
        box->SetPosition({2, 0, 0});
        // Centred on x = 2 and 2 wide, the box covers x from 1 to 3, which is pixel 712 to 856
        // across the screen.
        box->AddComponent<BoxCollider>()->SetSize({2, 2});
        probe = box->AddComponent<PointerProbe>();
    }
    void Step(InputService::PointerAction a, Vec2 p) {
        input.InjectPointer(a, p);
        world.Frame(1.0 / 60);
    }
    World world;
    InputService& input;
    PointerProbe* probe = nullptr;
};

TEST_F(ColliderFeedTest, APressOnAColliderIsFollowedByDragsAndTheReleaseWhereverThePointerGoes) {
    using A = InputService::PointerAction;
    Step(A::Down, {640 + 144, 360});  // world (2, 0): the lever
    Step(A::Move, {100, 100});        // far off it
    // No action is injected here, yet a held pointer still gives a drag: this frame accounts for
    // the second "drag" below.
    world.Frame(1.0 / 60);            // held still
    Step(A::Up, {100, 100});
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"down", "drag", "drag", "up"}));
}

TEST_F(ColliderFeedTest, APressBesideTheColliderOrACancelGivesWhatThePhonesGive) {
    using A = InputService::PointerAction;
    Step(A::Down, {640, 360});  // world (0, 0): left of the lever
    // Releasing over the lever gives nothing, because the press decides which collider follows the
    // pointer.
    Step(A::Up, {640 + 144, 360});
    EXPECT_TRUE(probe->heard.empty());
    Step(A::Down, {640 + 144, 360});
    Step(A::Cancel, {640 + 144, 360});
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"down", "up"})) << "a cancel ends the press";
}

}  // namespace
}  // namespace rt
