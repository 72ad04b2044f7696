#include "game/props/switcher_object.hpp"

#include "game/core/game_manager.hpp"
#include "game/core/item_mover.hpp"
#include "game/props/press_box.hpp"
#include "game/props/props_dump.hpp"
#include "runtime/anim/animator.hpp"
#include "runtime/audio/audio_clip.hpp"
#include "runtime/audio/audio_source.hpp"
#include "runtime/core/log.hpp"
#include "runtime/input/input_service.hpp"
#include "runtime/physics/box_collider.hpp"
#include "runtime/render/particle_emitter.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/store/key_value_store.hpp"

namespace game {

SwitcherObject::SwitcherObject(const SwitcherObject& other)
    : rt::Behaviour(other),
      isParticleSystemBased(other.isParticleSystemBased),
      arrayOfToTurnOn(other.arrayOfToTurnOn),
      isAlreadyOn(other.isAlreadyOn),
      arrayOfParticleSystems(other.arrayOfParticleSystems),
      isParticleLoopBased(other.isParticleLoopBased),
      tappingSound(other.tappingSound),
      audioSourceObject(other.audioSourceObject),
      touchCount(other.touchCount),
      isTapped(other.isTapped),
      isBathRoom(other.isBathRoom),
      switchBtn(other.switchBtn) {}

void SwitcherObject::Start() {
    if (isAlreadyOn) touchCount = false;
    rt::Node& node = GetNode();
    if (!audioSourceObject.Get()) audioSourceObject = node.GetComponent<rt::AudioSource>();
    if (auto* box = node.GetComponent<rt::BoxCollider>()) box->SetTrigger(true);
    if (!audioSourceObject.Get()) {
        auto* source = node.AddComponent<rt::AudioSource>();
        source->playOnAwake = false;
        source->loop = true;
        source->volume = 0.3f;
        audioSourceObject = source;
    }
}

void SwitcherObject::OnEnable() {
    if (!isTapped) return;
    rt::AudioSource* source = audioSourceObject.Get();
    if (touchCount) {
        StopSound();
        StartEffects(false);
    } else {
        if (source) source->Play();
        StartEffects(true);
    }
}

void SwitcherObject::OnDisable() {
    locks_.GiveBack();
}

void SwitcherObject::Update() {
    rt::InputService* input = GetWorld().FindService<rt::InputService>();
    if (!input) return;
    if (input->MouseButtonDown(0)) {
        // The pointer is read directly, so a press on a button or popup above the switch must be
        // told apart here.
        if (!input->IsPointerOverUi() && !input->UiHoldsSelection()) {
            const rt::Vec2 m = input->MousePosition();
            if (auto p = PressBox::WorldPoint(GetWorld(), rt::Vec3{m.x, m.y, 0})) Tapped(*p);
        }
    }
    if (input->MouseButtonUp(0)) Up();
}

void SwitcherObject::Up() {
    locks_.FingerLifted(false);
}

bool SwitcherObject::FiresOnceWithoutEffect() {
    if (!isParticleSystemBased || isParticleLoopBased) return false;
    if (!arrayOfParticleSystems.empty() && arrayOfParticleSystems.front().Get()) return false;
    if (!warnedNoEffect_) {
        warnedNoEffect_ = true;
        rt::Log::Warning(Component::Describe() +
                         ": fires once but has no first particle effect to time its sound; it does nothing");
    }
    return true;
}

void SwitcherObject::Tapped(rt::Vec3 p) {
    const GameManager& gm = GameManager::Instance();
    if (gm.ForUI || gm.ForMiniGame || ItemMover::selectedItem->Get()) return;
    if (!PressBox::Hits(PressBox::OfBoxCollider(&GetNode()), p)) return;
    if (FiresOnceWithoutEffect()) return;
    locks_.TakeCamera();
    Toggle(true);
}

void SwitcherObject::CustomCallFromOthers() {
    if (FiresOnceWithoutEffect()) return;
    Toggle(false);
}

void SwitcherObject::ShowAtOnce(bool on, bool tapped) {
    // A switch that only fires once is never on.
    if (IsOn() != on && !(isParticleSystemBased && !isParticleLoopBased)) {
        quiet_ = true;
        Toggle(false);
        quiet_ = false;
    }
    isTapped = tapped;
}

void SwitcherObject::StopSound() {
    if (rt::AudioSource* source = audioSourceObject.Get()) {
        source->Stop();
        source->clip = nullptr;
    }
}

void SwitcherObject::StartEffects(bool start) {
    for (const auto& h : arrayOfParticleSystems)
        if (rt::ParticleEmitter* e = h.Get()) {
            if (start)
                e->Play();
            else
                e->Stop();
        }
}

void SwitcherObject::Toggle(bool byTap) {
    rt::AudioSource* source = audioSourceObject.Get();
    if (!isParticleSystemBased) {
        if (isParticleLoopBased) {
            if (touchCount) {
                if (source) {
                    source->clip = tappingSound;
                    source->Play();
                }
            } else {
                StopSound();
            }
        } else if (!quiet_ && source && tappingSound && rt::KeyValueStore::Game().Get("Music", 0) == 1) {
            source->PlayOneShot(tappingSound);
        }
        for (const auto& h : arrayOfToTurnOn)
            if (rt::Node* n = h.Get()) n->SetActive(!n->ActiveSelf());
        if (byTap) isTapped = true;
        touchCount = !touchCount;
        return;
    }
    auto animateKnob = [&](const char* line, const char* state) {
        if (!byTap || !isBathRoom) return;
        rt::Log::Debug(line);
        if (rt::Node* knob = switchBtn.Get())
            if (auto* animator = knob->GetComponent<rt::Animator>()) animator->Play(state);
    };
    if (touchCount) {
        if (source) {
            source->clip = tappingSound;
            source->Play();
        }
        StartEffects(true);
        animateKnob("11", "temp_rotation 1");
        if (isParticleLoopBased) {
            if (byTap) isTapped = true;
            touchCount = false;
        } else {
            // Each firing stops the sound after the first effect's duration; a later firing does not
            // cancel an earlier one's stop.
            const float wait = arrayOfParticleSystems.front().Get()->duration;
            rt::Handle<rt::AudioSource> src(source);
            StartSequence(rt::Sequence().Wait(wait).Do([src] {
                if (rt::AudioSource* s = src.Get()) {
                    s->Stop();
                    s->clip = nullptr;
                }
            }));
        }
        return;
    }
    StopSound();
    StartEffects(false);
    animateKnob("12", "temp_rotation 2");
    if (byTap) isTapped = true;
    touchCount = true;
}

nlohmann::json SwitcherObject::DumpState() const {
    const rt::AudioSource* source = audioSourceObject.Get();
    rt::Json objects = rt::Json::array();
    for (const auto& h : arrayOfToTurnOn)
        if (const rt::Node* n = h.Get())
            objects.push_back({{"path", n->Path()}, {"active", n->ActiveSelf()}});
    rt::Json effects = rt::Json::array();
    for (const auto& h : arrayOfParticleSystems)
        if (const rt::ParticleEmitter* e = h.Get())
            effects.push_back({{"path", e->GetNode().Path()}, {"emitting", e->IsEmitting()}});
    return rt::Json{{"path", GetNode().Path()},
                    {"on", IsOn()},
                    {"isTapped", isTapped},
                    {"clip", source && source->clip ? rt::Json(source->clip->Name()) : rt::Json()},
                    {"playing", source && source->IsPlaying()},
                    {"objects", std::move(objects)},
                    {"effects", std::move(effects)}};
}

void SwitcherObject::Describe(rt::KindBuilder<SwitcherObject>& k) {
    k.Field("isParticleSystemBased", &SwitcherObject::isParticleSystemBased)
        .Field("arrayOfToTurnOn", &SwitcherObject::arrayOfToTurnOn)
        .Field("isAlreadyOn", &SwitcherObject::isAlreadyOn)
        .Field("arrayOfParticleSystems", &SwitcherObject::arrayOfParticleSystems)
        .Field("isParticleLoopBased", &SwitcherObject::isParticleLoopBased)
        .Field("tappingSound", &SwitcherObject::tappingSound)
        .Field("audioSourceObject", &SwitcherObject::audioSourceObject)
        .Field("touchCount", &SwitcherObject::touchCount)
        .Field("isTapped", &SwitcherObject::isTapped)
        .Field("isBathRoom", &SwitcherObject::isBathRoom)
        .Field("switchBtn", &SwitcherObject::switchBtn)
        .Method("CustomCallFromOthers", &SwitcherObject::CustomCallFromOthers)
        .Method("Up", &SwitcherObject::Up);
}

}  // namespace game
