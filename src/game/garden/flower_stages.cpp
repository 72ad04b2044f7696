#include "game/garden/flower_stages.hpp"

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
      growSound(other.growSound) {}

int FlowerStages::StepFor(float growth) const {
    int step = -1;
    for (size_t i = 0; i < stepStarts.size() && i <= looks.size(); ++i)
        if (growth >= stepStarts[i]) step = static_cast<int>(i);
    return step;
}

void FlowerStages::Start() {
    if (rt::Node* n = popNode.Get()) popRest_ = n->LocalScale();
    Show(StepFor(GetNode().LocalScale().x));
}

void FlowerStages::Update() {
    const int step = StepFor(GetNode().LocalScale().x);
    if (step == shown_) return;
    const bool grew = step > shown_;
    Show(step);
    if (!grew || step < 0) return;
    if (rt::Node* n = popNode.Get()) {
        pop_.Kill();
        n->SetLocalScale(popRest_ * popScale);
        pop_ = rt::Tween::Scale(*n, popRest_, kPopTime).SetEase(rt::Ease::OutBack);
    }
    if (rt::ParticleEmitter* ps = sparkle.Get()) ps->Play();
    PlayEffectOnSoundManager(growSound, *this);
}

void FlowerStages::Show(int step) {
    shown_ = step;
    for (size_t i = 0; i < looks.size(); ++i)
        if (rt::Node* look = looks[i].Get(); look && look->ActiveSelf() != (static_cast<int>(i) == step))
            look->SetActive(static_cast<int>(i) == step);
    if (rt::SpriteRenderer* b = bloom.Get()) b->SetEnabled(step == static_cast<int>(looks.size()));
}

void FlowerStages::Describe(rt::KindBuilder<FlowerStages>& k) {
    k.Field("looks", &FlowerStages::looks)
        .Field("stepStarts", &FlowerStages::stepStarts)
        .Field("bloom", &FlowerStages::bloom)
        .Field("popNode", &FlowerStages::popNode)
        .Field("popScale", &FlowerStages::popScale)
        .Field("sparkle", &FlowerStages::sparkle)
        .Field("growSound", &FlowerStages::growSound);
}

}  // namespace game
