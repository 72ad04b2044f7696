#pragma once
// HandlingSoundsOfInstruments: a stand on which a music instrument plays when placed. The stand's
// node is the snap point the instrument is put on; while it holds a child and the "Music" preference
// is 1, the stand's music is heard. With isPlayOnAwake the music runs all the time from the start of
// the scene at volume 0, and placing or taking away the instrument only raises or lowers it, so every
// stand of a room plays its part of one tune in time with the others; without it, the music is started
// and stopped.
//
// Whom it talks to: its AudioSource (its own unless myAudio names another) and the "Music" preference
// in the game's key-value store. A stand enabled before it has started (as the scene loads) finds its
// source itself; a stand with no source at all plays nothing and says so once.
#include <nlohmann/json_fwd.hpp>

#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace rt {
class AudioSource;
}

namespace game {

class HandlingSoundsOfInstruments : public rt::Behaviour {
    RT_COMPONENT(HandlingSoundsOfInstruments)

  public:
    HandlingSoundsOfInstruments() = default;

    rt::Handle<rt::AudioSource> myAudio;
    /// Run-time state: an instrument stood on the stand at the last check.
    bool hasChild = false;
    /// The music plays all the time from the start, silent while no instrument stands here.
    bool isPlayOnAwake = true;

    void OnEnable() override;
    void Start() override;
    void Update() override;

    /// The music is heard: playing at a volume above 0.
    bool IsHeard() const;
    /// What --dump shows of it (see PropsDump).
    nlohmann::json DumpState() const;

    static void Describe(rt::KindBuilder<HandlingSoundsOfInstruments>& k);

  private:
    /// myAudio, looked up on the stand's own object when not set yet; null (said once) when none.
    rt::AudioSource* Source();
    static bool MusicOn();

    bool warnedNoSource_ = false;
};

}  // namespace game
