#include "game/minigames/minigames4.hpp"

#include <algorithm>

#include "game/interaction/sound_manager.hpp"
#include "game/minigames/for_drag.hpp"
#include "runtime/anim/animator.hpp"
#include "runtime/anim/clip_player.hpp"
#include "runtime/core/log.hpp"
#include "runtime/render/particle_emitter.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/tween/tween.hpp"

namespace game {
namespace {

constexpr int kDishes = 3;

}  // namespace

void minigames4::Describe(rt::KindBuilder<minigames4>& k) {
    k.Base<MiniGameController>()
        .Field("sinkmain", &minigames4::sinkmain)
        .Field("Door", &minigames4::Door)
        .Field("open", &minigames4::open)
        .Field("close", &minigames4::close)
        .Field("btn", &minigames4::btn)
        .Field("minigame1", &minigames4::minigame1)
        .Field("minigame2", &minigames4::minigame2)
        .Field("bgimg", &minigames4::bgimg)
        .Field("brokenglass", &minigames4::brokenglass)
        .Field("glass", &minigames4::glass)
        .Field("indi1", &minigames4::indi1)
        .Field("ind2", &minigames4::ind2)
        .Field("indi3", &minigames4::indi3)
        .Field("cabinet", &minigames4::cabinet)
        .Field("isRemove", &minigames4::isRemove)
        .Field("dirty", &minigames4::dirty)
        .Field("cleaned", &minigames4::cleaned)
        .Field("drop", &minigames4::drop)
        .Field("sponge", &minigames4::sponge)
        .Field("tap", &minigames4::tap)
        .Field("indi4", &minigames4::indi4)
        .Field("indi5", &minigames4::indi5)
        .Field("indi6", &minigames4::indi6)
        .Field("sink", &minigames4::sink)
        .Field("water", &minigames4::water)
        .Field("splash", &minigames4::splash)
        .Field("current", &minigames4::current)
        .Field("target", &minigames4::target)
        .Field("counter", &minigames4::counter)
        .Method("MiniGames1Started", &minigames4::MiniGames1Started)
        .Method("MiniGames2Started", &minigames4::MiniGames2Started)
        .Method("TabParticle", &minigames4::TabParticle)
        .Method("GlassRemoved", &minigames4::GlassRemoved)
        .Method("ItemPlaced", &minigames4::ItemPlaced)
        .Method("OnSponge", &minigames4::OnSponge)
        .Method("splashOn", &minigames4::splashOn)
        .Method("splashoff", &minigames4::splashoff)
        .Method("OnCleaned", &minigames4::OnCleaned);
}

void minigames4::CollectStageObjects(int stage, std::vector<rt::Node*>& out) const {
    if (stage == 1) {
        for (const auto* h : {&Door, &open, &close, &btn, &minigame1, &indi1, &ind2, &indi3, &cabinet})
            Collect(out, *h);
        Collect(out, brokenglass);
        Collect(out, glass);
    } else {
        for (const auto* h : {&sinkmain, &minigame2, &tap, &indi4, &indi5, &indi6, &sink}) Collect(out, *h);
        Collect(out, dirty);
        Collect(out, cleaned);
        Collect(out, drop);
        Collect(out, sponge);
        Collect(out, water);
        Collect(out, splash);
    }
    Collect(out, bgimg);
    Collect(out, stage == 1 ? stage1Reward : stage2Reward);
}

void minigames4::ResetStageState(int stage) {
    if (stage == 1) {
        isRemove = false;
        return;
    }
    current = 0;
    target = 0;
    counter = 0;
}

void minigames4::ShowMendedLook(int stage) {
    if (stage == 1) {
        // The broken door went when the close-up opened; the cabinet comes back with its new glass.
        SetShown(Door, false);
        for (const auto* h : {&open, &close, &btn}) SetShown(*h, true);
    } else {
        // The dirty pile went into the close-up; the clean pile is the stage's reward.
        SetShown(sinkmain, false);
    }
}

int minigames4::DishCount() const {
    const size_t n = std::min({dirty.size(), cleaned.size(), drop.size(), static_cast<size_t>(kDishes)});
    return static_cast<int>(n);
}

bool minigames4::DishOk(const char* method) const {
    if (current >= 0 && current < DishCount()) return true;
    rt::Log::Warning(Component::Describe() + ": " + method + " with no dish " + std::to_string(current) +
                     " (there are " + std::to_string(DishCount()) + "); nothing to do");
    return false;
}

void minigames4::SetAnimationOn(rt::Node* node, bool on) {
    if (!node) return;
    if (auto* player = node->GetComponent<rt::ClipPlayer>()) player->SetEnabled(on);
    if (auto* animator = node->GetComponent<rt::Animator>()) animator->SetEnabled(on);
}

// ---- Stage 1: cabinet glass

void minigames4::MiniGames1Started() {
    if (!BeginStage(1)) return;
    if (ForDrag* b = brokenglass.Get()) {
        SetColliderOn(&b->GetNode(), true);
        Click();
        b->placed = false;
    }
    for (const auto* h : {&Door, &open, &close, &btn}) SetShown(*h, false);
    SetShown(minigame1, true);
    SetShown(bgimg, true);
    SetShown(indi1, true);
}

void minigames4::GlassRemoved() {
    rt::Handle<minigames4> self(this);
    if (!isRemove) {
        ForDrag* broken = brokenglass.Get();
        SetShown(indi1, false);
        SetShown(ind2, false);
        if (!broken) return;
        rt::Tween::Scale(broken->GetNode(), 0.0f, 0.5f);
        rt::Tween::LocalJump(broken->GetNode(), {5.5f, 0, 0}, 1, 1, 0.5f).OnComplete([self] {
            minigames4* m = self.Get();
            if (!m) return;
            if (ForDrag* b = m->brokenglass.Get()) b->GetNode().SetActive(false);
            SetShown(m->indi3, true);
            ForDrag* pane = m->glass.Get();
            if (!pane) return;
            rt::Tween::LocalMoveX(pane->GetNode(), -2.66f, 1.0f).OnComplete([self] {
                minigames4* m2 = self.Get();
                if (!m2) return;
                ForDrag* p = m2->glass.Get();
                if (p) SetColliderOn(&p->GetNode(), true);
                SetColliderOn(m2->cabinet.Get(), true);
                if (p) p->placed = false;
                m2->isRemove = true;
            });
        });
        return;
    }
    SetShown(indi1, false);
    SetShown(indi3, false);
    ForDrag* pane = glass.Get();
    auto done = [self] {
        minigames4* m = self.Get();
        if (!m) return;
        SetShown(m->minigame1, false);
        SetShown(m->bgimg, false);
        m->EndStage(1);
        m->ShowMendedLook(1);
    };
    if (!pane) return done();
    rt::Handle<ForDrag> ph(pane);
    rt::Tween::LocalJump(pane->GetNode(), {2.48f, 0, 0}, 1, 1, 0.5f).OnComplete([ph, done] {
        ForDrag* p = ph.Get();
        if (!p) return done();
        // Already there: this is the short pause before the cabinet comes back.
        rt::Tween::LocalMoveX(p->GetNode(), 2.48f, 0.5f).OnComplete(done);
    });
}

// ---- Stage 2: dishes

void minigames4::MiniGames2Started() {
    if (!BeginStage(2)) return;
    SetShown(sinkmain, false);
    if (DishOk("MiniGames2Started")) Ready(dirty[static_cast<size_t>(current)].Get());
    Click();
    SetShown(minigame2, true);
    SetShown(bgimg, true);
    SetShown(indi4, true);
}

void minigames4::ItemPlaced() {
    if (!DishOk("ItemPlaced")) return;
    rt::Node* spots = drop[static_cast<size_t>(current)].Get();
    target = spots ? static_cast<int>(spots->ChildCount()) : 0;
    counter = 0;
    if (target == 0) {
        // Nothing to scrub: the dish is as clean as scrubbing would make it.
        Scrubbed();
        return;
    }
    SetShown(indi6, true);
    Ready(sponge.Get());
    for (size_t i = 0; i < spots->ChildCount(); ++i) SetColliderOn(spots->Child(i), true);
}

void minigames4::OnSponge() {
    if (!DishOk("OnSponge")) return;
    ++counter;
    if (counter < target) return;
    Scrubbed();
}

void minigames4::Scrubbed() {
    SetShown(indi6, false);
    SetShown(indi5, false);
    ForDrag* s = sponge.Get();
    Lock(s);
    rt::Handle<minigames4> self(this);
    auto atTap = [self] {
        minigames4* m = self.Get();
        if (!m) return;
        if (ForDrag* sp = m->sponge.Get())
            if (rt::SpriteRenderer* r = SpriteOf(&sp->GetNode())) r->sortingLayerName = "Minigame";
        SetShown(m->indi5, true);
        rt::Log::Info("complete");
        SetShown(m->tap, true);
    };
    if (!s) return atTap();
    rt::Tween::LocalMove(s->GetNode(), {4, -2, 0}, 1.0f).OnComplete(atTap);
}

void minigames4::TabParticle() {
    if (!DishOk("TabParticle")) return;
    SetShown(tap, false);
    if (rt::ParticleEmitter* w = water.Get()) w->Play();
    if (SoundManager* sm = SoundManager::instance->Get()) sm->PlayLoop(sm->water);
    SetAnimationOn(drop[static_cast<size_t>(current)].Get(), true);
    if (ForDrag* d = dirty[static_cast<size_t>(current)].Get()) SetAnimationOn(&d->GetNode(), true);
    SetShown(indi5, false);
    Invoke("splashOn", 0.8f);
    Invoke("OnCleaned", 2.0f);
}

void minigames4::splashOn() {
    if (rt::ParticleEmitter* s = splash.Get()) s->Play();
    Invoke("splashoff", 2.0f);
}

void minigames4::splashoff() {
    if (rt::ParticleEmitter* s = splash.Get()) s->Stop();
}

void minigames4::OnCleaned() {
    if (SoundManager* sm = SoundManager::instance->Get()) sm->StopLoop();
    if (rt::ParticleEmitter* w = water.Get()) w->Stop();
    if (!DishOk("OnCleaned")) return;
    const size_t i = static_cast<size_t>(current);
    if (rt::Node* spots = drop[i].Get()) {
        SetAnimationOn(spots, false);
        spots->SetActive(false);
    }
    ForDrag* dish = dirty[i].Get();
    rt::Handle<minigames4> self(this);
    auto next = [self] {
        minigames4* m = self.Get();
        if (!m) return;
        ++m->current;
        if (m->current < m->DishCount()) {
            Ready(m->dirty[static_cast<size_t>(m->current)].Get());
            SetShown(m->indi4, true);
            SetColliderOn(m->sink.Get(), true);
            return;
        }
        SetShown(m->minigame2, false);
        SetShown(m->bgimg, false);
        m->EndStage(2);
    };
    if (!dish) return next();
    rt::Handle<rt::Node> cleanDish = cleaned[i];
    rt::Handle<ForDrag> dh(dish);
    // A 1 s pause (a move to where it already is), then the clean dish slides off to the right.
    rt::Tween::LocalMoveX(dish->GetNode(), dish->GetNode().LocalPosition().x, 1.0f)
        .OnComplete([dh, cleanDish, next] {
            if (rt::SpriteRenderer* r = SpriteOf(cleanDish.Get())) r->sortingOrder = 14;
            ForDrag* d = dh.Get();
            if (!d) return next();
            rt::Tween::LocalMoveX(d->GetNode(), 5, 1.0f).SetEase(rt::Ease::Linear).OnComplete([dh, next] {
                ForDrag* d2 = dh.Get();
                if (!d2) return next();
                rt::Tween::LocalMoveX(d2->GetNode(), 10, 1.0f).SetEase(rt::Ease::Linear).OnComplete(next);
            });
        });
}

}  // namespace game
