#include "game/garden/flower_stages.hpp"

#include <cmath>

#include "game/interaction/interactable.hpp"
#include "runtime/render/particle_emitter.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"

namespace game {

namespace {
constexpr float kPopTime = 0.35f;
}

FlowerStages::FlowerStages(const FlowerStages& other)
    : rt::Behaviour(other),
      looks(other.looks),
      stepStarts(other.stepStarts),
      bloom(other.bloom),
      popNode(other.popNode),
      popScale(other.popScale),
      sparkle(other.sparkle),
      growSound(other.growSound),
      sizeStep(other.sizeStep) {}

int FlowerStages::StepFor(float growth) const {
    int step = -1;
    for (size_t i = 0; i < stepStarts.size() && i < looks.size(); ++i)
        if (growth >= stepStarts[i]) step = static_cast<int>(i);
    return step;
}

float FlowerStages::DrawnGrowth(float growth) const {
    if (sizeStep <= 0) return growth;
    return std::max(sizeStep, std::ceil(growth / sizeStep - 1e-4f) * sizeStep);
}

void FlowerStages::Start() {
    if (rt::Node* n = popNode.Get()) popRest_ = n->LocalScale();
    lookScales_.clear();
    for (const auto& h : looks) lookScales_.push_back(h.Get() ? h->LocalScale() : rt::Vec3{1, 1, 1});
    if (rt::SpriteRenderer* b = bloom.Get()) b->SetEnabled(false);
    const float growth = GetNode().LocalScale().x;
    Show(StepFor(growth));
    KeepDrawnSize(growth);
}

void FlowerStages::ShowAtOnce() {
    if (shown_ == -2) return;  // not started: Start shows the growth it finds
    pop_.Kill();
    if (rt::Node* n = popNode.Get()) n->SetLocalScale(popRest_);
    const float growth = GetNode().LocalScale().x;
    Show(StepFor(growth));
    KeepDrawnSize(growth);
}

void FlowerStages::Update() {
    const float growth = GetNode().LocalScale().x;
    const int step = StepFor(growth);
    if (step != shown_) {
        const bool grew = step > shown_;
        Show(step);
        if (grew && step >= 0) {
            if (rt::Node* n = popNode.Get()) {
                pop_.Kill();
                n->SetLocalScale(popRest_ * popScale);
                pop_ = rt::Tween::Scale(*n, popRest_, kPopTime).SetEase(rt::Ease::OutBack);
            }
            if (rt::ParticleEmitter* ps = sparkle.Get()) ps->Play();
            PlayEffectOnSoundManager(growSound, *this);
        }
    }
    KeepDrawnSize(growth);
}

void FlowerStages::Show(int step) {
    shown_ = step;
    for (size_t i = 0; i < looks.size(); ++i)
        if (rt::Node* look = looks[i].Get(); look && look->ActiveSelf() != (static_cast<int>(i) == step))
            look->SetActive(static_cast<int>(i) == step);
}

void FlowerStages::KeepDrawnSize(float growth) {
    if (shown_ < 0 || static_cast<size_t>(shown_) >= looks.size() || growth <= 0) return;
    rt::Node* look = looks[static_cast<size_t>(shown_)].Get();
    if (!look) return;
    // The last look wears the picture the seed bag chose.
    if (static_cast<size_t>(shown_) + 1 == looks.size())
        if (const rt::SpriteRenderer* b = bloom.Get())
            if (auto* sprite = look->GetComponent<rt::SpriteRenderer>();
                sprite && sprite->picture != b->picture)
                sprite->picture = b->picture;
    // Under a flower scaled by its growth, this scale draws the look at its drawn growth.
    const float k = DrawnGrowth(growth) / growth;
    const rt::Vec3 rest = lookScales_[static_cast<size_t>(shown_)];
    const rt::Vec3 drawn{rest.x * k, rest.y * k, rest.z};
    if (!rt::NearlyEqual(look->LocalScale(), drawn, 1e-6f)) look->SetLocalScale(drawn);
}

void FlowerStages::Describe(rt::KindBuilder<FlowerStages>& k) {
    k.Field("looks", &FlowerStages::looks)
        .Field("stepStarts", &FlowerStages::stepStarts)
        .Field("bloom", &FlowerStages::bloom)
        .Field("popNode", &FlowerStages::popNode)
        .Field("popScale", &FlowerStages::popScale)
        .Field("sparkle", &FlowerStages::sparkle)
        .Field("growSound", &FlowerStages::growSound)
        .Field("sizeStep", &FlowerStages::sizeStep);
}

}  // namespace game
