#pragma once
// GardenTool: what the shovel and the seed bags share. A tool listens to the release of its own
// Interactable; when a drag of it ends it cannot be picked up for 0.5 s, long enough for the drop to be
// resolved and the snap onto a patch's point (0.25 s) to finish. Then it looks at the topmost ancestor
// of its node: a mud patch ("MudArea") means the tool landed on it and its step begins (BeginOn);
// anything else means it was dropped elsewhere, and it may be picked up again.
//
// The steps are chains of 0.5-s moves of the tool's local position relative to the snap point holding
// it, each starting when the one before completes (MoveThen). A chain stops quietly when its component
// or the patch goes away; the patch then shows its stage again on its own (MudDigging).
//
// Tools hear their Interactable from Start until they are destroyed.
#include <functional>

#include "runtime/core/math.hpp"
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace game {

class Interactable;
class MudDigging;

class GardenTool : public rt::Behaviour {
  public:
    GardenTool() = default;
    /// A copy listens to nothing until it starts.
    GardenTool(const GardenTool& other) : rt::Behaviour(other) {}
    ~GardenTool() override;

    /// The tool's own Interactable: the shovel, the bag. Null when the scene gave none.
    virtual Interactable* Tool() const = 0;

    /// The release listener: hold the tool still for 0.5 s, then see where it landed.
    void OnToolReleased();

    void OnDisable() override;
    void OnDestroy() override;

    /// The seconds a tool waits after its release before it looks for a patch.
    static constexpr float kLandingWait = 0.5f;
    /// The length of each move of a tool's motion.
    static constexpr float kMoveTime = 0.5f;

  protected:
    /// Subscribes OnToolReleased to the tool's release (call once the tool is known, from Start).
    void Listen();
    /// The tool landed on `mud`; its step starts now.
    virtual void BeginOn(MudDigging& mud) = 0;
    /// Moves the tool's local position to `to` in 0.5 s, then runs `next` unless this component or the
    /// tool has gone meanwhile.
    void MoveThen(rt::Vec3 to, std::function<void()> next);

  private:
    void Landed();
    rt::Handle<Interactable> heard_;  // the Interactable whose release we listen to
    rt::SequenceId waiting_{};        // the 0.5-s wait, while it runs
};

/// The root of the hierarchy `node` belongs to (itself when it has no parent).
rt::Node& TopmostAncestor(rt::Node& node);

}  // namespace game
