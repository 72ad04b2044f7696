#include "runtime/anim/two_bone_rig.hpp"

#include <algorithm>
#include <cmath>

#include "runtime/core/log.hpp"

namespace rt {
namespace {

constexpr float kTiny = 1e-5f;

float AngleOf(Vec2 v) { return std::atan2(v.y, v.x); }

// Difference of two angles in radians, wrapped into (-pi, pi].
float Wrap(float a) {
    a = std::remainder(a, 2 * kPi);
    return a <= -kPi ? a + 2 * kPi : a;
}

// Turns `bone` about the world z axis so the direction from it to `child` points at `angle` (radians).
// Under a mirrored parent a world turn shows up reversed, so the result is checked and, when it went the
// wrong way, the opposite turn is used.
void TurnChildToward(Node& bone, const Node& child, float angle) {
    const Vec2 pivot = bone.Position().xy();
    const float delta = Wrap(angle - AngleOf(child.Position().xy() - pivot));
    if (std::fabs(delta) < kTiny) return;
    const Quat before = bone.Rotation();
    bone.SetRotation(Quat::AngleAxis(delta * kRadToDeg, {0, 0, 1}) * before);
    if (std::fabs(Wrap(angle - AngleOf(child.Position().xy() - pivot))) > std::fabs(delta) * 0.5f)
        bone.SetRotation(Quat::AngleAxis(-delta * kRadToDeg, {0, 0, 1}) * before);
}

}  // namespace

TwoBoneRig::TwoBoneRig(const TwoBoneRig& other)
    : Component(other), rootBone(other.rootBone), midBone(other.midBone), endBone(other.endBone),
      target(other.target), bendDirection(other.bendDirection) {}

void TwoBoneRig::Describe(KindBuilder<TwoBoneRig>& k) {
    k.Field("rootBone", &TwoBoneRig::rootBone)
        .Field("midBone", &TwoBoneRig::midBone)
        .Field("endBone", &TwoBoneRig::endBone)
        .Field("target", &TwoBoneRig::target)
        .Field("bendDirection", &TwoBoneRig::bendDirection);
}

bool TwoBoneRig::Solve() {
    Node* root = rootBone.Get();
    Node* mid = midBone.Get();
    Node* end = endBone.Get();
    Node* goal = target.Get();
    const char* problem = nullptr;
    if (!root || !mid || !end || !goal) problem = "needs rootBone, midBone, endBone and target";
    else if (!mid->IsDescendantOf(root) || !end->IsDescendantOf(mid))
        problem = "needs midBone below rootBone and endBone below midBone";
    if (problem) {
        if (!warned_) Log::Warning(Component::Describe() + ": " + problem);
        warned_ = true;
        return false;
    }

    const Vec2 a = root->Position().xy();
    const Vec2 b = mid->Position().xy();
    const Vec2 c = end->Position().xy();
    const Vec2 toGoal = goal->Position().xy() - a;
    const float upper = (b - a).Length();
    const float lower = (c - b).Length();
    const float reach = toGoal.Length();
    if (upper < kTiny || lower < kTiny) return false;
    if (reach < kTiny) return true;  // the target sits on the root: every pose is as good

    // Law of cosines for the angle at the root between the target line and the upper bone, with the
    // distance held to what the limb can span (straight when too far, folded when too near).
    const float d = std::clamp(reach, std::fabs(upper - lower), upper + lower);
    const float cosRoot = std::clamp((upper * upper + d * d - lower * lower) / (2 * upper * d), -1.0f, 1.0f);
    const float side = bendDirection < 0 ? -1.0f : 1.0f;
    TurnChildToward(*root, *mid, AngleOf(toGoal) + side * std::acos(cosRoot));
    TurnChildToward(*mid, *end, AngleOf(goal->Position().xy() - mid->Position().xy()));
    return true;
}

}  // namespace rt
