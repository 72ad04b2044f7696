#pragma once
// The saver of the mini-games' repairs: for each guided stage of a controller (the workshop's stairs
// and window, painting and picture; the bathtub and tiles; the cabinet glass and dishes) whether it is
// done. A done stage comes back through MiniGameController::ShowStageDoneAtOnce: the room shows it
// mended before its first frame, with no sparkles, cheer or sound. A stage the child left half-way is
// not done, so it comes back as its scene lays it out, ready to be played from its beginning.
#include "game/saves/component_saver.hpp"

namespace game {

class MiniGameSaver : public ComponentSaver {
  public:
    SavePhase Phase() const override { return SavePhase::Props; }
    rt::Json Capture(const rt::Component& c, const CaptureContext& ctx) const override;
    void Restore(rt::Component* target, const rt::Json& state, RestoreContext& ctx) const override;
    uint64_t Stamp(const rt::Component& c) const override;
};

}  // namespace game
