#pragma once
// ThreadsAndMachinesDump: two sections of every `play --dump`. "Threads": each tied object
// (AttacherObjects) with its thread, anchor and line, and how many thread objects the scene holds
// (made from templates, shown or hidden), so a run can check that no stray line is left behind.
// "Machines": each dispenser (ObjectGenerator) with what it has handed out, and each hinged machine
// (HingeMachinesObjects) with its handle and target.
#include "runtime/data/codecs.hpp"
#include "runtime/scene/world.hpp"

namespace game {

class ThreadsAndMachinesDump {
  public:
    /// Adds both sections to the scene dumper (again does no harm).
    static void Install();
    static rt::Json Threads(const rt::World& world);
    static rt::Json Machines(const rt::World& world);
};

}  // namespace game
