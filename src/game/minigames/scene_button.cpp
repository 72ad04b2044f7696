#include "game/minigames/scene_button.hpp"

#include "game/core/game_manager.hpp"
#include "game/core/item_mover.hpp"
#include "runtime/input/input_service.hpp"
#include "runtime/physics/collider.hpp"
#include "runtime/render/camera.hpp"
#include "runtime/scene/node.hpp"

namespace game {

SceneButton::SceneButton(const SceneButton& other)
    : rt::Behaviour(other), onTap(other.onTap), squash(other.squash) {}

void SceneButton::Describe(rt::KindBuilder<SceneButton>& k) {
    k.Field("onTap", &SceneButton::onTap).Field("squash", &SceneButton::squash);
}

rt::Node* SceneButton::SquashNode() const {
    rt::Node* n = squash.Get();
    return n ? n : &GetNode();
}

void SceneButton::Awake() {
    restScale_ = SquashNode()->LocalScale();
}

void SceneButton::OnDisable() {
    armed_ = false;
    if (squashTween_.IsActive()) {
        squashTween_.Kill();
        SquashNode()->SetLocalScale(restScale_);
    }
}

bool SceneButton::Blocked() const {
    const GameManager& gm = GameManager::Instance();
    if (gm.ForUI || gm.ForMiniGame || gm.ForPause) return true;
    // A press that lifted a toy lying over the button belongs to the toy.
    if (ItemMover::selectedItem->Get()) return true;
    const rt::InputService* input = GetWorld().FindService<rt::InputService>();
    return !input || input->IsPointerOverUi() || input->UiHoldsSelection();
}

bool SceneButton::PointerOnMe() const {
    rt::Camera* cam = rt::Camera::Main(GetWorld());
    const rt::InputService* input = GetWorld().FindService<rt::InputService>();
    const rt::Collider* c = GetNode().GetComponent<rt::Collider>();
    if (!cam || !input || !c) return false;
    const rt::Vec2 p = input->MousePosition();
    const rt::Vec3 w = cam->ScreenToWorld({p.x, p.y, 0});
    return c->OverlapPoint({w.x, w.y});
}

void SceneButton::OnPointerDown() {
    if (Blocked()) return;
    armed_ = true;
    rt::Node* n = SquashNode();
    squashTween_.Kill();
    n->SetLocalScale(restScale_);
    const rt::Vec3 rest = restScale_;
    rt::Handle<SceneButton> self(this);
    squashTween_ = rt::Tween::Scale(*n, rest * 0.94f, 0.08f).OnComplete([self, rest] {
        if (SceneButton* b = self.Get()) b->squashTween_ = rt::Tween::Scale(*b->SquashNode(), rest, 0.12f);
    });
}

void SceneButton::OnPointerUp() {
    if (!armed_) return;
    armed_ = false;
    if (Blocked() || !PointerOnMe()) return;
    ++taps_;
    rt::RunUiCalls(onTap, Component::Describe());
}

}  // namespace game
