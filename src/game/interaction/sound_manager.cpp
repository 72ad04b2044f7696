/*
 * Plays one-shots and a single replaceable loop through two audio sources held as handles. The
 * handles are resolved at every call, so a source that is not set costs the sound and nothing
 * else, and Awake logs the gap once. PlayCherUp builds on PlayEffect, which therefore decides for
 * both of its clips whether anything can sound.
 */
#include "game/interaction/sound_manager.hpp"

#include "runtime/audio/audio_source.hpp"
#include "runtime/core/log.hpp"
#include "runtime/core/random.hpp"
#include "runtime/scene/node.hpp"

namespace game {

rt::ClassStatic<rt::Handle<SoundManager>> SoundManager::instance{};

void SoundManager::Awake() {
    // The last copy to wake takes over the instance; an earlier one is not looked for.
    instance = rt::Handle<SoundManager>(this);
    if (!effectSource)
        rt::Log::Warning(Component::Describe() + ": effectSource is not set; one-shots are silent");
    if (!loopSource) rt::Log::Warning(Component::Describe() + ": loopSource is not set; loops are silent");
}

void SoundManager::PlayEffect(const Clip& x) {
    // A null clip is skipped here, so callers may pass a clip field that the scene left unset.
    if (rt::AudioSource* s = effectSource.Get(); s && x) s->PlayOneShot(x);
}

void SoundManager::PlayLoop(const Clip& x) {
    rt::AudioSource* s = loopSource.Get();
    if (!s) return;
    s->clip = x;
    s->Play();
}

void SoundManager::StopLoop() {
    rt::AudioSource* s = loopSource.Get();
    if (!s) return;
    s->Stop();
    s->clip = nullptr;
}

void SoundManager::PlayCherUp() {
    if (arrayOfCheerUps.empty()) {
        rt::Log::Warning(Component::Describe() + ": arrayOfCheerUps is empty; no cheer-up to play");
        return;
    }
    // The result is used directly as an index: with 3 clips the call is Range(0, 3) and i must be
    // 0, 1 or 2.
    int i = rt::Random::Game().Range(0, static_cast<int>(arrayOfCheerUps.size()));
    PlayEffect(arrayOfCheerUps[static_cast<size_t>(i)]);
    PlayEffect(hitPSEffect);
}

void SoundManager::Describe(rt::KindBuilder<SoundManager>& k) {
    k.Field("effectSource", &SoundManager::effectSource)
        .Field("loopSource", &SoundManager::loopSource)
        .Field("buttonClick", &SoundManager::buttonClick)
        .Field("SelectClick", &SoundManager::SelectClick)
        .Field("hitPSEffect", &SoundManager::hitPSEffect)
        .Field("toggle", &SoundManager::toggle)
        .Field("spray", &SoundManager::spray)
        .Field("wiper", &SoundManager::wiper)
        .Field("water", &SoundManager::water)
        .Field("arrayOfCheerUps", &SoundManager::arrayOfCheerUps)
        .Field("LetsPlay", &SoundManager::LetsPlay)
        .Method("StopLoop", &SoundManager::StopLoop)
        .Method("PlayCherUp", &SoundManager::PlayCherUp);
}

}  // namespace game
