#include "game/interaction/interactable.hpp"

#include <vector>

#include "runtime/core/log.hpp"
#include "runtime/physics/collider.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/scene/world.hpp"

// The reset: an object goes back to its start, as the scene began.

namespace game {

void Interactable::ResetMe() {
    rt::Node& node = GetNode();
    if (deleteOnReset) {
        GetWorld().Destroy(&node);
        ReleaseDragLock();
        return;
    }
    rt::Node* parent = initParent.Get();
    // Counted before the object moves back, so an object still on its own point counts it as taken
    // and is dropped anew there, which snaps it back onto that point.
    bool startTaken = initChildOfPAO && parent && parent->ChildCount() > 0;
    if (startTaken && resetting_) {
        // Dropping anew at the start spot found no place and reset again: the start point is held by
        // another object and no other place is free. Go back under the start parent rather than loop.
        rt::Log::Warning(Component::Describe() + ": its start place '" + parent->Path() +
                         "' is taken and no other place is free; put back on it");
        startTaken = false;
    }

    node.SetParent(parent);
    node.SetLocalScale(originalScale);
    node.SetLocalPosition(originalPosition);
    node.SetRotation(originalRotation);

    std::vector<rt::Handle<Interactable>> inner;
    for (Interactable* it : node.GetComponentsInChildren<Interactable>(false))
        if (it != this) inner.emplace_back(it);
    for (auto& h : inner)
        if (Interactable* it = h.Get()) it->ResetMe();

    isAllowToDrag = initAllowToDrag;
    ChildOfPAO = initChildOfPAO;
    if (setMySpriteOnReset)
        if (auto* own = node.GetComponent<rt::SpriteRenderer>()) own->picture = initSprite;

    if (auto* own = node.GetComponent<rt::Collider>()) own->SetEnabled(true);
    RefitColliderAfterReset();

    if (startTaken) {
        node.SetParent(nullptr);
        ChildOfPAO = false;
        isAllowToDrag = true;
        resetting_ = true;
        InteractedWith();  // the new drop holds the drag lock until it has snapped back
        resetting_ = false;
        return;
    }
    if (isAlreadyOnGround)
        ChangeMySortingOrderAccordingToWorld();
    else
        ChangeMySortingOrderAccordingToPlace(initSortingOrder, "Default");
    ReleaseDragLock();
}

}  // namespace game
