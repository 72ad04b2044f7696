#pragma once
// FitColliderToPose: keeps a character's box collider around what it shows. A character lying in bed
// is wide and low, one sitting is short: with the standing box a press above the bed would lift the
// sleeper and a press on its feet would miss. After each change of animation state, and while a pose
// is still moving into place, the box is fitted to the character's drawn parts (leaving out what its
// hands hold), at least `minimumSize` so a small child's finger still finds it.
#include <string>

#include "runtime/core/math.hpp"
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace game {

class FitColliderToPose : public rt::Behaviour {
    RT_COMPONENT(FitColliderToPose)

  public:
    FitColliderToPose() = default;
    FitColliderToPose(const FitColliderToPose& other)
        : rt::Behaviour(other), minimumSize(other.minimumSize) {}

    /// The smallest box, in the character's own units.
    rt::Vec2 minimumSize{1.6f, 1.6f};

    void LateUpdate() override;
    /// Fits the box now.
    void Fit();

    static void Describe(rt::KindBuilder<FitColliderToPose>& k);

  private:
    const void* fittedClip_ = nullptr;
    int settleFrames_ = 0;
};

}  // namespace game
