#include "game/minigames/for_collision.hpp"

#include "game/core/game_manager.hpp"
#include "game/interaction/sound_manager.hpp"
#include "game/minigames/minigames1.hpp"
#include "game/minigames/minigames4.hpp"
#include "runtime/anim/animator.hpp"
#include "runtime/anim/clip_player.hpp"
#include "runtime/core/log.hpp"
#include "runtime/physics/collider.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"

namespace game {
namespace {

constexpr float kSoundSeconds = 1.2f;

template <class Controller>
Controller* ControllerOn(const rt::Handle<rt::Node>& mini, const forCollision& spot) {
    rt::Node* m = mini.Get();
    Controller* c = m ? m->GetComponent<Controller>() : nullptr;
    if (!c)
        rt::Log::Warning(static_cast<const rt::Component&>(spot).Describe() + ": 'mini' carries no " +
                         Controller::kKindName + "; the spot's phase is not reported");
    return c;
}

}  // namespace

void forCollision::Describe(rt::KindBuilder<forCollision>& k) {
    k.Field("on", &forCollision::on)
        .Field("off", &forCollision::off)
        .Field("windowmud", &forCollision::windowmud)
        .Field("mud", &forCollision::mud)
        .Field("change", &forCollision::change)
        .Field("first", &forCollision::first)
        .Field("second", &forCollision::second)
        .Field("windows", &forCollision::windows)
        .Field("iskitchen", &forCollision::iskitchen)
        .Field("mini", &forCollision::mini)
        .Method("Soundoff", &forCollision::Soundoff);
}

float forCollision::Opacity() const {
    const auto* s = GetNode().GetComponent<rt::SpriteRenderer>();
    return s ? s->color.a : 0.0f;
}

void forCollision::SetOpacity(float alpha) {
    if (auto* s = GetNode().GetComponent<rt::SpriteRenderer>()) s->color = {1, 1, 1, alpha};
}

void forCollision::EnableAnimation() {
    if (auto* player = GetNode().GetComponent<rt::ClipPlayer>()) player->SetEnabled(true);
    if (auto* animator = GetNode().GetComponent<rt::Animator>()) animator->SetEnabled(true);
}

void forCollision::Soundoff() {
    GameManager::Instance().Forsound = false;
    ownsSound_ = false;
}

void forCollision::OnDisable() {
    // Its pending Soundoff dies with it (calls stop with their owner), and with them would go the
    // only thing that clears the flag: every tool would stay silent for the rest of the run.
    if (ownsSound_) Soundoff();
}

void forCollision::ContactSound(bool spray) {
    GameManager& gm = GameManager::Instance();
    if (gm.Forsound) return;
    if (SoundManager* sm = SoundManager::instance->Get()) sm->PlayEffect(spray ? sm->spray : sm->wiper);
    gm.Forsound = true;
    ownsSound_ = true;
    Invoke("Soundoff", kSoundSeconds);
}

void forCollision::OnTriggerEnter(rt::Collider& other) {
    const std::string& name = other.GetNode().Name();
    if (name == first && !on) {
        EnableAnimation();
        SetOpacity(Opacity() + change);
        ContactSound(windows);
        if (Opacity() >= 1) {
            if (!windowmud) {
                SetOpacity(1);
                if (iskitchen) {
                    if (auto* c = ControllerOn<minigames4>(mini, *this)) c->OnSponge();
                } else if (auto* c = ControllerOn<minigames1>(mini, *this)) {
                    c->OnClean1();
                }
            }
            on = true;
        }
    }
    if (name == second && !off) {
        SetOpacity(Opacity() - change);
        ContactSound(false);
        if (Opacity() <= 0) {
            if (!windowmud)
                if (auto* c = ControllerOn<minigames1>(mini, *this)) c->OnClean2();
            if (mud)
                if (auto* c = ControllerOn<minigames1>(mini, *this)) c->OnClean2();
            off = true;
        }
    }
}

}  // namespace game
