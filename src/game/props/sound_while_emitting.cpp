#include "game/props/sound_while_emitting.hpp"

#include "runtime/audio/audio_clip.hpp"
#include "runtime/audio/audio_source.hpp"
#include "runtime/data/codecs.hpp"
#include "runtime/render/particle_emitter.hpp"
#include "runtime/scene/node.hpp"

namespace game {

void SoundWhileEmitting::LateUpdate() {
    rt::AudioSource* s = source.Get();
    if (!s) return;
    const rt::ParticleEmitter* e = effect.Get();
    const bool emitting = e && e->IsActiveAndEnabled() && e->IsEmitting();
    if (emitting && !s->IsPlaying())
        s->Play();
    else if (!emitting && s->IsPlaying())
        s->Stop();
}

void SoundWhileEmitting::OnDisable() {
    if (rt::AudioSource* s = source.Get()) s->Stop();
}

nlohmann::json SoundWhileEmitting::DumpState() const {
    const rt::AudioSource* s = source.Get();
    return rt::Json{{"path", GetNode().Path()},
                    {"clip", s && s->clip ? rt::Json(s->clip->Name()) : rt::Json()},
                    {"playing", s && s->IsPlaying()}};
}

void SoundWhileEmitting::Describe(rt::KindBuilder<SoundWhileEmitting>& k) {
    k.Field("effect", &SoundWhileEmitting::effect).Field("source", &SoundWhileEmitting::source);
}

}  // namespace game
