#pragma once
// StainUnderFoam: a dirt stain under a foam spot of the cleaning stage. The stain goes once the spray
// has covered it fully with foam, so wiping the foam away leaves the surface clean.
//
// Talks to: the foam spot (forCollision) it watches.
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace game {

class forCollision;

class StainUnderFoam : public rt::Behaviour {
    RT_COMPONENT(StainUnderFoam)

  public:
    StainUnderFoam() = default;
    StainUnderFoam(const StainUnderFoam& other) = default;

    rt::Handle<forCollision> foam;

    void Update() override;

    static void Describe(rt::KindBuilder<StainUnderFoam>& k);
};

}  // namespace game
