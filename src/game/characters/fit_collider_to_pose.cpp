#include "game/characters/fit_collider_to_pose.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/interaction/interactable.hpp"
#include "runtime/anim/animator.hpp"
#include "runtime/physics/box_collider.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"

namespace game {

namespace {
// A pose clip moves for a moment after it starts; the box follows it for this many frames.
constexpr int kSettleFrames = 30;
}  // namespace

void FitColliderToPose::LateUpdate() {
    auto* animator = GetNode().GetComponent<rt::Animator>();
    const void* clip = animator ? static_cast<const void*>(animator->CurrentClip()) : nullptr;
    if (clip != fittedClip_) {
        fittedClip_ = clip;
        settleFrames_ = kSettleFrames;
    }
    if (settleFrames_ <= 0) return;
    --settleFrames_;
    Fit();
}

void FitColliderToPose::Fit() {
    rt::Node& root = GetNode();
    auto* box = root.GetComponent<rt::BoxCollider>();
    if (!box) return;
    const rt::Mat4 toLocal = root.LocalToWorld().InverseAffine();
    rt::Bounds local;
    // Every drawn part of the character, but not the things its hands hold (they have their own box).
    std::vector<const rt::Node*> stack{&root};
    while (!stack.empty()) {
        const rt::Node* n = stack.back();
        stack.pop_back();
        if (n != &root && n->GetComponent<Interactable>()) continue;
        for (size_t i = 0; i < n->ComponentCount(); ++i) {
            auto* s = dynamic_cast<rt::SpriteRenderer*>(n->ComponentAt(i));
            if (!s || !s->Enabled() || !n->ActiveInHierarchy() || !s->picture) continue;
            rt::Vec3 corners[4];
            s->WorldCorners(corners);
            for (const rt::Vec3& c : corners) local.Encapsulate(toLocal.TransformPoint(c));
        }
        for (size_t i = 0; i < n->ChildCount(); ++i) stack.push_back(n->Child(i));
    }
    if (local.empty) return;
    const rt::Vec3 size = local.Size();
    const rt::Vec3 mid = local.Center();
    const rt::Vec2 want{std::max(size.x, minimumSize.x), std::max(size.y, minimumSize.y)};
    const rt::Vec2 offset{mid.x, mid.y};
    auto same = [](rt::Vec2 a, rt::Vec2 b) {
        return rt::NearlyEqual(a.x, b.x, 1e-3f) && rt::NearlyEqual(a.y, b.y, 1e-3f);
    };
    if (same(box->Size(), want) && same(box->Offset(), offset)) return;
    box->SetSize(want);
    box->SetOffset(offset);
}

void FitColliderToPose::Describe(rt::KindBuilder<FitColliderToPose>& k) {
    k.Field("minimumSize", &FitColliderToPose::minimumSize);
}

}  // namespace game
