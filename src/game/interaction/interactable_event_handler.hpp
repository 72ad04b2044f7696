#pragma once
// InteractableEventHandler: a bit of life while an object is held. It sits beside an Interactable and
// listens to its pick-up and release: on pick-up it tilts the object to rotationAngle (0.5 s), starts
// its particle effect and loops its sound on the SoundManager's loop source; on release it turns the
// object back to its starting angle (0.2 s) and stops both.
//
// A release that comes before the tilt has finished ends the tilt first: otherwise the finishing tilt
// would leave the object leaning after it has been put down.
#include <memory>

#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"
#include "runtime/tween/tween.hpp"

namespace rt {
class AudioClip;
class ParticleEmitter;
}  // namespace rt

namespace game {

class InteractableEventHandler : public rt::Behaviour {
    RT_COMPONENT(InteractableEventHandler)

  public:
    InteractableEventHandler() = default;
    InteractableEventHandler(const InteractableEventHandler& other);

    /// The tilt in degrees about z while the object is held.
    float rotationAngle = 0;
    /// The z angle of the object's world rotation when the component starts.
    float initialAngle = 0;
    rt::Handle<rt::ParticleEmitter> grainPS;
    std::shared_ptr<rt::AudioClip> soundToPlay;

    void StartEffect();
    void EndEffect();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(rt::KindBuilder<InteractableEventHandler>& k);

  private:
    rt::Tween tilt_;
};

}  // namespace game
