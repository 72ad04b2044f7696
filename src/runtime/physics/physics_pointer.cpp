#include "runtime/core/log.hpp"
#include "runtime/physics/physics_tree.hpp"
#include "runtime/scene/node.hpp"

// Pointer routing: which collider a press belongs to, and its drag and release wherever the pointer is.

namespace rt {

using namespace physics_detail;

void PhysicsWorld::DeliverPointer(Collider& c, PointerPhase phase) {
    if (!c.HasNode()) return;
    Node& node = c.GetNode();
    const size_t count = node.ComponentCount();
    for (size_t i = 0; i < count && i < node.ComponentCount(); ++i) {
        Component* comp = node.ComponentAt(i);
        if (!comp->IsActiveAndEnabled()) continue;
        switch (phase) {
            case PointerPhase::Began:
                World::Guard(comp, "OnPointerDown", [&] { comp->OnPointerDown(); });
                break;
            case PointerPhase::Held:
                World::Guard(comp, "OnPointerDrag", [&] { comp->OnPointerDrag(); });
                break;
            case PointerPhase::Ended:
                World::Guard(comp, "OnPointerUp", [&] { comp->OnPointerUp(); });
                break;
        }
    }
}

void PhysicsWorld::FeedPointer(PointerPhase phase, Vec2 worldPoint) {
    if (phase == PointerPhase::Held) {
        if (Collider* c = pressed_.Get()) DeliverPointer(*c, PointerPhase::Held);
        return;
    }
    // A new press or a lift ends the press in hand (a lift we never heard of counts as one).
    if (Collider* c = pressed_.Get()) {
        pressed_.Reset();
        DeliverPointer(*c, PointerPhase::Ended);
    }
    pressed_.Reset();
    if (phase != PointerPhase::Began) return;
    if (!Finite(worldPoint)) {
        Log::Error("FeedPointer: refused a press at " + Text(worldPoint) + " (not a number)");
        return;
    }
    OverlapPoint(worldPoint, pointerScratch_, QueryFilter{});
    Collider* best = nullptr;
    for (Collider* c : pointerScratch_) {
        if (!best)
            best = c;
        else if (inFront_ ? inFront_(*c, *best) : c->seq_ > best->seq_)
            best = c;
    }
    if (!best) return;
    pressed_ = best;
    DeliverPointer(*best, PointerPhase::Began);
}

}  // namespace rt
