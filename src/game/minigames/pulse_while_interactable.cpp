#include "game/minigames/pulse_while_interactable.hpp"

#include "runtime/scene/node.hpp"
#include "runtime/ui/ui_button.hpp"

namespace game {

void PulseWhileInteractable::Describe(rt::KindBuilder<PulseWhileInteractable>& k) {
    k.Field("grow", &PulseWhileInteractable::grow).Field("period", &PulseWhileInteractable::period);
}

void PulseWhileInteractable::Awake() {
    rest_ = GetNode().LocalScale();
}

void PulseWhileInteractable::Stop() {
    if (!pulse_.IsActive()) return;
    pulse_.Kill();
    GetNode().SetLocalScale(rest_);
}

void PulseWhileInteractable::Update() {
    const rt::UiButton* b = GetNode().GetComponent<rt::UiButton>();
    const bool usable = b && b->interactable;
    if (!usable) return Stop();
    if (pulse_.IsActive()) return;
    GetNode().SetLocalScale(rest_);
    pulse_ = rt::Tween::Scale(GetNode(), rest_ * (1 + grow), period * 0.5f)
                 .SetEase(rt::Ease::InOutSine)
                 .SetLoops(-1, rt::LoopType::Yoyo);
}

void PulseWhileInteractable::OnDisable() {
    Stop();
}

}  // namespace game
