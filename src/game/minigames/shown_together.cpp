#include "game/minigames/shown_together.hpp"

#include "runtime/scene/node.hpp"

namespace game {

void ShownTogether::Describe(rt::KindBuilder<ShownTogether>& k) {
    k.Field("partner", &ShownTogether::partner);
}

void ShownTogether::OnEnable() {
    if (rt::Node* p = partner.Get()) p->SetActive(true);
}

void ShownTogether::OnDisable() {
    if (rt::Node* p = partner.Get(); p && !p->IsBeingDestroyed()) p->SetActive(false);
}

}  // namespace game
