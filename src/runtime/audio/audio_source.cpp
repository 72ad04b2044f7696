#include "runtime/audio/audio_source.hpp"

#include <algorithm>

#include "runtime/audio/audio_clip.hpp"
#include "runtime/audio/audio_service.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/scene/world.hpp"

namespace rt {

// Voices and soundingIndex_ keep their defaults. A copied slot would make Enlist take the new
// source for one already listed.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      volume(other.volume),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      mute(other.mute) {}

// The service holds a raw pointer to this source, which must not outlive it.
AudioSource::~AudioSource() {
    // Normally OnDisable has stopped everything; a source torn down without it still lets go.
    if (soundingIndex_ >= 0)
        if (AudioService* s = Service()) s->Delist(*this);
}

void AudioSource::Describe(KindBuilder<AudioSource>& k) {
    k.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("SetVolume", &AudioSource::SetVolume)
        .Method("SetMute", &AudioSource::SetMute);
}

AudioService* AudioSource::Service() const {
    return HasNode() ? AudioService::Find(GetWorld()) : nullptr;
}

// With volume 0.8, scale 0.5 and listener volume 0.5 the result is 0.2. A negative scale counts as
// 0.
float AudioSource::FinalVolume(float scale) const {
    AudioService* s = Service();
    if (mute || !s) return 0;
    return std::clamp(volume, 0.0f, 1.0f) * std::max(scale, 0.0f) * s->ListenerVolume();
}

void AudioSource::AfterStart() {
    AudioService* s = Service();
    appliedVolume_ = volume;
    appliedMute_ = mute;
    appliedListener_ = s ? s->ListenerVolume() : 1.0f;
    if (s && VoiceCount() > 0) s->Enlist(*this);
}

void AudioSource::Play() {
    AudioService* s = Service();
    if (!s || !IsActiveAndEnabled()) return;
    if (mainVoice_) s->Backend().Stop(mainVoice_);
    if (clip) s->CountPlay(clip->Path());
    mainVoice_ = clip ? s->Backend().Play(clip, FinalVolume(1), loop) : 0;
    if (mainVoice_ && !s->Backend().IsPlaying(mainVoice_)) mainVoice_ = 0;  // silent clips end at once
    AfterStart();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    AudioService* s = Service();
    if (!s || !oneShot || !IsActiveAndEnabled()) return;
    s->CountPlay(oneShot->Path());
    const Voice v = s->Backend().Play(oneShot, FinalVolume(volumeScale), false);
    if (v && s->Backend().IsPlaying(v)) oneShots_.push_back({v, volumeScale});
    AfterStart();
}

void AudioSource::Stop() {
    if (AudioService* s = Service()) {
        if (mainVoice_) s->Backend().Stop(mainVoice_);
        for (const OneShot& o : oneShots_) s->Backend().Stop(o.voice);
        s->Delist(*this);
    }
    // Done even without a service, so no stale voice id survives.
    mainVoice_ = 0;
    oneShots_.clear();
}

// Asks the backend instead of using VoiceCount, since an ended voice stays stored until the next
// Refresh.
bool AudioSource::IsPlaying() const {
    AudioService* s = Service();
    if (!s) return false;
    if (mainVoice_ && s->Backend().IsPlaying(mainVoice_)) return true;
    for (const OneShot& o : oneShots_)
        if (s->Backend().IsPlaying(o.voice)) return true;
    return false;
}

void AudioSource::SetVolume(float v) {
    volume = v;
    Relevel();
}

void AudioSource::SetMute(bool m) {
    mute = m;
    Relevel();
}

// Never changes the service's list, so SetListenerVolume can call it while walking that list.
void AudioSource::Relevel() {
    AudioService* s = Service();
    if (!s) return;
    if (mainVoice_) s->Backend().SetVolume(mainVoice_, FinalVolume(1));
    for (const OneShot& o : oneShots_) s->Backend().SetVolume(o.voice, FinalVolume(o.scale));
    appliedVolume_ = volume;
    appliedMute_ = mute;
    appliedListener_ = s->ListenerVolume();
}

// Ended voices are cleared before counting. On false the caller, AudioService::Update, does the
// delisting.
bool AudioSource::Refresh() {
    AudioService* s = Service();
    if (!s) return false;
    AudioBackend& b = s->Backend();
    if (mainVoice_ && !b.IsPlaying(mainVoice_)) mainVoice_ = 0;
    std::erase_if(oneShots_, [&b](const OneShot& o) { return !b.IsPlaying(o.voice); });
    if (VoiceCount() == 0) return false;
    if (volume != appliedVolume_ || mute != appliedMute_ || s->ListenerVolume() != appliedListener_)
        Relevel();
    return true;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace rt
