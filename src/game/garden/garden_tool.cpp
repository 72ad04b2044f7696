#include "game/garden/garden_tool.hpp"

#include "game/garden/mud_digging.hpp"
#include "game/interaction/interactable.hpp"
#include "runtime/core/log.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/tween/tween.hpp"

namespace game {

rt::Node& TopmostAncestor(rt::Node& node) {
    rt::Node* n = &node;
    while (n->Parent()) n = n->Parent();
    return *n;
}

GardenTool::~GardenTool() = default;

void GardenTool::Listen() {
    Interactable* tool = Tool();
    if (!tool) {
        rt::Log::Warning(Component::Describe() + ": no tool Interactable; it never works a patch");
        return;
    }
    tool->OnTouchEnded.Add(this, &GardenTool::OnToolReleased);
    heard_ = tool;
}

void GardenTool::OnDestroy() {
    // The Interactable may outlive this component (the tool component can sit on a node that moves
    // with the tool): it must not call into a component that is gone.
    if (Interactable* tool = heard_.Get()) tool->OnTouchEnded.Remove(this, &GardenTool::OnToolReleased);
    heard_.Reset();
}

void GardenTool::OnDisable() {
    // The wait stops with the component; the tool must not stay out of reach of the finger for good.
    if (waiting_.Valid()) {
        waiting_ = {};
        if (Interactable* tool = Tool()) tool->isAllowToDrag = true;
    }
}

void GardenTool::OnToolReleased() {
    Interactable* tool = Tool();
    if (!tool || !IsActiveAndEnabled()) return;
    tool->isAllowToDrag = false;
    if (waiting_.Valid()) StopSequence(waiting_);
    waiting_ = StartSequence(rt::Sequence().Wait(kLandingWait).Do([this] { Landed(); }));
}

void GardenTool::Landed() {
    waiting_ = {};
    Interactable* tool = Tool();
    if (!tool) return;
    rt::Node& top = TopmostAncestor(GetNode());
    MudDigging* mud = top.CompareTag("MudArea") ? top.GetComponent<MudDigging>() : nullptr;
    if (!mud) {
        if (top.CompareTag("MudArea"))
            rt::Log::Warning(Component::Describe() + ": '" + top.Path() +
                             "' is tagged MudArea but has no MudDigging");
        tool->isAllowToDrag = true;
        return;
    }
    BeginOn(*mud);
}

void GardenTool::MoveThen(rt::Vec3 to, std::function<void()> next) {
    Interactable* tool = Tool();
    if (!tool) return;
    rt::Handle<GardenTool> self(this);
    rt::Tween::LocalMove(tool->GetNode(), to, kMoveTime).OnComplete([self, next = std::move(next)] {
        if (self.Get() && self->Tool()) next();
    });
}

}  // namespace game
