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

// Turns `bone` about its z axis so that the line from it to `child` passes through `aim` (world).
// The turn is worked out in the parent's space, where turning the bone turns its children by exactly
// that angle; a mirrored or scaled parent then needs no special case, because lines stay lines.
void TurnChildToward(Node& bone, const Node& child, Vec3 aim) {
    const Node* parent = bone.Parent();
    auto toParent = [&](Vec3 world) { return parent ? parent->InverseTransformPoint(world) : world; };
    const Vec2 pivot = bone.LocalPosition().xy();
    const Vec2 now = toParent(child.Position()).xy() - pivot;
    const Vec2 want = toParent(aim).xy() - pivot;
    if (now.Length() < kTiny || want.Length() < kTiny) return;
    const float delta = Wrap(AngleOf(want) - AngleOf(now));
    if (std::fabs(delta) < kTiny) return;
    bone.SetLocalRotation(Quat::AngleAxis(delta * kRadToDeg, {0, 0, 1}) * bone.LocalRotation());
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
    const float elbowAngle = AngleOf(toGoal) + side * std::acos(cosRoot);
    TurnChildToward(*root, *mid, root->Position() + Vec3{std::cos(elbowAngle), std::sin(elbowAngle), 0} * upper);
    TurnChildToward(*mid, *end, goal->Position());
    return true;
}

}  // namespace rt
