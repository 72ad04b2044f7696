#pragma once
// SoundManager: the scene's shared sound player. It owns two audio sources set up by the scene: an
// effect source for one-shots, which may overlap, and a loop source for one looping sound at a time
// (a second PlayLoop replaces the first; any StopLoop stops whatever loop is playing). It also holds
// the game's common clips: button and selection clicks, cheer-ups, the mini-game tools' sounds.
//
// Everything else plays through it, by these operations or by a one-shot on effectSource; the
// settings popup sets the volumes of both sources. Published as the class-wide `instance` on wake.
#include <memory>
#include <vector>

#include "runtime/core/statics.hpp"
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace rt {
class AudioClip;
class AudioSource;
}  // namespace rt

namespace game {

class SoundManager : public rt::Behaviour {
    RT_COMPONENT(SoundManager)

  public:
    using Clip = std::shared_ptr<rt::AudioClip>;

    SoundManager() = default;
    SoundManager(const SoundManager& other) = default;

    static rt::ClassStatic<rt::Handle<SoundManager>> instance;
    rt::Handle<rt::AudioSource> effectSource;
    /// The scene sets it to loop.
    rt::Handle<rt::AudioSource> loopSource;
    Clip buttonClick;
    Clip SelectClick;
    Clip hitPSEffect;
    Clip toggle;
    Clip spray;
    Clip wiper;
    Clip water;
    std::vector<Clip> arrayOfCheerUps;
    Clip LetsPlay;

    /// Plays `x` once on the effect source; overlapping one-shots all sound.
    void PlayEffect(const Clip& x);
    /// Makes `x` the loop source's clip and plays it, replacing whatever loop was playing.
    void PlayLoop(const Clip& x);
    void StopLoop();
    /// A random cheer-up together with hitPSEffect.
    void PlayCherUp();

    void Awake() override;

    static void Describe(rt::KindBuilder<SoundManager>& k);
};

}  // namespace game
