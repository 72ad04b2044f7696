#include "game/props/handling_sounds_of_instruments.hpp"

#include "game/props/props_dump.hpp"
#include "runtime/audio/audio_clip.hpp"
#include "runtime/audio/audio_source.hpp"
#include "runtime/core/log.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/store/key_value_store.hpp"

namespace game {

bool HandlingSoundsOfInstruments::MusicOn() {
    return rt::KeyValueStore::Game().Get("Music", 0) == 1;
}

rt::AudioSource* HandlingSoundsOfInstruments::Source() {
    if (!myAudio.Get()) myAudio = GetNode().GetComponent<rt::AudioSource>();
    rt::AudioSource* source = myAudio.Get();
    if (!source && !warnedNoSource_) {
        warnedNoSource_ = true;
        rt::Log::Warning(Component::Describe() + ": no audio source; the stand plays nothing");
    }
    return source;
}

void HandlingSoundsOfInstruments::Start() {
    rt::AudioSource* source = Source();
    if (!source) return;
    if (isPlayOnAwake)
        source->SetVolume(0);
    else
        source->playOnAwake = false;
}

void HandlingSoundsOfInstruments::OnEnable() {
    // The first enabling comes before Start, as the scene loads: the source is looked up here too.
    if (GetNode().ChildCount() == 0) return;
    rt::AudioSource* source = Source();
    if (!source) return;
    if (MusicOn()) {
        if (!isPlayOnAwake) source->Play();
        source->SetVolume(1);
    } else {
        if (!isPlayOnAwake) source->Stop();
        source->SetVolume(0);
    }
}

void HandlingSoundsOfInstruments::Update() {
    const bool holds = GetNode().ChildCount() > 0;
    if (!hasChild && holds) {
        hasChild = true;
        if (!MusicOn()) return;
        if (rt::AudioSource* source = Source()) {
            if (!isPlayOnAwake) source->Play();
            source->SetVolume(1);
        }
    } else if (hasChild && !holds) {
        hasChild = false;
        if (rt::AudioSource* source = Source()) {
            if (!isPlayOnAwake) source->Stop();
            source->SetVolume(0);
        }
    }
}

bool HandlingSoundsOfInstruments::IsHeard() const {
    const rt::AudioSource* source = myAudio.Get();
    return source && source->IsPlaying() && source->volume > 0 && !source->mute;
}

nlohmann::json HandlingSoundsOfInstruments::DumpState() const {
    const rt::AudioSource* source = myAudio.Get();
    const rt::Node* instrument = GetNode().Child(0);
    return rt::Json{{"path", GetNode().Path()},
                    {"hasChild", hasChild},
                    {"instrument", PropsDump::PathOf(instrument)},
                    {"clip", source && source->clip ? rt::Json(source->clip->Name()) : rt::Json()},
                    {"playing", source && source->IsPlaying()},
                    {"volume", source ? source->volume : 0.0f},
                    {"heard", IsHeard()}};
}

void HandlingSoundsOfInstruments::Describe(rt::KindBuilder<HandlingSoundsOfInstruments>& k) {
    k.Field("myAudio", &HandlingSoundsOfInstruments::myAudio)
        .Field("hasChild", &HandlingSoundsOfInstruments::hasChild)
        .Field("isPlayOnAwake", &HandlingSoundsOfInstruments::isPlayOnAwake);
}

}  // namespace game
