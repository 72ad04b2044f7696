#include "game/minigames/pulse_while_interactable.hpp"

#include "game/minigames/hint.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/ui/ui_button.hpp"

namespace game {

void PulseWhileInteractable::Describe(rt::KindBuilder<PulseWhileInteractable>& k) {
    k.Field("grow", &PulseWhileInteractable::grow)
        .Field("period", &PulseWhileInteractable::period)
        .Field("waitWhile", &PulseWhileInteractable::waitWhile);
}

void PulseWhileInteractable::Awake() {
    rest_ = GetNode().LocalScale();
}

void PulseWhileInteractable::Stop() {
    if (!pulsing_) return;
    pulsing_ = false;
    pulse_.Kill();
    GetNode().SetLocalScale(rest_);
    Hint::NoteHidden(GetNode(), GetTime().time);
}

void PulseWhileInteractable::Update() {
    const rt::UiButton* b = GetNode().GetComponent<rt::UiButton>();
    const rt::Node* wait = waitWhile.Get();
    const bool next = b && b->interactable && !(wait && wait->ActiveInHierarchy());
    if (!next) return Stop();
    if (pulse_.IsActive()) return;
    // Starting, or put back to its rest by something that killed the node's tweens.
    if (!pulsing_) Hint::NoteShown(GetNode(), GetTime().time);
    pulsing_ = true;
    GetNode().SetLocalScale(rest_);
    pulse_ = rt::Tween::Scale(GetNode(), rest_ * (1 + grow), period * 0.5f)
                 .SetEase(rt::Ease::InOutSine)
                 .SetLoops(-1, rt::LoopType::Yoyo);
}

void PulseWhileInteractable::OnDisable() {
    Stop();
}

}  // namespace game
