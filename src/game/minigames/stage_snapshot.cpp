#include "game/minigames/stage_snapshot.hpp"

#include <set>

#include "game/minigames/for_collision.hpp"
#include "game/minigames/for_drag.hpp"
#include "game/minigames/partiswitch.hpp"
#include "runtime/render/particle_emitter.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/scene/registry.hpp"
#include "runtime/tween/tween.hpp"
#include "runtime/ui/ui_button.hpp"
#include "runtime/ui/ui_rect.hpp"

namespace game {

void StageSnapshot::Take(const std::vector<rt::Node*>& roots) {
    entries_.clear();
    std::set<uint64_t> seen;
    for (rt::Node* r : roots)
        if (r) Record(*r, seen);
}

void StageSnapshot::Record(rt::Node& node, std::set<uint64_t>& seen) {
    if (seen.insert(rt::PackId(node.Id())).second) {
        Entry e;
        e.node = &node;
        e.parent = node.Parent();
        e.sibling = node.SiblingIndex();
        e.active = node.ActiveSelf();
        e.position = node.LocalPosition();
        e.rotation = node.LocalRotation();
        e.scale = node.LocalScale();
        for (size_t i = 0; i < node.ComponentCount(); ++i) {
            rt::Component* c = node.ComponentAt(i);
            ComponentState s;
            s.component = c;
            s.enabled = c->Enabled();
            if (auto* sprite = dynamic_cast<rt::SpriteRenderer*>(c)) {
                s.color = sprite->color;
                s.layer = sprite->sortingLayerName;
                s.order = sprite->sortingOrder;
            } else if (auto* tool = dynamic_cast<ForDrag*>(c)) {
                s.flagA = tool->placed;
                s.vecA = tool->pos;
                s.vecB = tool->offset;
            } else if (auto* spot = dynamic_cast<forCollision*>(c)) {
                s.flagA = spot->on;
                s.flagB = spot->off;
            } else if (auto* button = dynamic_cast<rt::UiButton*>(c)) {
                s.flagA = button->interactable;
            } else if (auto* rect = dynamic_cast<rt::UiRect*>(c)) {
                s.vecA = {rect->anchoredPosition.x, rect->anchoredPosition.y, 0};
            } else if (auto* sw = dynamic_cast<partiswitch*>(c)) {
                s.flagA = sw->t;
            }
            e.components.push_back(std::move(s));
        }
        entries_.push_back(std::move(e));
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) Record(*node.Child(i), seen);
}

void StageSnapshot::Apply(const ComponentState& s) {
    rt::Component* c = s.component.Get();
    if (!c) return;
    if (auto* sprite = dynamic_cast<rt::SpriteRenderer*>(c)) {
        sprite->color = s.color;
        sprite->sortingLayerName = s.layer;
        sprite->sortingOrder = s.order;
    } else if (auto* tool = dynamic_cast<ForDrag*>(c)) {
        tool->placed = s.flagA;
        tool->pos = s.vecA;
        tool->offset = s.vecB;
        tool->ForgetPress();
    } else if (auto* spot = dynamic_cast<forCollision*>(c)) {
        spot->on = s.flagA;
        spot->off = s.flagB;
    } else if (auto* button = dynamic_cast<rt::UiButton*>(c)) {
        button->interactable = s.flagA;
    } else if (auto* rect = dynamic_cast<rt::UiRect*>(c)) {
        rect->anchoredPosition = {s.vecA.x, s.vecA.y};
    } else if (auto* sw = dynamic_cast<partiswitch*>(c)) {
        sw->t = s.flagA;
    } else if (auto* ps = dynamic_cast<rt::ParticleEmitter*>(c)) {
        ps->Stop();
        ps->Clear();
    }
    c->SetEnabled(s.enabled);
}

void StageSnapshot::Restore() const {
    for (const Entry& e : entries_)
        if (rt::Node* n = e.node.Get()) rt::Tween::KillAll(*n);
    // Parents first, in recording order (a parent is always recorded before its children), so the
    // local values below are applied in the right spaces.
    for (const Entry& e : entries_) {
        rt::Node* n = e.node.Get();
        if (!n) continue;
        rt::Node* parent = e.parent.Get();
        if (n->Parent() != parent && !(parent && parent->IsDescendantOf(n))) n->SetParent(parent, false);
        if (n->SiblingIndex() != e.sibling) n->SetSiblingIndex(e.sibling);
    }
    for (const Entry& e : entries_) {
        rt::Node* n = e.node.Get();
        if (!n) continue;
        n->SetLocalPosition(e.position);
        n->SetLocalRotation(e.rotation);
        n->SetLocalScale(e.scale);
        for (const ComponentState& s : e.components) Apply(s);
        n->SetActive(e.active);
    }
}

}  // namespace game
