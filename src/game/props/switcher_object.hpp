#pragma once
// SwitcherObject: an on/off switch such as a lamp, a tap, a stove or a radio. A tap on its box
// collider toggles it. In object mode it turns a set of objects (lights, the water stream, the flame)
// on and off, with a loop that follows the switch or a click; in particle mode it starts and stops
// particle effects with a loop, or fires them once with a sound that ends after the first effect's
// duration. touchCount is true while the switch is off.
//
// Whom it talks to: the pointer itself (mouse button 0, which the first finger drives) through the
// InputService, not MainScript's events; GameManager's ForUI and ForMiniGame and
// ItemMover::selectedItem; the camera lock while a press on it lasts; its own AudioSource; the
// "Music" preference (the click of a non-looping object switch sounds only when it is 1). A press that
// lands on a UI element above the switch (the settings button, a popup) does not toggle it.
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/props/press_locks.hpp"
#include "runtime/core/math.hpp"
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace rt {
class AudioClip;
class AudioSource;
class ParticleEmitter;
}  // namespace rt

namespace game {

class SwitcherObject : public rt::Behaviour {
    RT_COMPONENT(SwitcherObject)

  public:
    SwitcherObject() = default;
    SwitcherObject(const SwitcherObject& other);

    /// True: drives arrayOfParticleSystems and its sound; false: toggles arrayOfToTurnOn.
    bool isParticleSystemBased = false;
    /// Object mode: each toggle inverts their active state.
    std::vector<rt::Handle<rt::Node>> arrayOfToTurnOn;
    /// The switch starts on (the scene shows the on state itself).
    bool isAlreadyOn = false;
    /// Particle mode: started and stopped; the first one's duration times the one-shot sound.
    std::vector<rt::Handle<rt::ParticleEmitter>> arrayOfParticleSystems;
    /// Object mode: the sound loops with the switch. Particle mode: the switch stays on until tapped
    /// again (clear: every tap fires once).
    bool isParticleLoopBased = true;
    std::shared_ptr<rt::AudioClip> tappingSound;
    /// The switch's own audio source, found or made at start.
    rt::Handle<rt::AudioSource> audioSourceObject;
    /// True while the switch is off (the next toggle turns it on).
    bool touchCount = true;
    /// Run-time state: toggled by a tap at least once; from then on enabling re-applies sound and effects.
    bool isTapped = false;
    /// Particle mode, taps only: also animate switchBtn.
    bool isBathRoom = false;
    rt::Handle<rt::Node> switchBtn;

    /// The tap test and toggle at a world point.
    void Tapped(rt::Vec3 p);
    /// Toggles without a tap test, for other objects to call.
    void CustomCallFromOthers();
    /// The pointer went up: the camera may pan again.
    void Up();

    bool IsOn() const { return !touchCount; }
    /// Switches to `on` without a tap and without the click a tap makes (a loop that goes with the
    /// switch plays), and sets whether it was ever tapped: a room put back as the child left it.
    void ShowAtOnce(bool on, bool tapped);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// What --dump shows of it (see PropsDump).
    nlohmann::json DumpState() const;

    static void Describe(rt::KindBuilder<SwitcherObject>& k);

  private:
    /// Step 4 on of a toggle; `byTap` adds what only a tap does.
    void Toggle(bool byTap);
    void StopSound();
    void StartEffects(bool start);
    bool FiresOnceWithoutEffect();

    bool warnedNoEffect_ = false;
    bool quiet_ = false;  // a toggle without its click
    PressLocks locks_;
};

}  // namespace game
