#include "game/minigames/for_drag.hpp"

#include <algorithm>

#include "game/core/game_manager.hpp"
#include "game/interaction/sound_manager.hpp"
#include "game/minigames/minigames1.hpp"
#include "game/minigames/minigames2.hpp"
#include "game/minigames/minigames3.hpp"
#include "game/minigames/minigames4.hpp"
#include "runtime/anim/animator.hpp"
#include "runtime/anim/clip_player.hpp"
#include "runtime/core/log.hpp"
#include "runtime/input/input_service.hpp"
#include "runtime/physics/collider.hpp"
#include "runtime/render/camera.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/tween/tween.hpp"

namespace game {
namespace {

// The window a held tool stays in: this far either side of the camera, and this far above and below
// the middle of the screen.
constexpr float kReachX = 5.0f;
constexpr float kReachY = 3.2f;

void Show(const rt::Handle<rt::Node>& node, bool shown) {
    if (rt::Node* n = node.Get()) n->SetActive(shown);
}

// The nail's own turning animation, whichever kind the scene gave it.
void EnableAnimationOf(rt::Node& node) {
    if (auto* player = node.GetComponent<rt::ClipPlayer>()) player->SetEnabled(true);
    if (auto* animator = node.GetComponent<rt::Animator>()) animator->SetEnabled(true);
}

}  // namespace

void ForDrag::Describe(rt::KindBuilder<ForDrag>& k) {
    k.Field("offset", &ForDrag::offset)
        .Field("indi1", &ForDrag::indi1)
        .Field("indi2", &ForDrag::indi2)
        .Field("mini", &ForDrag::mini)
        .Field("placed", &ForDrag::placed)
        .Field("isblocks", &ForDrag::isblocks)
        .Field("isablock", &ForDrag::isablock)
        .Field("isnails", &ForDrag::isnails)
        .Field("iscrew", &ForDrag::iscrew)
        .Field("isglue", &ForDrag::isglue)
        .Field("ispaint", &ForDrag::ispaint)
        .Field("isglue2", &ForDrag::isglue2)
        .Field("isglass", &ForDrag::isglass)
        .Field("isclean", &ForDrag::isclean)
        .Field("isponge", &ForDrag::isponge)
        .Field("pos", &ForDrag::pos)
        .Field("col", &ForDrag::col)
        .Method("OnChildren", &ForDrag::OnChildren);
}

ForDrag::Kind ForDrag::KindOf() const {
    if (isblocks) return Kind::Blocks;
    if (isablock) return Kind::ABlock;
    if (isnails) return Kind::Nails;
    if (iscrew) return Kind::Crew;
    if (isglue) return Kind::Glue;
    if (ispaint) return Kind::Paint;
    if (isglue2) return Kind::Glue2;
    if (isglass) return Kind::Glass;
    if (isclean) return Kind::Clean;
    if (isponge) return Kind::Ponge;
    return Kind::None;
}

void ForDrag::Awake() {
    // A flat z scale makes the tool's matrix singular, and every world-to-local step below it (a cap
    // taken off the tube, a child placed in world space) would come out as not-a-number.
    rt::Vec3 s = GetNode().LocalScale();
    if (s.z == 0) GetNode().SetLocalScale({s.x, s.y, 1});
}

rt::Collider* ForDrag::OwnCollider() const {
    return GetNode().GetComponent<rt::Collider>();
}

rt::SpriteRenderer* ForDrag::OwnSprite() const {
    return GetNode().GetComponent<rt::SpriteRenderer>();
}

void ForDrag::SetOwnLayer(const char* layer) {
    if (rt::SpriteRenderer* s = OwnSprite()) s->sortingLayerName = layer;
}

void ForDrag::SetColliderOn(bool on) {
    if (rt::Collider* c = OwnCollider()) c->SetEnabled(on);
}

void ForDrag::OnChildren(std::string layer) {
    for (rt::SpriteRenderer* s : GetNode().GetComponentsInChildren<rt::SpriteRenderer>(true))
        s->sortingLayerName = layer;
}

void ForDrag::PlayToggle() const {
    if (SoundManager* sm = SoundManager::instance->Get()) sm->PlayEffect(sm->toggle);
}

template <class Controller>
Controller* ForDrag::Report() const {
    rt::Node* m = mini.Get();
    Controller* c = m ? m->GetComponent<Controller>() : nullptr;
    if (!c)
        rt::Log::Warning(Component::Describe() + ": 'mini' carries no " + Controller::kKindName +
                         "; the step is not reported");
    return c;
}

bool ForDrag::PointerWorld(rt::Vec3& out) const {
    rt::Camera* cam = rt::Camera::Main(GetWorld());
    rt::InputService* input = GetWorld().FindService<rt::InputService>();
    if (!cam || !input) return false;
    rt::Vec2 p = input->MousePosition();
    out = cam->ScreenToWorld({p.x, p.y, 0});
    out.z = 0;
    return true;
}

bool ForDrag::Clamped(rt::Vec3& p) const {
    rt::Camera* cam = rt::Camera::Main(GetWorld());
    if (!cam) return false;
    const float cx = cam->GetNode().Position().x;
    p.x = std::clamp(p.x, cx - kReachX, cx + kReachX);
    p.y = std::clamp(p.y, -kReachY, kReachY);
    p.z = 0;
    return true;
}

void ForDrag::OnPointerDown() {
    if (GameManager::Instance().ForPause || placed) return;
    rt::Vec3 p;
    if (!PointerWorld(p)) return;
    held_ = true;
    offset = GetNode().Position() - p;
    pos = GetNode().LocalPosition();
    Show(indi1, false);
    Show(indi2, true);
    if (GetNode().Name() == "spray")
        if (rt::Node* mist = GetNode().Child(0)) mist->SetActive(true);
    if (isglue)
        if (rt::Node* stream = GetNode().Child(0)) {
            if (auto* s = stream->GetComponent<rt::SpriteRenderer>()) s->sortingLayerName = "Drag_Layer";
            stream->SetActive(true);
        }
    SetOwnLayer("Drag_Layer");
    PlayToggle();
}

void ForDrag::OnPointerDrag() {
    // Only a press this tool took moves it: a press it ignored (paused, locked) never drags it later.
    if (!held_ || GameManager::Instance().ForPause || placed) return;
    rt::Vec3 p;
    if (!PointerWorld(p)) return;
    p = p + offset;
    if (!Clamped(p)) return;
    GetNode().SetPosition(p);
}

void ForDrag::OnPointerUp() {
    if (!held_) return;
    held_ = false;
    // A tool its target took while it was held stays where that put it. A pause does not keep a tool
    // from going home: it would hang where the finger left it, still lit up as held.
    if (placed) return;
    if (isglue)
        if (rt::Node* stream = GetNode().Child(0)) {
            if (auto* s = stream->GetComponent<rt::SpriteRenderer>()) s->sortingLayerName = "Minigame";
            stream->SetActive(false);
        }
    HopHome();
}

void ForDrag::HopHome() {
    SetColliderOn(false);  // nothing touches it on its way home
    if (GetNode().Name() == "spray")
        if (rt::Node* mist = GetNode().Child(0)) mist->SetActive(false);
    GetNode().SetLocalScale({1, 1, 1});
    Show(indi2, false);
    PlayToggle();
    rt::Handle<ForDrag> self(this);
    rt::Tween::LocalJump(GetNode(), pos, 0.5f, 1, 0.2f).OnComplete([self] {
        ForDrag* t = self.Get();
        if (!t) return;
        t->SetColliderOn(true);
        t->SetOwnLayer("Minigame");
        Show(t->indi1, true);
    });
}

void ForDrag::OnDisable() {
    if (!held_) return;
    // Taken away in the middle of a drag (its stage closed, its object hidden): it goes home at once,
    // as a tool that was let go would, without waiting for a finger that will never be heard.
    held_ = false;
    if (placed) return;
    GetNode().SetLocalPosition(pos);
    GetNode().SetLocalScale({1, 1, 1});
    SetOwnLayer("Minigame");
    Show(indi2, false);
    if (GetNode().Name() == "spray" || isglue)
        if (rt::Node* first = GetNode().Child(0)) first->SetActive(false);
}

void ForDrag::OnTriggerEnter(rt::Collider& other) {
    const Kind kind = KindOf();
    if (kind == Kind::None || kind == Kind::Ponge) return;
    rt::Collider* target = col.Get();
    if (!target || other.GetNode().Name() != target->GetNode().Name()) return;
    switch (kind) {
        case Kind::Blocks:
            return ThrowAway();
        case Kind::ABlock:
            return FitLog();
        case Kind::Nails:
            return PutNail();
        case Kind::Crew:
            return Screw(other);
        case Kind::Glue:
            if (auto* c = Report<minigames2>()) c->OnFilling();
            return;
        case Kind::Paint:
            if (auto* c = Report<minigames3>()) c->filling();
            return;
        case Kind::Glue2:
            if (auto* c = Report<minigames3>()) c->OnGlue();
            return;
        case Kind::Glass:
            // Touching two targets in one step must not report twice: the first locks the pane.
            if (placed) return;
            placed = true;
            other.SetEnabled(false);
            if (auto* c = Report<minigames4>()) c->GlassRemoved();
            return;
        case Kind::Clean:
            return GoIntoSink(other);
        case Kind::None:
        case Kind::Ponge:
            return;
    }
}

// The kinds below lock themselves on the counted contact, and a locked tool counts nothing more: a
// second report (a pane touching two objects of its target's name in one step) would skip a step.

void ForDrag::ThrowAway() {
    if (placed) return;
    SetColliderOn(false);
    placed = true;
    Show(indi2, false);
    rt::Tween::Scale(GetNode(), 0.0f, 0.5f);
    rt::Handle<ForDrag> self(this);
    rt::Tween::LocalJump(GetNode(), {-5.2f, -1, 0}, 1, 1, 0.5f).OnComplete([self] {
        ForDrag* t = self.Get();
        if (!t) return;
        t->SetOwnLayer("Minigame");
        if (auto* c = t->Report<minigames1>()) c->OnLogremove();
    });
}

void ForDrag::FitLog() {
    if (placed) return;
    SetOwnLayer("Minigame");
    placed = true;
    Show(indi2, false);
    SetColliderOn(false);
    if (auto* c = Report<minigames1>()) c->OnLogPlaced();
}

void ForDrag::PutNail() {
    if (placed) return;
    SetColliderOn(false);
    placed = true;
    Show(indi2, false);
    if (auto* c = Report<minigames1>()) c->OnPlacingNails();
}

void ForDrag::Screw(rt::Collider& nailCollider) {
    if (placed) return;  // busy with another nail
    placed = true;
    SetColliderOn(false);
    nailCollider.SetEnabled(false);
    rt::Node& nail = nailCollider.GetNode();
    rt::Tween::KillAll(nail);  // its waiting pulse
    const rt::Node* hole = nail.Parent();
    const rt::Vec3 h = hole ? hole->LocalPosition() : nail.LocalPosition();
    rt::Handle<ForDrag> self(this);
    rt::Handle<rt::Node> nailNode(&nail);
    rt::Handle<rt::Node> controller = mini;
    rt::Tween::LocalMove(GetNode(), {h.x, h.y + 0.8f, 0}, 0.5f).OnComplete([self, nailNode, controller] {
        if (ForDrag* t = self.Get()) {
            // Down onto the nail, then home, then ready for the next one. The y is taken in the tool's
            // own space, where its home is too.
            rt::Node& n = t->GetNode();
            rt::Tween::LocalMoveY(n, n.LocalPosition().y - 0.2f, 0.4f).OnComplete([self] {
                ForDrag* t2 = self.Get();
                if (!t2) return;
                rt::Tween::LocalMove(t2->GetNode(), t2->pos, 0.25f).OnComplete([self] {
                    ForDrag* t3 = self.Get();
                    if (!t3) return;
                    t3->placed = false;
                    t3->SetColliderOn(true);
                });
            });
        }
        rt::Node* nn = nailNode.Get();
        if (!nn) return;
        EnableAnimationOf(*nn);
        rt::Tween::Scale(*nn, 0.5f, 0.01f);
        rt::Tween::LocalMoveY(*nn, -0.326f, 0.4f).OnComplete([nailNode, controller] {
            if (rt::Node* n2 = nailNode.Get()) n2->SetActive(false);
            rt::Node* m = controller.Get();
            if (auto* c = m ? m->GetComponent<minigames1>() : nullptr) c->OnScrewingNails();
        });
    });
}

void ForDrag::GoIntoSink(rt::Collider& sink) {
    if (placed) return;
    placed = true;
    Show(indi2, false);
    sink.SetEnabled(false);
    rt::Handle<ForDrag> self(this);
    rt::Tween::LocalJump(GetNode(), {-0.61f, -2.2f, 0}, 1, 1, 0.5f).OnComplete([self] {
        ForDrag* t = self.Get();
        if (!t) return;
        t->SetOwnLayer("Minigame");
        if (auto* c = t->Report<minigames4>()) c->ItemPlaced();
    });
}

}  // namespace game
