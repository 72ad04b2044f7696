#pragma once
// RecordingBackend: an AudioBackend for tests. It makes no sound; it writes every call down as an
// event list with clip names, volumes and loop flags, so a test asserts "played tap_soft.wav once at
// 0.5" without a sound card. It models which voices are playing from the clips' lengths and its own
// clock, which the AudioService advances by the real frame time (held while paused), so IsPlaying
// answers as it would on a device.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/audio/audio_backend.hpp"

namespace rt {

struct AudioEvent {
    enum class Kind { Play, Stop, Volume, PauseAll, ResumeAll };
    Kind kind = Kind::Play;
    std::string clip;  // the clip's file name; empty for PauseAll / ResumeAll
    float volume = 0;  // Play and Volume: the final volume
    bool loop = false;
    Voice voice = 0;
    double time = 0;  // the backend's clock when it happened
};

class RecordingBackend : public AudioBackend {
  public:
    void Load(const std::shared_ptr<const AudioClip>& clip) override;
    Voice Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override;
    void Stop(Voice voice) override;
    void SetVolume(Voice voice, float volume) override;
    bool IsPlaying(Voice voice) const override;
    void PauseAll() override;
    void ResumeAll() override;
    void Advance(float seconds) override;

    const std::vector<AudioEvent>& Events() const { return events_; }
    /// The events as lines: "play tap.wav 0.5", "play music.wav 0.3 loop", "stop music.wav",
    /// "volume music.wav 0", "pause all", "resume all". Volumes print with up to 3 significant digits.
    std::vector<std::string> Lines() const;
    /// How many times `clip` (a file name) was started; with volume >= 0, only at that volume (±0.001).
    int PlayCount(std::string_view clip, float volume = -1) const;
    /// Voices playing now, as "name volume[ loop]" lines in start order.
    std::vector<std::string> Playing() const;
    /// Forgets the events (voices keep playing).
    void ClearEvents() { events_.clear(); }
    double Clock() const { return clock_; }
    bool Paused() const { return paused_; }

  private:
    struct Live {
        std::string clip;
        float volume = 0;
        bool loop = false;
        double endsAt = 0;  // ignored when looping
    };
    void Note(AudioEvent::Kind kind, const std::string& clip, float volume, bool loop, Voice voice);

    std::vector<AudioEvent> events_;
    std::map<Voice, Live> live_;
    Voice lastVoice_ = 0;
    double clock_ = 0;
    bool paused_ = false;
};

}  // namespace rt
