#pragma once
// ForHandlingLockerOnReset: sits on a snap point inside a locker. A reset puts an object back under
// its starting parent with the isAllowToDrag it had at start, which would make a cup reset into a
// closed cupboard draggable through the door. So whenever something arrives on this point, it takes
// the lock that its locker's state calls for: free while the locker is open, locked while closed.
//
// Whom it talks to: the LockerObject it belongs to (myLocker), and the Interactable of the point's
// first child.
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace game {

class LockerObject;

class ForHandlingLockerOnReset : public rt::Behaviour {
    RT_COMPONENT(ForHandlingLockerOnReset)

  public:
    ForHandlingLockerOnReset() = default;
    ForHandlingLockerOnReset(const ForHandlingLockerOnReset& other) = default;

    /// The locker whose state decides the lock.
    rt::Handle<LockerObject> myLocker;
    /// Run-time state: the point held at least one child at the last check.
    bool hasChild = false;

    void Start() override;
    void Update() override;

    static void Describe(rt::KindBuilder<ForHandlingLockerOnReset>& k);
};

}  // namespace game
