#include "game/props/area_lock.hpp"

#include "game/interaction/interactable.hpp"
#include "game/interaction/placing_object_data.hpp"
#include "runtime/physics/collider.hpp"
#include "runtime/scene/node.hpp"

namespace game {

void AreaLock::Apply(const std::vector<rt::Handle<rt::Collider>>& areas, bool unlock, bool hide,
                     bool searchDescendants) {
    if (unlock && hide)
        for (const auto& h : areas)
            if (rt::Collider* c = h.Get()) c->GetNode().SetActive(true);
    for (const auto& h : areas) {
        const rt::Collider* c = h.Get();
        if (!c || !c->GetNode().GetComponent<PlacingObjectData>()) continue;
        SetOnPoints(c, unlock, true);
        if (searchDescendants) SetOnActiveDescendants(c, unlock);
    }
    for (const auto& h : areas) {
        rt::Collider* c = h.Get();
        if (!c) continue;
        c->SetEnabled(unlock);
        if (hide) c->GetNode().SetActive(unlock);
    }
}

void AreaLock::SetOnPoints(const rt::Collider* area, bool value, bool orChildren) {
    if (!area) return;
    const rt::Node& node = area->GetNode();
    const auto* place = node.GetComponent<PlacingObjectData>();
    if (!place) return;
    const size_t points = place->arrayOfPoints.size();
    if (points > 0) {
        for (size_t i = 0; i < points; ++i) {
            const rt::Node* point = node.Child(i);
            if (!point || point->ChildCount() == 0) continue;
            if (auto* item = point->Child(0)->GetComponent<Interactable>()) item->isAllowToDrag = value;
        }
    } else if (orChildren) {
        for (size_t i = 0; i < node.ChildCount(); ++i)
            if (auto* item = node.Child(i)->GetComponent<Interactable>()) item->isAllowToDrag = value;
    }
}

void AreaLock::SetOnActiveDescendants(const rt::Collider* area, bool value) {
    if (!area) return;
    for (Interactable* item : area->GetNode().GetComponentsInChildren<Interactable>(false))
        item->isAllowToDrag = value;
}

std::vector<Interactable*> AreaLock::Contents(const rt::Collider* area) {
    if (!area) return {};
    return area->GetNode().GetComponentsInChildren<Interactable>(true);
}

}  // namespace game
