/*
 * Steps its clients once per Animation stage, through a hook that the constructor adds and the
 * destructor removes. Each client stores its own index in the list, so Remove can blank the entry
 * without searching or shifting. Run closes the gaps after stepping, keeping the order and
 * rewriting the stored indices.
 */
#include "runtime/anim/animation_system.hpp"

namespace rt {

AnimationSystem::AnimationSystem(World& world) : world_(world) {
    hook_ = world_.AddHook(Stage::Animation, [this] { Run(world_.GetTime().deltaTime); });
}

AnimationSystem::~AnimationSystem() {
    world_.RemoveHook(hook_);
    for (Client* c : clients_)
        if (c) c->slot_ = -1;
}

AnimationSystem& AnimationSystem::Of(World& world) {
    if (AnimationSystem* s = world.FindService<AnimationSystem>()) return *s;
    return world.AddService<AnimationSystem>(world);
}

void AnimationSystem::Add(Client& c) {
    if (c.slot_ >= 0) return;
    c.slot_ = static_cast<int32_t>(clients_.size());
    clients_.push_back(&c);
}

void AnimationSystem::Remove(Client& c) {
    if (c.slot_ < 0 || static_cast<size_t>(c.slot_) >= clients_.size() || clients_[c.slot_] != &c) return;
    clients_[c.slot_] = nullptr;
    c.slot_ = -1;
    ++freeSlots_;
}

void AnimationSystem::Run(float dt) {
    if (running_) return;
    running_ = true;
    // Clients may enable or disable others while they step; new ones wait for the next frame.
    const size_t n = clients_.size();
    // Indexing stays valid when a client's step calls Add and the vector reallocates, where
    // iterators would not.
    for (size_t i = 0; i < n; ++i)
        if (Client* c = clients_[i]) c->StepAnimation(dt);
    running_ = false;
    if (freeSlots_ == 0) return;
    size_t w = 0;
    for (Client* c : clients_)
        if (c) {
            c->slot_ = static_cast<int32_t>(w);
            clients_[w++] = c;
        }
    clients_.resize(w);
    freeSlots_ = 0;
}

}  // namespace rt
