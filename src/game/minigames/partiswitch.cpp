#include "game/minigames/partiswitch.hpp"

#include "runtime/core/log.hpp"
#include "runtime/scene/node.hpp"

namespace game {

void partiswitch::Describe(rt::KindBuilder<partiswitch>& k) {
    k.Field("parti", &partiswitch::parti).Field("t", &partiswitch::t);
}

void partiswitch::Update() {
    rt::Node* effect = parti.Get();
    if (!effect) return;
    if (GetNode().ChildCount() > 0) {
        if (!effect->ActiveInHierarchy()) {
            effect->SetActive(true);
            t = false;
            rt::Log::Debug("11");
        }
    } else if (!t && effect->ActiveInHierarchy()) {
        effect->SetActive(false);
        t = true;
    }
}

}  // namespace game
