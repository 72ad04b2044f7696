#include "game/garden/water_can.hpp"

#include <algorithm>
#include <cmath>

#include "runtime/audio/audio_source.hpp"
#include "runtime/render/particle_emitter.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"

namespace game {

WaterCan::WaterCan(const WaterCan& other)
    : rt::Behaviour(other),
      LowerLayer(other.LowerLayer),
      UpperLayer(other.UpperLayer),
      CanToRotate(other.CanToRotate),
      IsFilling(other.IsFilling),
      IsEmpty(other.IsEmpty),
      waterParticles(other.waterParticles),
      pourSound(other.pourSound),
      pourSource(other.pourSource) {}

float WaterCan::LowerHeight() const {
    const rt::SpriteRenderer* s = LowerLayer.Get();
    return s ? s->size.y : 0.0f;
}

float WaterCan::UpperHeight() const {
    const rt::SpriteRenderer* s = UpperLayer.Get();
    return s ? s->size.y : 0.0f;
}

float WaterCan::WaterLevel() const {
    return (LowerHeight() + UpperHeight()) / (kLowerFull + kUpperFull);
}

float WaterCan::TiltAngle() const {
    const rt::Node* n = CanToRotate.Get();
    if (!n) return 0.0f;
    float z = n->Euler().z;
    if (z > 180) z -= 360;
    return z;
}

bool WaterCan::IsUpright() const {
    return !tilt_.IsActive() && std::fabs(TiltAngle()) < 0.01f;
}

void WaterCan::SetWaterLevel(float level) {
    const float h = std::clamp(level, 0.0f, 1.0f) * (kLowerFull + kUpperFull);
    SetHeight(LowerLayer.Get(), std::min(kLowerFull, h));
    SetHeight(UpperLayer.Get(), std::max(0.0f, h - kLowerFull));
}

void WaterCan::SetHeight(rt::SpriteRenderer* layer, float h) {
    if (layer) layer->size.y = h;
}

void WaterCan::Start() {
    IsFilling = false;
    IsEmpty = false;
    if (pourSound && !pourSource) {
        auto* source = GetNode().AddComponent<rt::AudioSource>();
        source->playOnAwake = false;
        source->loop = true;
        pourSource = source;
    }
}

void WaterCan::Pour(bool pouring) {
    IsEmpty = pouring;
    if (rt::ParticleEmitter* ps = waterParticles.Get()) {
        if (pouring)
            ps->Play();
        else
            ps->Stop();
    }
    if (rt::AudioSource* source = pourSource.Get()) {
        if (pouring && pourSound) {
            source->clip = pourSound;
            source->loop = true;
            source->Play();
        } else if (!pouring) {
            source->Stop();
        }
    }
}

void WaterCan::TiltTo(float angle, bool thenPour) {
    // One tilt at a time: a tilt left running would finish later and undo the newer one (and a
    // finishing tilt towards the patch would start pouring after the can has left it).
    tilt_.Kill();
    rt::Node* n = CanToRotate.Get();
    if (!n) {
        if (thenPour) Pour(true);
        return;
    }
    tilt_ = rt::Tween::Rotate(*n, rt::Vec3{0, 0, angle}, kTiltTime);
    if (thenPour) {
        rt::Handle<WaterCan> self(this);
        tilt_.OnComplete([self] {
            if (WaterCan* me = self.Get()) me->Pour(true);
        });
    }
}

void WaterCan::WaterPlant() {
    TiltTo(kTiltAngle, true);
}

void WaterCan::StopWatering() {
    if (IsEmpty) Pour(false);
    TiltTo(0, false);
}

void WaterCan::Update() {
    const float step = kFlow * DeltaTime();
    rt::SpriteRenderer* lower = LowerLayer.Get();
    rt::SpriteRenderer* upper = UpperLayer.Get();
    if (IsFilling) {
        if (UpperHeight() < kUpperFull) {
            if (LowerHeight() < kLowerFull)
                SetHeight(lower, std::min(kLowerFull, LowerHeight() + step));
            else
                SetHeight(upper, std::min(kUpperFull, UpperHeight() + step));
        }
        if (UpperHeight() >= kUpperFull) IsFilling = false;
    }
    if (IsEmpty) {
        if (LowerHeight() <= 0) {
            // Dry: the stream stops and the can stands up again, so it is not left leaning over the
            // patch with nothing to pour.
            Pour(false);
            TiltTo(0, false);
        } else if (UpperHeight() > 0) {
            SetHeight(upper, std::max(0.0f, UpperHeight() - step));
        } else {
            SetHeight(lower, std::max(0.0f, LowerHeight() - step));
        }
    }
}

void WaterCan::OnDisable() {
    // Nothing runs this can's pouring any more: stop the stream and its sound, and stand it up at once
    // (a tilt would finish and start pouring again).
    tilt_.Kill();
    if (IsEmpty) Pour(false);
    if (rt::AudioSource* source = pourSource.Get()) source->Stop();
    if (rt::Node* n = CanToRotate.Get()) n->SetRotation(rt::Quat{});
}

void WaterCan::Describe(rt::KindBuilder<WaterCan>& k) {
    k.Field("LowerLayer", &WaterCan::LowerLayer)
        .Field("UpperLayer", &WaterCan::UpperLayer)
        .Field("CanToRotate", &WaterCan::CanToRotate)
        .Field("IsFilling", &WaterCan::IsFilling)
        .Field("IsEmpty", &WaterCan::IsEmpty)
        .Field("waterParticles", &WaterCan::waterParticles)
        .Field("pourSound", &WaterCan::pourSound)
        .Field("pourSource", &WaterCan::pourSource)
        .Method("WaterPlant", &WaterCan::WaterPlant)
        .Method("StopWatering", &WaterCan::StopWatering);
}

}  // namespace game
