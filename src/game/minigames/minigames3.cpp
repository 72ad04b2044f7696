#include "game/minigames/minigames3.hpp"

#include "game/minigames/for_drag.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/tween/tween.hpp"

namespace game {

void minigames3::Describe(rt::KindBuilder<minigames3>& k) {
    k.Base<MiniGameController>()
        .Field("paintinglowcolor", &minigames3::paintinglowcolor)
        .Field("fullcolor", &minigames3::fullcolor)
        .Field("picture", &minigames3::picture)
        .Field("minigames1", &minigames3::minigames1)
        .Field("minigames2", &minigames3::minigames2)
        .Field("brush", &minigames3::brush)
        .Field("paint", &minigames3::paint)
        .Field("bgimg", &minigames3::bgimg)
        .Field("indi1", &minigames3::indi1)
        .Field("indi2", &minigames3::indi2)
        .Field("glue", &minigames3::glue)
        .Field("crack", &minigames3::crack)
        .Field("filled", &minigames3::filled)
        .Field("indi3", &minigames3::indi3)
        .Field("indi4", &minigames3::indi4)
        .Field("SeperateMask", &minigames3::SeperateMask)
        .Method("MiniGames1Started", &minigames3::MiniGames1Started)
        .Method("MiniGames2Started", &minigames3::MiniGames2Started)
        .Method("filling", &minigames3::filling)
        .Method("OnGlue", &minigames3::OnGlue);
}

void minigames3::CollectStageObjects(int stage, std::vector<rt::Node*>& out) const {
    if (stage == 1) {
        for (const auto* h : {&paintinglowcolor, &fullcolor, &minigames1, &paint, &indi1, &indi2})
            Collect(out, *h);
        Collect(out, brush);
    } else {
        for (const auto* h : {&picture, &minigames2, &crack, &filled, &indi3, &indi4}) Collect(out, *h);
        Collect(out, glue);
    }
    Collect(out, bgimg);
    Collect(out, SeperateMask);
    Collect(out, stage == 1 ? stage1Reward : stage2Reward);
}

void minigames3::ShowMendedLook(int stage) {
    if (stage == 1) {
        SetShown(paintinglowcolor, false);
        SetShown(fullcolor, true);
    } else {
        SetShown(picture, false);
    }
}

// ---- Stage 1: painting

void minigames3::MiniGames1Started() {
    if (!BeginStage(1)) return;
    SetShown(SeperateMask, false);
    Click();
    Ready(brush.Get());
    SetShown(minigames1, true);
    SetShown(bgimg, true);
    SetShown(indi1, true);
}

void minigames3::filling() {
    rt::Node* p = paint.Get();
    SetOpacity(p, Opacity(p) + 0.1f);
    if (Opacity(p) <= 0.98f) return;
    SetShown(indi1, false);
    SetShown(indi2, false);
    ForDrag* b = brush.Get();
    Lock(b);
    rt::Handle<minigames3> self(this);
    auto done = [self] {
        minigames3* m = self.Get();
        if (!m) return;
        SetShown(m->minigames1, false);
        SetShown(m->bgimg, false);
        m->EndStage(1);
        SetShown(m->SeperateMask, true);
        m->ShowMendedLook(1);
    };
    if (!b) return done();
    rt::Tween::LocalMove(b->GetNode(), {1.35f, -1.4f, 0}, 1.0f).OnComplete(done);
}

// ---- Stage 2: picture

void minigames3::MiniGames2Started() {
    if (!BeginStage(2)) return;
    SetShown(SeperateMask, false);
    Click();
    SetShown(minigames2, true);
    SetShown(bgimg, true);
    ForDrag* g = glue.Get();
    if (!g) return;
    rt::Handle<minigames3> self(this);
    rt::Tween::LocalMoveX(g->GetNode(), -4, 1.0f).OnComplete([self] {
        minigames3* m = self.Get();
        if (!m) return;
        Ready(m->glue.Get());
        SetShown(m->indi3, true);
    });
}

void minigames3::OnGlue() {
    rt::Node* f = filled.Get();
    rt::Node* c = crack.Get();
    SetOpacity(f, Opacity(f) + 0.1f);
    SetOpacity(c, Opacity(c) - 0.1f);
    if (Opacity(f) <= 0.98f) return;
    SetShown(indi3, false);
    SetShown(indi4, false);
    SetOpacity(c, 0);
    ForDrag* g = glue.Get();
    if (g) SetOpacity(&g->GetNode(), 1);
    Lock(g);
    rt::Handle<minigames3> self(this);
    auto done = [self] {
        minigames3* m = self.Get();
        if (!m) return;
        SetShown(m->minigames2, false);
        SetShown(m->bgimg, false);
        m->EndStage(2);
        SetShown(m->SeperateMask, true);
        m->ShowMendedLook(2);
    };
    if (!g) return done();
    rt::Tween::LocalMove(g->GetNode(), {-4, 0, 0}, 1.0f).OnComplete(done);
}

}  // namespace game
