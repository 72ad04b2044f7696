#pragma once
// InteractableSaver: where a thing the child can carry was left. Its parent (a snap point, an area, the
// floor's object, or none), its place among the parent's children, its local position, rotation and
// scale, whether it is shown, its place and drag flags, the layer and order of each of its own
// pictures (and whether it was put down on top of its ties), whether each of its own colliders is on,
// and whether its placed sound loops. "Its own" parts stop at the things it holds, which keep
// themselves.
//
// A thing carried by the finger or still on its way (snapping, falling) is in motion: a capture keeps
// what it said when it last stood still, and Settle finishes its move at once (TweenService).
// Restoring a thing that has not started yet (it stood in a fridge that hides its shelves while
// closed) first lets it take its start snapshot, so a reset still takes it where the scene put it.
#include "game/saves/component_saver.hpp"

namespace game {

class InteractableSaver : public ComponentSaver {
  public:
    SavePhase Phase() const override { return SavePhase::Places; }
    rt::Json Capture(const rt::Component& c, const CaptureContext& ctx) const override;
    void Restore(rt::Component* target, const rt::Json& state, RestoreContext& ctx) const override;
    uint64_t Stamp(const rt::Component& c) const override;
    bool InMotion(const rt::Component& c) const override;
    void Settle(rt::Component& c) const override;
};

}  // namespace game
