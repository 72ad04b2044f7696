#include "game/interaction/interactable.hpp"

#include <algorithm>

#include "game/core/item_mover.hpp"
#include "game/core/main_script.hpp"
#include "runtime/physics/box_collider.hpp"
#include "runtime/physics/collider.hpp"
#include "runtime/physics/physics_world.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"

// Depth sorting: an object's sprites keep their orders relative to each other and are shifted as a
// whole, by the height objects stand at on the floor or by the order of the place they are put in.

namespace game {

namespace {

const rt::Vec2 kUp{0, 1};

/// Every sprite renderer on `node` and its descendants, active or not, in subtree order.
template <class F>
void ForEachSprite(const rt::Node& node, F&& f) {
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        rt::Component* c = node.ComponentAt(i);
        if (c->IsBeingDestroyed()) continue;
        if (auto* s = dynamic_cast<rt::SpriteRenderer*>(c)) f(*s);
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) ForEachSprite(*node.Child(i), f);
}

bool HoldsInteractable(const rt::Node& n) {
    return n.GetComponent<Interactable>() != nullptr;
}

}  // namespace

int Interactable::GetLowesetSortingOrder() const {
    bool any = false;
    int lowest = 0;
    ForEachSprite(GetNode(), [&](const rt::SpriteRenderer& s) {
        if (!any || s.sortingOrder < lowest) lowest = s.sortingOrder;
        any = true;
    });
    return lowest;
}

int Interactable::GetHighestSortingOrder() const {
    bool any = false;
    int highest = 0;
    ForEachSprite(GetNode(), [&](const rt::SpriteRenderer& s) {
        if (!any || s.sortingOrder > highest) highest = s.sortingOrder;
        any = true;
    });
    return highest;
}

int Interactable::GetHighestSortingOrderTapping() const {
    bool any = false;
    int value = 0;
    ForEachSprite(GetNode(), [&](const rt::SpriteRenderer& s) {
        if (!any) {
            value = s.sortingOrder;
            any = true;
        }
        // Parts of the object count when visible; nested interactables compete on their own.
        if (!HoldsInteractable(s.GetNode()) && s.color.a > 0 && s.sortingOrder > value)
            value = s.sortingOrder;
    });
    return value;
}

rt::DrawOrder Interactable::TappingDrawOrder() const {
    bool any = false;
    rt::DrawOrder front;
    ForEachSprite(GetNode(), [&](const rt::SpriteRenderer& s) {
        const rt::DrawOrder key = rt::DrawOrderOf(s);
        if (!any) {
            front = key;
            any = true;
        } else if (!HoldsInteractable(s.GetNode()) && s.color.a > 0 && s.IsActiveAndEnabled() &&
                   key > front) {
            front = key;
        }
    });
    return front;
}

void Interactable::ChangeMySortingOrderAccordingToGround(int l, const std::string& sortingOrderLayer) {
    const int a = GetLowesetSortingOrder();
    ForEachSprite(GetNode(), [&](rt::SpriteRenderer& s) {
        s.sortingLayerName = sortingOrderLayer;
        s.sortingOrder = l + (s.sortingOrder - a);
    });
}

void Interactable::ChangeMySortingOrderAccordingToPlace(int l, const std::string& sortingOrderLayer) {
    if (ItemMover::selectedItem->Get() == &GetNode()) return;
    ChangeMySortingOrderAccordingToGround(l, sortingOrderLayer);
    // Everything in one place shares its order; what was put there last lies on top of its neighbours.
    // Subtree order keeps the object's own parts in the order they had among themselves.
    ForEachSprite(GetNode(), [](rt::SpriteRenderer& s) { s.BringToFrontOfTies(); });
}

rt::ClassStatic<Interactable::SortScratch> Interactable::sortScratch_{};

void Interactable::ChangeMySortingOrderAccordingToWorld() {
    rt::Node& self = GetNode();
    const rt::Node* selected = ItemMover::selectedItem->Get();
    auto& physics = rt::PhysicsWorld::Of(GetWorld());
    SortScratch& s = *sortScratch_;

    // Marks of this run: `taken` for members, `refused` for nodes the touching test turned away.
    if (s.pass > 0xfffffff0u) {
        std::fill(s.marks.begin(), s.marks.end(), 0u);
        s.pass = 0;
    }
    s.pass += 2;
    const uint32_t taken = s.pass, refused = s.pass + 1;
    auto markOf = [&s](const rt::Node& n) -> uint32_t& {
        const uint32_t slot = n.Id().index;
        if (slot >= s.marks.size()) s.marks.resize(slot + 1024, 0u);
        return s.marks[slot];
    };

    // The group: this object and every free-standing interactable touching it, directly or through a
    // chain of touching ones, then whatever stands straight above it. No repeats; order is kept.
    s.group.clear();
    s.group.emplace_back(&self, this);
    markOf(self) = taken;
    for (size_t i = 0; i < s.group.size(); ++i) {
        auto* box = s.group[i].first->GetComponent<rt::BoxCollider>();
        if (!box) continue;
        s.touching.clear();
        physics.OverlapCollider(*box, s.touching, rt::QueryFilter{rt::kAllLayers, true});
        for (rt::Collider* c : s.touching) {
            rt::Node* n = &c->GetNode();
            if (n == selected) continue;
            uint32_t& mark = markOf(*n);
            if (mark == taken || mark == refused) continue;
            auto* item = n->GetComponent<Interactable>();
            if (item && !item->ChildOfPAO) {
                mark = taken;
                s.group.emplace_back(n, item);
            } else {
                mark = refused;
            }
        }
    }
    s.above.clear();
    physics.Raycast(self.Position().xy(), kUp, s.above);
    for (const rt::RayHit& hit : s.above) {
        rt::Node* n = &hit.collider->GetNode();
        if (n == selected) continue;
        uint32_t& mark = markOf(*n);
        if (mark == taken) continue;
        if (auto* item = n->GetComponent<Interactable>()) {
            mark = taken;
            s.group.emplace_back(n, item);
        }
    }

    // Highest first. Of equal heights the others keep the order they were found in and this object,
    // the one just put down, comes last: it is drawn in front of whatever stands level with it.
    s.byHeight.clear();
    for (size_t i = 0; i < s.group.size(); ++i) s.byHeight.emplace_back(s.group[i].first->Position().y, i);
    std::stable_sort(s.byHeight.begin(), s.byHeight.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first > b.first;
        return a.second != 0 && b.second == 0;
    });

    MainScript* main = MainScript::instance->Get();
    int order = main ? main->minimumSortingOrderForScene : 0;
    for (const auto& entry : s.byHeight) {
        auto [n, item] = s.group[entry.second];
        if (n == selected || item->ChildOfPAO) continue;
        // Characters go by their own rule: never while they wait in the character bar.
        bool free =
            !n->CompareTag("Character") || (item->HoldsCharacterManager() && !item->IsInCharacterBar());
        if (!free) continue;
        item->ChangeMySortingOrderAccordingToGround(order, "Default");
        order = item->GetHighestSortingOrder() + 1;
    }
}

}  // namespace game
