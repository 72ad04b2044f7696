#pragma once
// AudioSource: a sound emitter on an object. It plays its `clip` (Play, once or looping) and any
// number of overlapping one-shots (PlayOneShot), all at its volume, through the world's AudioService.
//
// - Play() restarts the clip from its beginning; it does not touch one-shots. Changing `clip` while it
//   plays changes nothing until the next Play (a one-shot is never stopped by a clip change).
// - Stop() stops the clip and every one-shot of this source.
// - IsPlaying(): the clip or a one-shot of this source is still sounding.
// - SetVolume / SetMute re-level playing sounds at once; writing the fields directly takes effect by
//   the next frame. A muted source keeps playing, silently (so unmuting picks up where it is).
// - playOnAwake: the clip plays each time the source becomes enabled with its object active, as
//   engines do. Disabling the source, deactivating or destroying its object stops all its sounds.
// - A null or silent clip plays nothing and logs nothing (the clip itself logged its problem once).
//
// Final volume of a sound = volume x one-shot scale x the listener volume, 0 when muted.
#include <memory>
#include <vector>

#include "runtime/audio/audio_backend.hpp"
#include "runtime/scene/component.hpp"
#include "runtime/scene/registry.hpp"

namespace rt {

class AudioClip;
class AudioService;

class AudioSource : public Component {
    RT_COMPONENT(AudioSource)

  public:
    AudioSource() = default;
    /// Copies the configuration; the copy plays nothing until asked (or until it wakes with playOnAwake).
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;

    void Play();
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    void Stop();
    bool IsPlaying() const;
    void SetVolume(float v);
    void SetMute(bool m);
    /// Sounds of this source playing now (the clip and the one-shots).
    size_t VoiceCount() const { return oneShots_.size() + (mainVoice_ ? 1 : 0); }

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(KindBuilder<AudioSource>& k);

  private:
    friend class AudioService;
    struct OneShot {
        Voice voice;
        float scale;
    };
    AudioService* Service() const;
    float FinalVolume(float scale) const;
    void Relevel();
    /// Lets go of finished voices and re-levels after a direct field write; false once nothing sounds.
    bool Refresh();
    void AfterStart();

    Voice mainVoice_ = 0;
    std::vector<OneShot> oneShots_;
    // What the playing sounds were last levelled for, to notice direct field writes.
    float appliedVolume_ = 1.0f;
    bool appliedMute_ = false;
    float appliedListener_ = 1.0f;
    int soundingIndex_ = -1;  // slot in AudioService::sounding_
};

}  // namespace rt
