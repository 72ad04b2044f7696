#pragma once
// MixerBackend: the AudioBackend that makes sound, on SDL2_mixer. It opens the audio device at
// 44.1 kHz stereo with 32 mixing channels and doubles them whenever every channel is busy, so a burst
// of overlapping one-shots never drops a sound. Clips are decoded into mixer chunks on first use and
// kept for the backend's life (the game's sounds are few and small).
//
// Without an audio device (or when SDL_mixer fails to open one) it logs one warning and stays silent:
// every Play returns no voice, and the game goes on.
#include <map>
#include <memory>
#include <vector>

#include "runtime/audio/audio_backend.hpp"

struct Mix_Chunk;

namespace rt {

class MixerBackend : public AudioBackend {
  public:
    MixerBackend();
    ~MixerBackend() override;
    MixerBackend(const MixerBackend&) = delete;
    MixerBackend& operator=(const MixerBackend&) = delete;

    /// The device is open and sound can play.
    bool IsOpen() const { return open_; }
    /// Mixing channels allocated now.
    int ChannelCount() const { return static_cast<int>(channelVoice_.size()); }

    void Load(const std::shared_ptr<const AudioClip>& clip) override;
    Voice Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override;
    void Stop(Voice voice) override;
    void SetVolume(Voice voice, float volume) override;
    bool IsPlaying(Voice voice) const override;
    void PauseAll() override;
    void ResumeAll() override;

  private:
    static constexpr int kFirstChannels = 32;
    struct Decoded {
        std::shared_ptr<const AudioClip> clip;  // keeps the serial unique while the chunk lives
        Mix_Chunk* chunk = nullptr;             // null: the mixer could not decode it (logged once)
    };
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
    /// The channel of `voice` when it still plays there, else -1.
    int ChannelOf(Voice voice) const;

    bool open_ = false;
    bool paused_ = false;
    std::map<uint64_t, Decoded> chunks_;
    std::vector<Voice> channelVoice_;  // what each channel was last started with
    uint64_t lastSerial_ = 0;
};

}  // namespace rt
