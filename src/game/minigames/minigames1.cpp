#include "game/minigames/minigames1.hpp"

#include "game/minigames/for_drag.hpp"
#include "runtime/core/log.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/tween/tween.hpp"
#include "runtime/ui/ui_button.hpp"

namespace game {
namespace {

constexpr int kNails = 4;
// Wiping reports beyond the sprayed spots: the mud spots count twice and the grime that needs no
// spray counts once; the scene is composed so that this many more come in.
constexpr int kExtraWipes = 5;

}  // namespace

void minigames1::Describe(rt::KindBuilder<minigames1>& k) {
    k.Base<MiniGameController>()
        .Field("StairsBroke", &minigames1::StairsBroke)
        .Field("StairsMended", &minigames1::StairsMended)
        .Field("cleaned", &minigames1::cleaned)
        .Field("dirty", &minigames1::dirty)
        .Field("bed", &minigames1::bed)
        .Field("minigame1", &minigames1::minigame1)
        .Field("minigame2", &minigames1::minigame2)
        .Field("bgimg", &minigames1::bgimg)
        .Field("btns1", &minigames1::btns1)
        .Field("logbtn", &minigames1::logbtn)
        .Field("screwbtn", &minigames1::screwbtn)
        .Field("indi8", &minigames1::indi8)
        .Field("block", &minigames1::block)
        .Field("block1", &minigames1::block1)
        .Field("block2", &minigames1::block2)
        .Field("screwdriver", &minigames1::screwdriver)
        .Field("remove1", &minigames1::remove1)
        .Field("remove2", &minigames1::remove2)
        .Field("indi1", &minigames1::indi1)
        .Field("indi2", &minigames1::indi2)
        .Field("indi3", &minigames1::indi3)
        .Field("indi4", &minigames1::indi4)
        .Field("nails", &minigames1::nails)
        .Field("placednails", &minigames1::placednails)
        .Field("nailcount", &minigames1::nailcount)
        .Field("isremoved", &minigames1::isremoved)
        .Field("indi6", &minigames1::indi6)
        .Field("indi7", &minigames1::indi7)
        .Field("sprayer", &minigames1::sprayer)
        .Field("cleaner", &minigames1::cleaner)
        .Field("drops", &minigames1::drops)
        .Field("countChild", &minigames1::countChild)
        .Method("MiniGame1Started", &minigames1::MiniGame1Started)
        .Method("OnLog", &minigames1::OnLog)
        .Method("OnScrew", &minigames1::OnScrew)
        .Method("MiniGame2Started", &minigames1::MiniGame2Started)
        .Method("OnLogremove", &minigames1::OnLogremove)
        .Method("OnLogPlaced", &minigames1::OnLogPlaced)
        .Method("OnPlacingNails", &minigames1::OnPlacingNails)
        .Method("OnScrewingNails", &minigames1::OnScrewingNails)
        .Method("OnClean1", &minigames1::OnClean1)
        .Method("OnClean2", &minigames1::OnClean2);
}

void minigames1::CollectStageObjects(int stage, std::vector<rt::Node*>& out) const {
    if (stage == 1) {
        for (const auto* h : {&StairsBroke, &StairsMended, &bed, &minigame1, &btns1, &indi8, &remove1,
                              &remove2, &indi1, &indi2, &indi3, &indi4})
            Collect(out, *h);
        for (const auto* t : {&block, &block1, &block2, &screwdriver}) Collect(out, *t);
        Collect(out, logbtn);
        Collect(out, screwbtn);
        Collect(out, nails);
        Collect(out, placednails);
    } else {
        for (const auto* h : {&cleaned, &dirty, &minigame2, &indi6, &indi7, &drops}) Collect(out, *h);
        Collect(out, sprayer);
        Collect(out, cleaner);
    }
    Collect(out, bgimg);
    Collect(out, stage == 1 ? stage1Reward : stage2Reward);
}

void minigames1::ResetStageState(int) {
    nailcount = 0;
    isremoved = false;
    countChild = 0;
}

void minigames1::ShowMendedLook(int stage) {
    if (stage == 1) {
        SetShown(StairsBroke, false);
        SetShown(StairsMended, true);
    } else {
        SetShown(cleaned, true);
        SetShown(dirty, false);
    }
}

ForDrag* minigames1::Nail(int index) const {
    if (index < 0 || index >= static_cast<int>(nails.size())) {
        rt::Log::Error(Component::Describe() + ": no nail " + std::to_string(index) + " in 'nails' (it has " +
                       std::to_string(nails.size()) + "; the stairs need " + std::to_string(kNails) + ")");
        return nullptr;
    }
    return nails[static_cast<size_t>(index)].Get();
}

rt::Node* minigames1::PlacedNail(int index) const {
    if (index < 0 || index >= static_cast<int>(placednails.size())) {
        rt::Log::Error(Component::Describe() + ": no nail " + std::to_string(index) +
                       " in 'placednails' (it has " + std::to_string(placednails.size()) +
                       "; the stairs need " + std::to_string(kNails) + ")");
        return nullptr;
    }
    return placednails[static_cast<size_t>(index)].Get();
}

// ---- Stage 1: stairs

void minigames1::MiniGame1Started() {
    if (!BeginStage(1)) return;
    nailcount = 0;
    SetShown(minigame1, true);
    Ready(block1.Get());
    SetShown(bgimg, true);
    Click();
    SetShown(indi1, true);
    SetShown(btns1, true);
}

void minigames1::OnLogremove() {
    if (!isremoved) {
        SetShown(indi2, true);
        Ready(block2.Get());
        isremoved = true;
        return;
    }
    if (rt::UiButton* b = logbtn.Get()) b->interactable = true;
    isremoved = false;
    SetColliderOn(bed.Get(), true);
}

void minigames1::OnLog() {
    Click();
    ForDrag* log = block.Get();
    if (!log || log->GetNode().ActiveInHierarchy()) return;
    log->GetNode().SetActive(true);
    log->GetNode().SetLocalPosition({1.9f, 1.18f, 0});
    SetShown(indi3, true);
    Ready(log);
}

void minigames1::OnLogPlaced() {
    ForDrag* log = block.Get();
    if (!log) return;
    rt::Handle<minigames1> self(this);
    if (!isremoved) {
        rt::Node* slot = remove1.Get();
        isremoved = true;
        if (!slot) return;
        rt::Tween::LocalJump(log->GetNode(), slot->LocalPosition(), 1, 1, 0.5f).OnComplete([self] {
            minigames1* c = self.Get();
            if (!c) return;
            SetShown(c->remove1, true);
            if (ForDrag* l = c->block.Get()) l->GetNode().SetActive(false);
        });
        return;
    }
    if (rt::UiButton* b = logbtn.Get()) b->interactable = false;
    Ready(Nail(nailcount));
    SetShown(indi8, true);
    rt::Node* slot = remove2.Get();
    if (!slot) return;
    rt::Tween::LocalJump(log->GetNode(), slot->LocalPosition(), 1, 1, 0.5f).OnComplete([self] {
        minigames1* c = self.Get();
        if (!c) return;
        if (ForDrag* l = c->block.Get()) l->GetNode().SetActive(false);
        SetShown(c->remove2, true);
        c->isremoved = false;
    });
}

void minigames1::OnPlacingNails() {
    if (rt::Node* hint = indi8.Get()) {
        const rt::Vec3 p = hint->Position();
        hint->SetPosition({p.x + 0.5f, p.y, 0});
    }
    ForDrag* nail = Nail(nailcount);
    rt::Node* shown = PlacedNail(nailcount);
    if (!nail) return;
    const rt::Node* hole = shown ? shown->Parent() : nullptr;
    const rt::Vec3 to = hole ? hole->LocalPosition() : nail->GetNode().LocalPosition();
    rt::Tween::Scale(nail->GetNode(), 0.5f, 0.5f);
    rt::Handle<minigames1> self(this);
    rt::Handle<ForDrag> nailHandle(nail);
    rt::Handle<rt::Node> shownHandle(shown);
    rt::Tween::LocalMove(nail->GetNode(), to, 0.5f).OnComplete([self, nailHandle, shownHandle] {
        minigames1* c = self.Get();
        if (!c) return;
        if (ForDrag* n = nailHandle.Get()) {
            if (rt::SpriteRenderer* s = SpriteOf(&n->GetNode())) s->sortingLayerName = "Minigame";
            n->GetNode().SetActive(false);
        }
        if (rt::Node* p = shownHandle.Get()) p->SetActive(true);
        ++c->nailcount;
        if (c->nailcount > kNails - 1) {
            if (rt::UiButton* b = c->screwbtn.Get()) b->interactable = true;
            return;
        }
        Ready(c->Nail(c->nailcount));
        SetShown(c->indi8, true);
    });
}

void minigames1::OnScrew() {
    Click();
    ForDrag* driver = screwdriver.Get();
    if (!driver || driver->GetNode().ActiveInHierarchy()) return;
    SetShown(indi4, true);
    driver->GetNode().SetActive(true);
    Ready(driver);
    // The nails throb while they wait for the screwdriver.
    for (const auto& h : placednails)
        if (rt::Node* n = h.Get()) rt::Tween::Scale(*n, 0.6f, 0.5f).SetLoops(-1, rt::LoopType::Restart);
    nailcount = 0;
}

void minigames1::OnScrewingNails() {
    if (rt::UiButton* b = screwbtn.Get()) b->interactable = false;
    ++nailcount;
    if (nailcount < kNails) return;
    ForDrag* driver = screwdriver.Get();
    Lock(driver);
    rt::Handle<minigames1> self(this);
    auto done = [self] {
        minigames1* c = self.Get();
        if (!c) return;
        rt::Log::Info("completed");
        SetShown(c->bgimg, false);
        SetShown(c->btns1, false);
        SetShown(c->minigame1, false);
        c->ShowMendedLook(1);
        c->EndStage(1);
    };
    if (!driver) return done();
    rt::Tween::LocalMove(driver->GetNode(), {2.1f, -2.35f, 0}, 1.0f).OnComplete(done);
}

// ---- Stage 2: cleaning

void minigames1::MiniGame2Started() {
    if (!BeginStage(2)) return;
    rt::Node* d = drops.Get();
    countChild = d ? static_cast<int>(d->ChildCount()) : 0;
    SetShown(minigame2, true);
    if (ForDrag* s = sprayer.Get()) {
        s->GetNode().SetActive(true);
        Ready(s);
    }
    SetShown(bgimg, true);
    Click();
    nailcount = 0;
    SetShown(indi6, true);
}

void minigames1::OnClean1() {
    ++nailcount;
    if (nailcount < countChild) return;
    SetShown(indi7, false);
    ForDrag* s = sprayer.Get();
    if (!s) return;
    if (rt::Node* mist = s->GetNode().Child(0)) mist->SetActive(false);
    Lock(s);
    rt::Handle<minigames1> self(this);
    rt::Tween::LocalMove(s->GetNode(), {3.5f, -0.5f, 0}, 1.0f).OnComplete([self] {
        minigames1* c = self.Get();
        if (!c) return;
        if (ForDrag* sp = c->sprayer.Get()) rt::Tween::LocalMoveX(sp->GetNode(), 7, 0.5f);
        ForDrag* cl = c->cleaner.Get();
        if (!cl) return;
        rt::Tween::LocalMoveX(cl->GetNode(), 3.5f, 0.5f).OnComplete([self] {
            minigames1* c2 = self.Get();
            if (!c2) return;
            if (ForDrag* cl2 = c2->cleaner.Get()) SetColliderOn(&cl2->GetNode(), true);
            SetShown(c2->indi6, true);
            c2->nailcount = 0;
        });
    });
}

void minigames1::OnClean2() {
    ++nailcount;
    if (nailcount < countChild + kExtraWipes) return;
    SetShown(indi7, false);
    ForDrag* cl = cleaner.Get();
    Lock(cl);
    rt::Handle<minigames1> self(this);
    auto done = [self] {
        minigames1* c = self.Get();
        if (!c) return;
        rt::Log::Info("completed");
        SetShown(c->bgimg, false);
        SetShown(c->minigame2, false);
        c->ShowMendedLook(2);
        c->EndStage(2);
    };
    if (!cl) return done();
    rt::Handle<ForDrag> clh(cl);
    rt::Tween::LocalMove(cl->GetNode(), {3.5f, -0.5f, 0}, 1.0f).OnComplete([clh, done] {
        ForDrag* c = clh.Get();
        if (!c) return done();
        rt::Tween::LocalMoveX(c->GetNode(), 7, 0.5f).OnComplete(done);
    });
}

}  // namespace game
