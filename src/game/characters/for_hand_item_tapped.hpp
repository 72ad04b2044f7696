#pragma once
// ForHandItemTapped: a press on an item shown in a character's hand hands a draggable object
// (ObjectToSwitch) to the drag controller, right under the finger, so the child can take the item out
// of the hand. It reads the pointer itself every frame, not the touch events.
//
// It never takes over a drag that is already going on (another object lifted by the same press, or a
// drop still settling). What it takes on the press (the drag lock and the camera lock, each on a hold
// of its own) it gives back on that touch's release, or when it is switched off or destroyed first.
#include "game/core/lock_holds.hpp"
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace rt {
class BoxCollider;
}

namespace game {

class Interactable;

class ForHandItemTapped : public rt::Behaviour {
    RT_COMPONENT(ForHandItemTapped)

  public:
    ForHandItemTapped() = default;
    ForHandItemTapped(const ForHandItemTapped& other);

    rt::Handle<Interactable> MyParent;
    /// The draggable object handed to the drag controller.
    rt::Handle<Interactable> ObjectToSwitch;
    rt::Handle<rt::BoxCollider> myCollider;
    /// A press handed ObjectToSwitch over and the button has not gone up yet.
    bool isTapped = false;

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(rt::KindBuilder<ForHandItemTapped>& k);

  private:
    void GiveBack();
    LockHold dragHold_;
    LockHold cameraHold_;
};

}  // namespace game
