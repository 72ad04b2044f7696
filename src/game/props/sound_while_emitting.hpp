#pragma once
// SoundWhileEmitting: a loop that sounds exactly while a particle effect emits, such as the crackle of
// a fire or the hum of a bubble machine: the effect's owner only starts and stops the effect, and the
// sound follows it, whoever started it.
//
// Whom it talks to: the ParticleEmitter `effect` and the AudioSource `source` (its clip set to loop
// in the scene), checked once a frame after the frame's steps.
#include <nlohmann/json_fwd.hpp>

#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace rt {
class AudioSource;
class ParticleEmitter;
}  // namespace rt

namespace game {

class SoundWhileEmitting : public rt::Behaviour {
    RT_COMPONENT(SoundWhileEmitting)

  public:
    SoundWhileEmitting() = default;

    rt::Handle<rt::ParticleEmitter> effect;
    rt::Handle<rt::AudioSource> source;

    void LateUpdate() override;
    void OnDisable() override;

    /// What --dump shows of it (see PropsDump).
    nlohmann::json DumpState() const;

    static void Describe(rt::KindBuilder<SoundWhileEmitting>& k);
};

}  // namespace game
