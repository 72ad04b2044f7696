#include "game/minigames/minigames2.hpp"

#include "game/minigames/for_drag.hpp"
#include "runtime/core/log.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/tween/tween.hpp"
#include "runtime/ui/ui_button.hpp"
#include "runtime/ui/ui_rect.hpp"
#include "runtime/ui/ui_tween.hpp"

namespace game {
namespace {

constexpr int kTiles = 3;

rt::Node* At(const std::vector<rt::Handle<rt::Node>>& list, int i) {
    return list[static_cast<size_t>(i)].Get();
}
rt::UiButton* At(const std::vector<rt::Handle<rt::UiButton>>& list, int i) {
    return list[static_cast<size_t>(i)].Get();
}

}  // namespace

void minigames2::Describe(rt::KindBuilder<minigames2>& k) {
    k.Base<MiniGameController>()
        .Field("tubcrack", &minigames2::tubcrack)
        .Field("tilecrack", &minigames2::tilecrack)
        .Field("minigame1", &minigames2::minigame1)
        .Field("minigame2", &minigames2::minigame2)
        .Field("bgimg", &minigames2::bgimg)
        .Field("btns1", &minigames2::btns1)
        .Field("cap", &minigames2::cap)
        .Field("glue", &minigames2::glue)
        .Field("capbtn", &minigames2::capbtn)
        .Field("gluebtn", &minigames2::gluebtn)
        .Field("indi1", &minigames2::indi1)
        .Field("indi2", &minigames2::indi2)
        .Field("fill", &minigames2::fill)
        .Field("g1", &minigames2::g1)
        .Field("TilesBroken", &minigames2::TilesBroken)
        .Field("Tiles", &minigames2::Tiles)
        .Field("TileBtns", &minigames2::TileBtns)
        .Field("TilesBroken2", &minigames2::TilesBroken2)
        .Field("btns2", &minigames2::btns2)
        .Field("bar", &minigames2::bar)
        .Field("count", &minigames2::count)
        .Method("MiniGame1Started", &minigames2::MiniGame1Started)
        .Method("OnGlue", &minigames2::OnGlue)
        .Method("OnCap", &minigames2::OnCap)
        .Method("OnFilling", &minigames2::OnFilling)
        .Method("MiniGame2Started", &minigames2::MiniGame2Started)
        .Method("Wait1", &minigames2::Wait1)
        .Method("BrokenClick", &minigames2::BrokenClick)
        .Method("PlaceClick", &minigames2::PlaceClick)
        .Method("ended", &minigames2::ended);
}

void minigames2::CollectStageObjects(int stage, std::vector<rt::Node*>& out) const {
    if (stage == 1) {
        for (const auto* h : {&tubcrack, &minigame1, &btns1, &cap, &capbtn, &indi1, &indi2, &fill, &g1})
            Collect(out, *h);
        Collect(out, glue);
        Collect(out, gluebtn);
    } else {
        for (const auto* h : {&tilecrack, &minigame2, &btns2, &bar}) Collect(out, *h);
        Collect(out, TilesBroken);
        Collect(out, Tiles);
        Collect(out, TileBtns);
        Collect(out, TilesBroken2);
    }
    Collect(out, bgimg);
    Collect(out, stage == 1 ? stage1Reward : stage2Reward);
}

void minigames2::ResetStageState(int stage) {
    if (stage == 2) count = 0;
}

void minigames2::ShowMendedLook(int stage) {
    SetShown(stage == 1 ? tubcrack : tilecrack, false);
}

bool minigames2::TileIndexOk(int i, const char* method) const {
    const auto n = [](const auto& v) { return static_cast<int>(v.size()); };
    if (i >= 0 && i < kTiles && i < n(TilesBroken) && i < n(Tiles) && i < n(TileBtns) && i < n(TilesBroken2))
        return true;
    rt::Log::Error(Component::Describe() + ": " + method + "(" + std::to_string(i) +
                   ") names no tile (tiles 0 to 2, in all of TilesBroken, Tiles, TileBtns and TilesBroken2)");
    return false;
}

// ---- Stage 1: bathtub crack

void minigames2::MiniGame1Started() {
    if (!BeginStage(1)) return;
    SetShown(minigame1, true);
    SetShown(btns1, true);
    SetShown(bgimg, true);
    Click();
}

void minigames2::OnGlue() {
    if (ForDrag* g = glue.Get()) g->GetNode().SetActive(true);
    SetShown(indi1, true);
    SetShown(capbtn, true);
    if (rt::UiButton* b = gluebtn.Get()) b->interactable = false;
    Click();
}

void minigames2::OnCap() {
    SetShown(indi1, false);
    SetShown(capbtn, false);
    Click();
    rt::Node* c = cap.Get();
    if (!c) return;
    rt::Handle<minigames2> self(this);
    rt::Tween::LocalJump(*c, {-0.8f, 0.3f, 0}, 0.1f, 1, 0.5f).OnComplete([self] {
        minigames2* m = self.Get();
        if (!m) return;
        // The cap stays behind on the stage when the tube moves.
        if (rt::Node* cp = m->cap.Get()) cp->SetParent(m->minigame1.Get(), true);
        SetShown(m->indi1, true);
        Ready(m->glue.Get());
    });
}

void minigames2::OnFilling() {
    SetShown(g1, true);
    rt::Node* f = fill.Get();
    SetOpacity(f, Opacity(f) + 0.2f);
    if (Opacity(f) <= 0.98f) return;
    SetShown(g1, false);
    SetShown(indi2, false);
    ForDrag* tube = glue.Get();
    Lock(tube);
    SetOpacity(f, 1);
    rt::Handle<minigames2> self(this);
    auto done = [self] {
        minigames2* m = self.Get();
        if (!m) return;
        SetShown(m->btns1, false);
        SetShown(m->minigame1, false);
        SetShown(m->bgimg, false);
        m->ShowMendedLook(1);
        m->EndStage(1);
    };
    if (!tube) return done();
    // Out of the way to the right of the stage, then off it. The stage's own space stands in for the
    // world here: the stage is drawn round the camera wherever the room has been panned to.
    rt::Handle<ForDrag> th(tube);
    rt::Tween::LocalMove(tube->GetNode(), {4, -0.7f, 0}, 0.5f).OnComplete([th, done] {
        ForDrag* t = th.Get();
        if (!t) return done();
        rt::Tween::LocalMoveX(t->GetNode(), 7, 0.5f).OnComplete(done);
    });
}

// ---- Stage 2: tiles

void minigames2::MiniGame2Started() {
    if (!BeginStage(2)) return;
    SetShown(minigame2, true);
    SetShown(btns2, true);
    SetShown(bgimg, true);
    Click();
    for (int i = 0; i < kTiles && i < static_cast<int>(TilesBroken2.size()); ++i)
        if (rt::Node* t = At(TilesBroken2, i)) rt::Tween::Scale(*t, 1.1f, 0.3f);
    Invoke("Wait1", 0.4f);
}

void minigames2::Wait1() {
    for (int i = 0; i < kTiles && i < static_cast<int>(TilesBroken2.size()); ++i)
        if (rt::Node* t = At(TilesBroken2, i)) rt::Tween::Scale(*t, 1.0f, 0.2f);
    for (int i = 0; i < kTiles && i < static_cast<int>(TilesBroken.size()); ++i)
        if (rt::UiButton* b = At(TilesBroken, i)) b->interactable = true;
}

void minigames2::MoveBarX(float x, float seconds, std::function<void()> done) {
    rt::Node* b = bar.Get();
    if (!b) return done();
    // The bar is a UI rectangle: the layout writes its node's position from its anchored position.
    if (auto* rect = b->GetComponent<rt::UiRect>())
        rt::UiTween::AnchorPosX(*rect, x, seconds).OnComplete(std::move(done));
    else
        rt::Tween::LocalMoveX(*b, x, seconds).OnComplete(std::move(done));
}

void minigames2::BrokenClick(int i) {
    Click();
    if (!TileIndexOk(i, "BrokenClick")) return;
    if (rt::UiButton* b = At(TilesBroken, i)) {
        b->interactable = false;
        b->GetNode().SetActive(false);
    }
    if (rt::Node* t = At(TilesBroken2, i)) rt::Tween::Scale(*t, 0.0f, 0.5f);
    ++count;
    if (count != kTiles) return;
    SetShown(bar, true);
    count = 0;
    rt::Handle<minigames2> self(this);
    MoveBarX(-600, 1.0f, [self] {
        minigames2* m = self.Get();
        if (!m) return;
        for (int j = 0; j < kTiles && j < static_cast<int>(m->TileBtns.size()); ++j)
            if (rt::UiButton* b = At(m->TileBtns, j)) b->interactable = true;
    });
}

void minigames2::PlaceClick(int i) {
    if (!TileIndexOk(i, "PlaceClick")) {
        Click();
        return;
    }
    ++count;
    Click();
    if (rt::UiButton* b = At(TileBtns, i)) {
        rt::Tween::Scale(b->GetNode(), 0.0f, 0.2f);
        b->interactable = false;
    }
    rt::Node* tile = At(Tiles, i);
    rt::Node* place = At(TilesBroken2, i);
    if (tile) {
        rt::Handle<rt::Node> th(tile);
        rt::Tween::Scale(*tile, 1.2f, 0.3f).OnComplete([th] {
            if (rt::Node* t = th.Get()) rt::Tween::Scale(*t, 1.0f, 0.2f);
        });
        if (place) rt::Tween::LocalMove(*tile, place->LocalPosition(), 0.5f);
    }
    if (count > kTiles - 1) Invoke("ended", 1.0f);
}

void minigames2::ended() {
    rt::Handle<minigames2> self(this);
    MoveBarX(-1600, 2.0f, [self] {
        minigames2* m = self.Get();
        if (!m) return;
        SetShown(m->bar, false);
        SetShown(m->minigame2, false);
        SetShown(m->btns2, false);
        SetShown(m->bgimg, false);
        m->EndStage(2);
        m->ShowMendedLook(2);
    });
}

}  // namespace game
