#pragma once
// AudioService: the world's sound. It owns the backend (MixerBackend in the game, RecordingBackend
// in tests), the listener volume that scales every sound, and the app-wide pause. AudioSources talk
// to it; nothing else needs to.
//
// Once a frame (Stage::Input, before the frame steps) it advances the backend's clock by the real frame
// time and walks the sources that have voices: finished voices are let go, and a source whose volume or
// mute field was written directly since the last frame is re-levelled, so a plain field write is heard
// one frame later and AudioSource::SetVolume at once. The walk touches only sounding sources and
// allocates nothing.
//
// A world without an AudioService is silent: sources play nothing and say nothing.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/audio/audio_backend.hpp"
#include "runtime/scene/world.hpp"

namespace rt {

class AudioSource;
class RecordingBackend;

class AudioService : public Service {
  public:
    AudioService(World& world, std::unique_ptr<AudioBackend> backend);
    ~AudioService() override;
    AudioService(const AudioService&) = delete;
    AudioService& operator=(const AudioService&) = delete;

    /// The world's audio service, or null when the world has none.
    static AudioService* Find(const World& world) { return world.FindService<AudioService>(); }

    AudioBackend& Backend() { return *backend_; }
    /// The backend as a RecordingBackend (tests); null when it is another kind.
    RecordingBackend* Recording();

    /// Scales every sound, 0..1 (values outside are clamped). Playing sounds change at once.
    void SetListenerVolume(float volume);
    float ListenerVolume() const { return listenerVolume_; }

    /// Holds every sound (the app went to the background) and lets them go on again.
    void PauseAll();
    void ResumeAll();
    bool Paused() const { return paused_; }

    /// Runs once a frame from the world's Input stage; public for tests that drive it by hand.
    void Update(float realSeconds);

    /// How many times each clip was started (played or played once), by the clip's path, since the
    /// service was made: what a run let the player hear, for --dump and end-to-end tests.
    const std::map<std::string, int, std::less<>>& PlayCounts() const { return playCounts_; }

  private:
    friend class AudioSource;
    void Enlist(AudioSource& source);
    void CountPlay(const std::string& path);
    void Delist(AudioSource& source);

    World& world_;
    std::unique_ptr<AudioBackend> backend_;
    int hook_ = 0;
    float listenerVolume_ = 1;
    bool paused_ = false;
    std::vector<AudioSource*> sounding_;  // sources with at least one voice; each knows its slot
    std::map<std::string, int, std::less<>> playCounts_;
};

}  // namespace rt
