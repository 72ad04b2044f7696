#pragma once
// BgSoundController: keeps the background-music object "BgS" alive across scene loads, so the music
// plays on from scene to scene. The first one to wake survives; a later copy (every scene carries
// one, so any scene can be started first) destroys its whole object when it wakes.
// SettingPopup sets the volume of the music's AudioSource on this object. Put this component before
// the AudioSource, so a second copy is gone before its music could start.
#include "runtime/core/statics.hpp"
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace game {

class BgSoundController : public rt::Behaviour {
    RT_COMPONENT(BgSoundController)

  public:
    static rt::ClassStatic<rt::Handle<BgSoundController>> instance;
    /// The one that survives, or null.
    static BgSoundController* Instance() { return instance->Get(); }

    void Awake() override;
    static void Describe(rt::KindBuilder<BgSoundController>&) {}
};

}  // namespace game
