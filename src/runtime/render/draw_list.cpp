/*
 * Keeps lists of pointers it does not own, and drives the particle emitters from a world hook. A
 * drawable stores its own slot, so removing it needs no search, while cameras and emitters are
 * searched for and keep their order.
 */
#include "runtime/render/draw_list.hpp"

#include <algorithm>

#include "runtime/render/camera.hpp"
#include "runtime/render/drawable.hpp"
#include "runtime/render/particle_emitter.hpp"

namespace rt {

DrawList::DrawList(World& world) : world_(world) {
    hook_ = world_.AddHook(Stage::Animation, [this] { AdvanceParticles(world_.GetTime().deltaTime); });
}

DrawList::~DrawList() {
    // The hook's lambda captures this, so it must not outlive the list.
    world_.RemoveHook(hook_);
    for (Drawable* d : drawables_) d->drawListIndex_ = -1;
}

DrawList& DrawList::Of(World& world) {
    if (DrawList* d = world.FindService<DrawList>()) return *d;
    return world.AddService<DrawList>(world);
}

void DrawList::Add(Drawable* d) {
    if (d->drawListIndex_ >= 0) return;
    d->drawListIndex_ = static_cast<int32_t>(drawables_.size());
    drawables_.push_back(d);
}

void DrawList::Remove(Drawable* d) {
    int32_t i = d->drawListIndex_;
    // Does nothing unless the slot really holds this drawable, so a repeated Remove is harmless.
    if (i < 0 || static_cast<size_t>(i) >= drawables_.size() || drawables_[static_cast<size_t>(i)] != d) return;
    Drawable* last = drawables_.back();
    // The last entry fills the gap: removing B from [A, B, C] leaves [A, C], with C now at slot 1.
    drawables_[static_cast<size_t>(i)] = last;
    last->drawListIndex_ = i;
    drawables_.pop_back();
    // Must follow the slot update above, which writes to this same drawable when it is the last
    // one.
    d->drawListIndex_ = -1;
}

void DrawList::AddCamera(Camera* c) {
    if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
}

void DrawList::RemoveCamera(Camera* c) { std::erase(cameras_, c); }

void DrawList::AddEmitter(ParticleEmitter* e) {
    if (std::find(emitters_.begin(), emitters_.end(), e) == emitters_.end()) emitters_.push_back(e);
}

void DrawList::RemoveEmitter(ParticleEmitter* e) { std::erase(emitters_, e); }

void DrawList::SortForDrawing(std::vector<Drawable*>& items) {
    std::stable_sort(items.begin(), items.end(), [](const Drawable* a, const Drawable* b) { return DrawsBefore(*a, *b); });
}

void DrawList::AdvanceParticles(float dt) {
    // Index loop: an emitter never enlists or leaves while advancing, but stay safe if one does.
    for (size_t i = 0; i < emitters_.size(); ++i) emitters_[i]->Advance(dt);
}

}  // namespace rt
