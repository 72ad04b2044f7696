#pragma once
// GarmentPart: one piece of a garment that is drawn on another limb than the garment's own node (a
// shoe on each foot of a pair of shoes). The wardrobe shows and hides a garment by its node's active
// flag; each frame the piece shows its sprite exactly while that node is active in the hierarchy, so
// a pair of shoes comes on and off both feet at once.
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace game {

class GarmentPart : public rt::Behaviour {
    RT_COMPONENT(GarmentPart)

  public:
    GarmentPart() = default;
    GarmentPart(const GarmentPart& other) = default;

    /// The garment's own node (an entry of the character's arrayOfDress or arrayOfShoes).
    rt::Handle<rt::Node> garment;

    void Start() override { Sync(); }
    void LateUpdate() override { Sync(); }

    static void Describe(rt::KindBuilder<GarmentPart>& k);

  private:
    void Sync();
};

}  // namespace game
