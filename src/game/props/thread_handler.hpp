#pragma once
// ThreadHandler: on a pressable object (a balloon), brings every thread of the scene to the front when
// a press begins on its collider: the line renderer of each active object tagged "Thread" goes to the
// sorting layer "Drag_Layer", so a string is never hidden behind the furniture it crosses while the
// child carries it about. Nothing puts the threads back: they stay in front from then on.
//
// Whom it talks to: the runtime's per-collider press on its own collider, and the scene's threads.
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace game {

class ThreadHandler : public rt::Behaviour {
    RT_COMPONENT(ThreadHandler)

  public:
    ThreadHandler() = default;

    void OnPointerDown() override;

    static void Describe(rt::KindBuilder<ThreadHandler>& /*k*/) {}
};

}  // namespace game
