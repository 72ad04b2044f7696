#include "game/props/threads_and_machines_dump.hpp"

#include "game/props/attacher_objects.hpp"
#include "game/props/hinge_machines_objects.hpp"
#include "game/props/object_generator.hpp"
#include "game/props/thread_renderer.hpp"
#include "runtime/data/scene_dumper.hpp"
#include "runtime/scene/node.hpp"

namespace game {

namespace {

/// Every T of the scene (active or not), in scene order, by its DumpState().
template <class T>
rt::Json All(const rt::World& world) {
    rt::Json all = rt::Json::array();
    for (const auto& root : world.SceneRoots())
        for (const T* c : root->GetComponentsInChildren<T>(true)) all.push_back(c->DumpState());
    return all;
}

}  // namespace

void ThreadsAndMachinesDump::Install() {
    rt::SceneDumper::AddSection("Threads", &ThreadsAndMachinesDump::Threads);
    rt::SceneDumper::AddSection("Machines", &ThreadsAndMachinesDump::Machines);
}

rt::Json ThreadsAndMachinesDump::Threads(const rt::World& world) {
    // Thread objects are the roots made from a template (the templates themselves stay inactive under
    // their own parents); shown ones are active.
    int made = 0, shown = 0;
    for (const auto& root : world.SceneRoots())
        if (root->CompareTag("Thread") && root->GetComponent<ThreadRenderer>()) {
            ++made;
            shown += root->ActiveInHierarchy() ? 1 : 0;
        }
    return rt::Json{{"AttacherObjects", All<AttacherObjects>(world)}, {"threadObjects", made}, {"threadsShown", shown}};
}

rt::Json ThreadsAndMachinesDump::Machines(const rt::World& world) {
    return rt::Json{{"ObjectGenerator", All<ObjectGenerator>(world)},
                    {"HingeMachinesObjects", All<HingeMachinesObjects>(world)}};
}

}  // namespace game
