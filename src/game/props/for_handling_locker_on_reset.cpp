#include "game/props/for_handling_locker_on_reset.hpp"

#include "game/interaction/interactable.hpp"
#include "game/props/locker_object.hpp"
#include "runtime/scene/node.hpp"

namespace game {

void ForHandlingLockerOnReset::Start() {
    hasChild = false;
}

void ForHandlingLockerOnReset::Update() {
    const rt::Node& node = GetNode();
    if (!hasChild && node.ChildCount() > 0) {
        hasChild = true;
        const LockerObject* locker = myLocker.Get();
        auto* item = node.Child(0)->GetComponent<Interactable>();
        if (locker && item) item->isAllowToDrag = locker->CurrentState() == lockerState::open;
    } else if (hasChild && node.ChildCount() == 0) {
        hasChild = false;
    }
}

void ForHandlingLockerOnReset::Describe(rt::KindBuilder<ForHandlingLockerOnReset>& k) {
    k.Field("myLocker", &ForHandlingLockerOnReset::myLocker)
        .Field("hasChild", &ForHandlingLockerOnReset::hasChild);
}

}  // namespace game
