#include <algorithm>

#include "runtime/physics/physics_tree.hpp"
#include "runtime/scene/node.hpp"

// Trigger pairs: found when a fat box is re-inserted, re-tested each fixed step one side moved, and
// told as enter, stay and exit.

namespace rt {

using namespace physics_detail;

void PhysicsWorld::Deliver(Collider& self, Collider& other, EventKind kind) {
    if (!self.HasNode()) return;
    Node& node = self.GetNode();
    const size_t count = node.ComponentCount();
    for (size_t i = 0; i < count && i < node.ComponentCount(); ++i) {
        Component* comp = node.ComponentAt(i);
        if (!comp->IsActiveAndEnabled()) continue;
        switch (kind) {
            case EventKind::Enter:
                World::Guard(comp, "OnTriggerEnter", [&] { comp->OnTriggerEnter(other); });
                break;
            case EventKind::Stay:
                World::Guard(comp, "OnTriggerStay", [&] { comp->OnTriggerStay(other); });
                break;
            case EventKind::Exit:
                World::Guard(comp, "OnTriggerExit", [&] { comp->OnTriggerExit(other); });
                break;
        }
    }
}

void PhysicsWorld::EndPair(size_t index, bool tell) {
    Pair& k = pairs_[index];
    if (!k.alive) return;
    k.alive = false;
    --k.a->pairCount_;
    --k.b->pairCount_;
    if (!tell) return;
    // Handles: an exit callback may destroy things, and the vector entry is not ours to hold on to.
    Handle<Collider> a(k.a), b(k.b);
    const bool toA = k.enteredA, toB = k.enteredB;
    if (toA)
        if (Collider* ca = a.Get())
            if (Collider* cb = b.Get()) Deliver(*ca, *cb, EventKind::Exit);
    if (toB)
        if (Collider* ca = a.Get())
            if (Collider* cb = b.Get()) Deliver(*cb, *ca, EventKind::Exit);
}

size_t PhysicsWorld::ContactCount() const {
    size_t n = 0;
    for (const Pair& k : pairs_) n += k.alive && k.touching ? 1 : 0;
    return n;
}

bool PhysicsWorld::Touching(const Collider& a, const Collider& b) const {
    const WorldShape& sa = tree_->At(a.proxy_).shape;
    const WorldShape& sb = tree_->At(b.proxy_).shape;
    return b2TestOverlap(sa.Aabb(), sb.Aabb()) && sa.Overlaps(sb);
}

void PhysicsWorld::StepTriggers() {
    if (stepping_) return;
    stepping_ = true;
    SyncTransforms();
    std::erase_if(pairs_, [](const Pair& k) { return !k.alive; });
    const b2DynamicTree& tree = tree_->tree;

    // New pairs can only involve a collider whose fat box was (re-)inserted since the last step.
    candidates_.clear();
    for (Collider* m : moved_) {
        if (!m->fatChanged_ || !Live(*m)) continue;
        ForEachInBox(tree, tree.GetFatAABB(m->proxy_), [&](int id) {
            const Tree::Proxy& p = tree_->At(id);
            Collider* o = p.collider;
            if (o == m || (!m->isTrigger_ && !p.trigger) || !Live(*o) || &o->GetNode() == &m->GetNode())
                return;
            if (SeqLess(m, o))
                candidates_.emplace_back(m, o);
            else
                candidates_.emplace_back(o, m);
        });
    }
    auto pairLess = [](const std::pair<Collider*, Collider*>& x, const std::pair<Collider*, Collider*>& y) {
        if (x.first != y.first) return SeqLess(x.first, y.first);
        return SeqLess(x.second, y.second);
    };
    std::sort(candidates_.begin(), candidates_.end(), pairLess);
    candidates_.erase(std::unique(candidates_.begin(), candidates_.end()), candidates_.end());

    // Merge the standing pairs with the candidates, both sorted by pair, and note what changed.
    nextPairs_.clear();
    events_.clear();
    size_t i = 0, j = 0;
    while (i < pairs_.size() || j < candidates_.size()) {
        bool takeOld, takeNew;
        if (i == pairs_.size())
            takeOld = false, takeNew = true;
        else if (j == candidates_.size())
            takeOld = true, takeNew = false;
        else {
            std::pair<Collider*, Collider*> old{pairs_[i].a, pairs_[i].b};
            takeOld = !pairLess(candidates_[j], old);
            takeNew = !pairLess(old, candidates_[j]);
        }
        if (takeOld) {
            Pair k = pairs_[i++];
            if (takeNew) ++j;
            bool keep = Live(*k.a) && Live(*k.b) && (k.a->isTrigger_ || k.b->isTrigger_) &&
                        b2TestOverlap(tree.GetFatAABB(k.a->proxy_), tree.GetFatAABB(k.b->proxy_));
            if (!keep) {
                --k.a->pairCount_;
                --k.b->pairCount_;
                if (k.touching) events_.push_back({EventKind::Exit, 0, k.a, k.b, k.enteredA, k.enteredB});
                continue;
            }
            const bool was = k.touching;
            if (k.a->movedIndex_ >= 0 || k.b->movedIndex_ >= 0) k.touching = Touching(*k.a, *k.b);
            if (was && !k.touching) {
                events_.push_back({EventKind::Exit, 0, k.a, k.b, k.enteredA, k.enteredB});
                k.enteredA = k.enteredB = false;
            }
            nextPairs_.push_back(k);
            if (k.touching)
                events_.push_back(
                    {was ? EventKind::Stay : EventKind::Enter, nextPairs_.size() - 1, {}, {}, true, true});
        } else {
            auto [a, b] = candidates_[j++];
            ++a->pairCount_;
            ++b->pairCount_;
            nextPairs_.push_back({a, b, Touching(*a, *b), false, false, true});
            if (nextPairs_.back().touching)
                events_.push_back({EventKind::Enter, nextPairs_.size() - 1, {}, {}, true, true});
        }
    }
    pairs_.swap(nextPairs_);
    for (Collider* m : moved_) {
        m->movedIndex_ = -1;
        m->fatChanged_ = false;
    }
    moved_.clear();

    // Deliver. Callbacks may disable colliders (which ends their pairs at once, see Unregister),
    // move or add them (seen next step); pairs_ keeps its size until the next step.
    for (size_t e = 0; e < events_.size(); ++e) {
        const Event ev = events_[e];
        if (ev.kind == EventKind::Exit) {
            Collider* a = ev.a.Get();
            Collider* b = ev.b.Get();
            if (!a || !b) continue;
            if (ev.toA) Deliver(*a, *b, EventKind::Exit);
            if (ev.toB && (a = ev.a.Get()) && (b = ev.b.Get())) Deliver(*b, *a, EventKind::Exit);
            continue;
        }
        if (!pairs_[ev.pair].alive) continue;
        Collider* a = pairs_[ev.pair].a;
        Collider* b = pairs_[ev.pair].b;
        if (ev.kind == EventKind::Enter) pairs_[ev.pair].enteredA = true;
        Deliver(*a, *b, ev.kind);
        if (!pairs_[ev.pair].alive) continue;
        if (ev.kind == EventKind::Enter) pairs_[ev.pair].enteredB = true;
        Deliver(*b, *a, ev.kind);
    }
    stepping_ = false;
}

}  // namespace rt
