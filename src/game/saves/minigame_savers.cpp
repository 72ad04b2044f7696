#include "game/saves/minigame_savers.hpp"

#include "game/minigames/mini_game_controller.hpp"
#include "game/saves/restore_context.hpp"

namespace game {

namespace {

constexpr const char* kStageFields[2] = {"stage1", "stage2"};

}  // namespace

rt::Json MiniGameSaver::Capture(const rt::Component& c, const CaptureContext&) const {
    const auto& m = static_cast<const MiniGameController&>(c);
    return {{kStageFields[0], m.StageDone(1)}, {kStageFields[1], m.StageDone(2)}};
}

void MiniGameSaver::Restore(rt::Component* target, const rt::Json& state, RestoreContext& ctx) const {
    bool done[2];
    for (int i = 0; i < 2; ++i) done[i] = ctx.Bool(state, kStageFields[i]);
    if (!target || ctx.Faulty()) return;
    auto* m = static_cast<MiniGameController*>(target);
    // A room is put back as its scene lays it out, where no stage is done yet: only the mended
    // ones have anything to show.
    for (int stage = 1; stage <= 2; ++stage)
        if (done[stage - 1] && !m->StageDone(stage)) m->ShowStageDoneAtOnce(stage);
}

uint64_t MiniGameSaver::Stamp(const rt::Component& c) const {
    const auto& m = static_cast<const MiniGameController&>(c);
    return StampHash().Add(m.StageDone(1)).Add(m.StageDone(2)).Value();
}

}  // namespace game
