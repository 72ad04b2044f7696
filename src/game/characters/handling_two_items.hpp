#pragma once
// HandlingTwoItems: one of a pair of linked items that live on an interactable holder (a tray, a box)
// and go to a character's hands and back to the holder together. Scene events (animation events,
// buttons) call SetInHands and BackToInitial; sending one back brings its brother along.
#include "runtime/core/math.hpp"
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace rt {
class BoxCollider;
}

namespace game {

class HandlingTwoItems : public rt::Behaviour {
    RT_COMPONENT(HandlingTwoItems)

  public:
    HandlingTwoItems() = default;
    HandlingTwoItems(const HandlingTwoItems& other);

    /// The item is in the hands.
    bool isHanded = false;
    rt::Handle<rt::BoxCollider> myCollider;
    /// Local position and parent (the holder) when the component starts.
    rt::Vec3 initialPos{};
    rt::Handle<rt::Node> initialParent;
    /// The other item of the pair.
    rt::Handle<HandlingTwoItems> MySecondBrother;

    void SetInHands();
    void BackToInitial();
    void CallFromBrother();
    /// The order in layer of the item's own sprite.
    int GetHighestSortingOrder() const;

    void Start() override;

    static void Describe(rt::KindBuilder<HandlingTwoItems>& k);

  private:
    void GoHome();
};

}  // namespace game
