#pragma once
// The savers of the garden: each mud patch's stage, the flower sown in it and how far it has grown,
// and the water in the can. A patch with a tool at work on it is saved as it was before the tool came
// (the tool is saved where its motion ends), and put back with MudDigging::ShowAtOnce, silently.
// Growth and water change a little every frame while the can pours, so their stamps move on only in
// steps, and a pouring can is saved a few times a second at most.
#include "game/saves/component_saver.hpp"

namespace game {

class MudPatchSaver : public ComponentSaver {
  public:
    SavePhase Phase() const override { return SavePhase::Props; }
    rt::Json Capture(const rt::Component& c, const CaptureContext& ctx) const override;
    void Restore(rt::Component* target, const rt::Json& state, RestoreContext& ctx) const override;
    uint64_t Stamp(const rt::Component& c) const override;
    bool InMotion(const rt::Component& c) const override;
};

class WaterCanSaver : public ComponentSaver {
  public:
    SavePhase Phase() const override { return SavePhase::Props; }
    rt::Json Capture(const rt::Component& c, const CaptureContext& ctx) const override;
    void Restore(rt::Component* target, const rt::Json& state, RestoreContext& ctx) const override;
    uint64_t Stamp(const rt::Component& c) const override;
};

}  // namespace game
