// The two-bone rig against poses worked out by hand with the law of cosines.
#include <gtest/gtest.h>

#include "anim_fixture.hpp"
#include "runtime/anim/two_bone_rig.hpp"
#include "runtime/core/log.hpp"

namespace rt::testing {
namespace {

struct RigCase {
    const char* name;
    float upper, lower;
    Vec3 target;
    float bend;
    bool mirroredParent;  // the arm hangs under a body flipped with scale x = -1
    Vec3 mid, end;        // expected world positions
};

class RigTest : public AnimTest, public ::testing::WithParamInterface<RigCase> {
protected:
    // Shoulder at the origin, elbow and hand along the bones, with turns that the solve has to undo.
    TwoBoneRig* MakeArm(const RigCase& c) {
        Node* body = world.CreateNode("Body");
        if (c.mirroredParent) body->SetLocalScale({-1, 1, 1});
        Node* shoulder = world.CreateNode("Shoulder", body);
        shoulder->SetLocalEuler({0, 0, 30});
        Node* elbow = world.CreateNode("Elbow", shoulder);
        elbow->SetLocalPosition({c.upper, 0, 0});
        elbow->SetLocalEuler({0, 0, -50});
        hand = world.CreateNode("Hand", elbow);
        hand->SetLocalPosition({c.lower, 0, 0});
        this->elbow = elbow;
        Node* goal = world.CreateNode("Goal");
        goal->SetPosition(c.target);
        auto* rig = body->AddComponent<TwoBoneRig>();
        rig->rootBone = shoulder;
        rig->midBone = elbow;
        rig->endBone = hand;
        rig->target = goal;
        rig->bendDirection = c.bend;
        return rig;
    }
    Node* elbow = nullptr;
    Node* hand = nullptr;
};

TEST_P(RigTest, SolvesToTheHandWorkedPose) {
    const RigCase& c = GetParam();
    TwoBoneRig* rig = MakeArm(c);
    ASSERT_TRUE(rig->Solve());
    EXPECT_TRUE(NearlyEqual(elbow->Position(), c.mid, 1e-3f))
        << elbow->Position().x << ", " << elbow->Position().y;
    EXPECT_TRUE(NearlyEqual(hand->Position(), c.end, 1e-3f)) << hand->Position().x << ", " << hand->Position().y;
    EXPECT_TRUE(NearlyEqual(elbow->LocalPosition(), Vec3{c.upper, 0, 0})) << "bones keep their lengths";
}

INSTANTIATE_TEST_SUITE_P(
    Poses, RigTest,
    ::testing::Values(
        // Unit bones, target at (1, 1): 45 degrees at the shoulder either side of the target line.
        RigCase{"RightAngleBendingLeft", 1, 1, {1, 1, 0}, 1, false, {0, 1, 0}, {1, 1, 0}},
        RigCase{"RightAngleBendingRight", 1, 1, {1, 1, 0}, -1, false, {1, 0, 0}, {1, 1, 0}},
        // 3-4-5 triangle: cos = (9 + 25 - 16) / 30 = 0.6 at the shoulder, elbow at 3 * (0.6, 0.8).
        RigCase{"ThreeFourFive", 3, 4, {5, 0, 0}, 1, false, {1.8f, 2.4f, 0}, {5, 0, 0}},
        RigCase{"ThreeFourFiveMirrored", 3, 4, {5, 0, 0}, 1, true, {1.8f, 2.4f, 0}, {5, 0, 0}},
        RigCase{"RightAngleMirrored", 1, 1, {1, 1, 0}, -1, true, {1, 0, 0}, {1, 1, 0}},
        // Too far: the arm points straight at it.
        RigCase{"OutOfReachPointsStraight", 1, 1, {0, 5, 0}, 1, false, {0, 1, 0}, {0, 2, 0}},
        // Too near for a long upper arm: folded flat, the hand as close as it gets.
        RigCase{"TooNearFoldsFlat", 2, 1, {0.5f, 0, 0}, 1, false, {2, 0, 0}, {1, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimTest, RigFollowsAMovingTargetEveryFrame) {
    Node* shoulder = world.CreateNode("Shoulder");
    Node* elbow = world.CreateNode("Elbow", shoulder);
    elbow->SetLocalPosition({1, 0, 0});
    Node* hand = world.CreateNode("Hand", elbow);
    hand->SetLocalPosition({1, 0, 0});
    Node* goal = world.CreateNode("Goal");
    auto* rig = shoulder->AddComponent<TwoBoneRig>();
    rig->rootBone = shoulder;
    rig->midBone = elbow;
    rig->endBone = hand;
    rig->target = goal;
    for (Vec3 p : {Vec3{1, 1, 0}, Vec3{-1.2f, 0.4f, 0}, Vec3{0.3f, -1.5f, 0}}) {
        goal->SetPosition(p);
        Frame(1.0 / 60);
        EXPECT_TRUE(NearlyEqual(hand->Position(), p, 1e-3f)) << p.x << ", " << p.y;
    }
}

TEST_F(AnimTest, RigWithMissingOrMisplacedBonesWarnsOnceAndLeavesThemAlone) {
    LogCapture log;
    Node* shoulder = world.CreateNode("Arm");
    Node* loose = world.CreateNode("Loose");
    Node* hand = world.CreateNode("Hand", shoulder);
    hand->SetLocalPosition({1, 0, 0});
    auto* rig = shoulder->AddComponent<TwoBoneRig>();
    rig->rootBone = shoulder;
    rig->midBone = loose;  // not below the root
    rig->endBone = hand;
    rig->target = loose;
    Frames(3, 1.0 / 60);
    EXPECT_FALSE(rig->Solve());
    rig->target = nullptr;
    EXPECT_FALSE(rig->Solve());
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"TwoBoneRig on 'Arm': needs midBone below rootBone and endBone below midBone"}));
    EXPECT_EQ(shoulder->LocalRotation(), Quat::Identity());
}

}  // namespace
}  // namespace rt::testing
