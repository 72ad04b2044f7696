#include "game/saves/look_savers.hpp"

#include "game/interaction/placing_object_data.hpp"
#include "game/saves/restore_context.hpp"
#include "runtime/anim/animator.hpp"

namespace game {

// ---- Animators

rt::Json AnimatorSaver::Capture(const rt::Component& c, const CaptureContext&) const {
    const auto& a = static_cast<const rt::Animator&>(c);
    if (a.CurrentState().empty()) return nullptr;  // never entered a state: nothing to put back
    return {{"state", a.CurrentState()}};
}

void AnimatorSaver::Restore(rt::Component* target, const rt::Json& state, RestoreContext& ctx) const {
    const std::string name = ctx.String(state, "state");
    if (!target) return;
    auto& a = static_cast<rt::Animator&>(*target);
    // A state it is in already goes on as it is; a state the animator no longer has is left out
    // (it would warn, and change nothing anyway).
    if (a.CurrentState() == name || !a.HasState(name)) return;
    bool once = false;
    for (const auto& clip : a.clips)
        if (clip && clip->name == name) once = !clip->Loops();
    a.Play(name, once ? 1.0f : 0.0f);  // a clip that plays once is saved where it ends
    a.StepAnimation(0);                // its pose now, before the room is drawn
}

uint64_t AnimatorSaver::Stamp(const rt::Component& c) const {
    StampHash h;
    for (char ch : static_cast<const rt::Animator&>(c).CurrentState()) h.Add(static_cast<int>(ch));
    return h.Value();
}

// ---- Placing areas

rt::Json PlacingAreaSaver::Capture(const rt::Component& c, const CaptureContext&) const {
    const auto& area = static_cast<const PlacingObjectData&>(c);
    if (!area.UseAnimattorOfParent) return nullptr;  // only an area that drives an owner has a latch
    return {{"ForOnceTimeCalling", area.ForOnceTimeCalling}};
}

void PlacingAreaSaver::Restore(rt::Component* target, const rt::Json& state, RestoreContext& ctx) const {
    const bool latch = ctx.Bool(state, "ForOnceTimeCalling");
    if (target) static_cast<PlacingObjectData*>(target)->ForOnceTimeCalling = latch;
}

uint64_t PlacingAreaSaver::Stamp(const rt::Component& c) const {
    const auto& area = static_cast<const PlacingObjectData&>(c);
    return StampHash().Add(area.UseAnimattorOfParent && area.ForOnceTimeCalling).Value();
}

}  // namespace game
