#pragma once
// The savers of how things look once they stand still: the state an animator is in (a character
// sitting, a toy that played its clip when it was put down; a state that plays once comes back at its
// end, a looping one from its start), and the owner-animation latch of a placing area that drives
// someone's animator (a chair that seats whoever is put on it).
#include "game/saves/component_saver.hpp"

namespace game {

class AnimatorSaver : public ComponentSaver {
  public:
    SavePhase Phase() const override { return SavePhase::Looks; }
    rt::Json Capture(const rt::Component& c, const CaptureContext& ctx) const override;
    void Restore(rt::Component* target, const rt::Json& state, RestoreContext& ctx) const override;
    uint64_t Stamp(const rt::Component& c) const override;
};

class PlacingAreaSaver : public ComponentSaver {
  public:
    SavePhase Phase() const override { return SavePhase::Looks; }
    rt::Json Capture(const rt::Component& c, const CaptureContext& ctx) const override;
    void Restore(rt::Component* target, const rt::Json& state, RestoreContext& ctx) const override;
    uint64_t Stamp(const rt::Component& c) const override;
};

}  // namespace game
