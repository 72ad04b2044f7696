#include "game/saves/garden_savers.hpp"

#include <cmath>
#include <string>

#include "game/garden/mud_digging.hpp"
#include "game/garden/water_can.hpp"
#include "game/saves/restore_context.hpp"

namespace game {

namespace {

// Stamps see growth and water in steps of this much: enough for a save to keep up with watering
// without writing one every frame.
constexpr float kStampStep = 0.05f;

int Steps(float v) {
    return static_cast<int>(std::floor(v / kStampStep));
}

}  // namespace

// ---- Mud patches

rt::Json MudPatchSaver::Capture(const rt::Component& c, const CaptureContext&) const {
    const auto& m = static_cast<const MudDigging&>(c);
    return {{"stage", StageName(m.CurrentStage())}, {"bag", m.SownBag()}, {"growth", m.Growth()}};
}

void MudPatchSaver::Restore(rt::Component* target, const rt::Json& state, RestoreContext& ctx) const {
    const std::string name = ctx.String(state, "stage");
    const int bag = ctx.Int(state, "bag");
    const float growth = ctx.Float(state, "growth");
    MudDigging::Stage stage = MudDigging::Stage::Untouched;
    bool known = false;
    for (auto s : {MudDigging::Stage::Untouched, MudDigging::Stage::Dug, MudDigging::Stage::Seeded,
                   MudDigging::Stage::Ready})
        if (name == StageName(s)) {
            stage = s;
            known = true;
        }
    if (!ctx.Faulty() && !known) ctx.Fault("'stage' is not a stage of a patch: " + name);
    if (!ctx.Faulty() && !(growth >= 0 && growth <= 1.0f + kStampStep))
        ctx.Fault("'growth' is outside 0 to 1: " + std::to_string(growth));
    if (target && !ctx.Faulty()) static_cast<MudDigging*>(target)->ShowAtOnce(stage, bag, growth);
}

uint64_t MudPatchSaver::Stamp(const rt::Component& c) const {
    const auto& m = static_cast<const MudDigging&>(c);
    return StampHash().Add(static_cast<int>(m.CurrentStage())).Add(m.SownBag()).Add(Steps(m.Growth())).Value();
}

bool MudPatchSaver::InMotion(const rt::Component& c) const {
    return static_cast<const MudDigging&>(c).IsBusy();
}

// ---- The watering can

rt::Json WaterCanSaver::Capture(const rt::Component& c, const CaptureContext&) const {
    return {{"water", static_cast<const WaterCan&>(c).WaterLevel()}};
}

void WaterCanSaver::Restore(rt::Component* target, const rt::Json& state, RestoreContext& ctx) const {
    const float water = ctx.Float(state, "water");
    if (!ctx.Faulty() && !(water >= 0 && water <= 1.0f + 1e-3f))
        ctx.Fault("'water' is outside 0 to 1: " + std::to_string(water));
    if (target && !ctx.Faulty()) static_cast<WaterCan*>(target)->SetWaterLevel(water);
}

uint64_t WaterCanSaver::Stamp(const rt::Component& c) const {
    return StampHash().Add(Steps(static_cast<const WaterCan&>(c).WaterLevel())).Value();
}

}  // namespace game
