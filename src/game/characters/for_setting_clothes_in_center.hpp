#pragma once
// ForSettingClothesInCenter: on a hanger's point, keeps whatever hangs there centred on it, so clothes
// dropped a little off the hook sit on it by the next frame.
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace game {

class ForSettingClothesInCenter : public rt::Behaviour {
    RT_COMPONENT(ForSettingClothesInCenter)

  public:
    void Update() override;
};

}  // namespace game
