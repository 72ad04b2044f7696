#pragma once
// CarriedPose: a character carried by the finger hangs from it with its legs dangling. While the
// character is the one being dragged, its animator plays `carriedState`; once it is put down and
// nothing else gave it a pose (a floor line plays none), it goes back to its first state, so it
// stands. A character whose animator a place drives (isAllowToChangeAnimation clear) is left alone.
#include <string>

#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace game {

class CarriedPose : public rt::Behaviour {
    RT_COMPONENT(CarriedPose)

  public:
    CarriedPose() = default;
    CarriedPose(const CarriedPose& other) = default;

    /// The state played while the character is carried.
    std::string carriedState = "Held";

    void Update() override;

    static void Describe(rt::KindBuilder<CarriedPose>& k);
};

}  // namespace game
