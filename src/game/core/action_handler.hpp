#pragma once
// ActionHandler: press, drag and release callbacks for the independent selection controller
// (TouchController). Data only: whoever wants to react to a selection adds listeners to the three
// events; isDragable decides whether drags are forwarded. It lives beside TouchController because
// that controller is its only caller.
#include "runtime/core/event.hpp"
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace game {

class ActionHandler : public rt::Behaviour {
    RT_COMPONENT(ActionHandler)

  public:
    ActionHandler() = default;
    /// A copy keeps the configuration; listeners belong to the original.
    ActionHandler(const ActionHandler& other) : rt::Behaviour(other), isDragable(other.isDragable) {}

    /// TouchController forwards drags only when set.
    bool isDragable = false;
    rt::Event<> OnMouseDown;
    rt::Event<> OnMouseDrag;
    rt::Event<> OnMouseUp;

    static void Describe(rt::KindBuilder<ActionHandler>& k) {
        k.Field("isDragable", &ActionHandler::isDragable);
    }
};

}  // namespace game
