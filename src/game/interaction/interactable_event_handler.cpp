/*
 * Turns the pick-up and release events of the Interactable on the same node into a tilt, particles
 * and a looping sound. The two callbacks are subscribed only while the component is enabled.
 * StartEffect leaves its tween in tilt_ for EndEffect to kill, and Start supplies the angle that
 * EndEffect returns to.
 */
#include "game/interaction/interactable_event_handler.hpp"

#include "game/interaction/interactable.hpp"
#include "game/interaction/sound_manager.hpp"
#include "runtime/core/log.hpp"
#include "runtime/render/particle_emitter.hpp"
#include "runtime/scene/node.hpp"

namespace game {

// tilt_ is left out, so a copy holds no handle on a tween that turns the original.
InteractableEventHandler::InteractableEventHandler(const InteractableEventHandler& other)
    : rt::Behaviour(other),
      rotationAngle(other.rotationAngle),
      initialAngle(other.initialAngle),
      grainPS(other.grainPS),
      soundToPlay(other.soundToPlay) {}

void InteractableEventHandler::Start() {
    // Replaces any initialAngle that came from scene data.
    initialAngle = GetNode().Euler().z;
}

void InteractableEventHandler::OnEnable() {
    auto* item = GetNode().GetComponent<Interactable>();
    if (!item) {
        rt::Log::Warning(Component::Describe() + ": no Interactable on this object; nothing to react to");
        return;
    }
    item->OnTouchDown.Add(this, &InteractableEventHandler::StartEffect);
    item->OnTouchEnded.Add(this, &InteractableEventHandler::EndEffect);
}

void InteractableEventHandler::OnDisable() {
    if (auto* item = GetNode().GetComponent<Interactable>()) {
        item->OnTouchDown.Remove(this, &InteractableEventHandler::StartEffect);
        item->OnTouchEnded.Remove(this, &InteractableEventHandler::EndEffect);
    }
}

void InteractableEventHandler::StartEffect() {
    tilt_ = rt::Tween::Rotate(GetNode(), rt::Vec3{0, 0, rotationAngle}, 0.5f);
    if (rt::ParticleEmitter* ps = grainPS.Get()) ps->Play();
    if (soundToPlay)
        if (SoundManager* sm = SoundManager::instance->Get()) sm->PlayLoop(soundToPlay);
}

void InteractableEventHandler::EndEffect() {
    // A release 0.2 s into the 0.5 s tilt would leave 0.3 s of it to run, longer than the 0.2 s
    // return.
    tilt_.Kill();
    rt::Tween::Rotate(GetNode(), rt::Vec3{0, 0, initialAngle}, 0.2f);
    if (rt::ParticleEmitter* ps = grainPS.Get()) ps->Stop();
    // A handler without a sound of its own leaves the loop source alone, so it cannot cut off a
    // loop started elsewhere.
    if (soundToPlay)
        if (SoundManager* sm = SoundManager::instance->Get()) sm->StopLoop();
}

void InteractableEventHandler::Describe(rt::KindBuilder<InteractableEventHandler>& k) {
    k.Field("rotationAngle", &InteractableEventHandler::rotationAngle)
        .Field("initialAngle", &InteractableEventHandler::initialAngle)
        .Field("grainPS", &InteractableEventHandler::grainPS)
        .Field("soundToPlay", &InteractableEventHandler::soundToPlay)
        .Method("StartEffect", &InteractableEventHandler::StartEffect)
        .Method("EndEffect", &InteractableEventHandler::EndEffect);
}

}  // namespace game
