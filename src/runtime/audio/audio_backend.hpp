#pragma once
// AudioBackend: what the AudioService needs from whatever makes the sound. Two exist: MixerBackend
// (SDL2_mixer, the real thing) and RecordingBackend (writes every call down, for tests). The service
// computes final volumes (source volume x one-shot scale x listener volume, 0 when muted), so a
// backend only plays, stops and re-levels voices.
//
// A Voice is one playing sound. Its id is never reused, so stopping a voice that already ended (and
// whose channel now plays something else) does nothing.
#include <cstdint>
#include <memory>

namespace rt {

class AudioClip;

using Voice = uint64_t;  // 0 = no voice

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    /// Prepares a clip for playing (decodes it); Play does this itself when needed. Main thread.
    virtual void Load(const std::shared_ptr<const AudioClip>& clip) = 0;
    /// Starts `clip` at `volume` (0..1), looping until stopped when `loop`. Returns 0 when nothing plays.
    virtual Voice Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual void SetVolume(Voice voice, float volume) = 0;
    virtual bool IsPlaying(Voice voice) const = 0;
    /// Holds every voice where it is (the app went to the background); voices started meanwhile are held too.
    virtual void PauseAll() = 0;
    virtual void ResumeAll() = 0;
    /// Real seconds since the last call, once a frame (the recording backend's clock; the mixer ignores it).
    virtual void Advance(float /*seconds*/) {}
};

}  // namespace rt
