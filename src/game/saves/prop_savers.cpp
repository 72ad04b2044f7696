#include "game/saves/prop_savers.hpp"

#include "game/props/cell_door_handler.hpp"
#include "game/props/curtain_handler.hpp"
#include "game/props/locker_object.hpp"
#include "game/props/state_changer_object.hpp"
#include "game/props/switcher_object.hpp"
#include "game/saves/restore_context.hpp"

namespace game {

// ---- Lockers

rt::Json LockerSaver::Capture(const rt::Component& c, const CaptureContext&) const {
    return {{"open", static_cast<const LockerObject&>(c).CurrentState() == lockerState::open}};
}

void LockerSaver::Restore(rt::Component* target, const rt::Json& state, RestoreContext& ctx) const {
    const bool open = ctx.Bool(state, "open");
    if (target) static_cast<LockerObject*>(target)->ShowAtOnce(open ? lockerState::open : lockerState::close);
}

uint64_t LockerSaver::Stamp(const rt::Component& c) const {
    return StampHash().Add(static_cast<const LockerObject&>(c).CurrentState() == lockerState::open).Value();
}

// ---- Curtains

rt::Json CurtainSaver::Capture(const rt::Component& c, const CaptureContext&) const {
    return {{"open", static_cast<const CurtainHandler&>(c).CurrentState() == curtainState::open}};
}

void CurtainSaver::Restore(rt::Component* target, const rt::Json& state, RestoreContext& ctx) const {
    const bool open = ctx.Bool(state, "open");
    if (target) static_cast<CurtainHandler*>(target)->ShowAtOnce(open ? curtainState::open : curtainState::close);
}

uint64_t CurtainSaver::Stamp(const rt::Component& c) const {
    return StampHash().Add(static_cast<const CurtainHandler&>(c).CurrentState() == curtainState::open).Value();
}

// ---- Cell gates: the collider of the state a gate is in or sliding to is the active one.

rt::Json CellGateSaver::Capture(const rt::Component& c, const CaptureContext&) const {
    return {{"open", static_cast<const CellDoorHandler&>(c).IsOpenNow()}};
}

void CellGateSaver::Restore(rt::Component* target, const rt::Json& state, RestoreContext& ctx) const {
    const bool open = ctx.Bool(state, "open");
    if (target) static_cast<CellDoorHandler*>(target)->ShowAtOnce(open);
}

uint64_t CellGateSaver::Stamp(const rt::Component& c) const {
    return StampHash().Add(static_cast<const CellDoorHandler&>(c).IsOpenNow()).Value();
}

// ---- Switchers

rt::Json SwitcherSaver::Capture(const rt::Component& c, const CaptureContext&) const {
    const auto& s = static_cast<const SwitcherObject&>(c);
    return {{"on", s.IsOn()}, {"isTapped", s.isTapped}};
}

void SwitcherSaver::Restore(rt::Component* target, const rt::Json& state, RestoreContext& ctx) const {
    const bool on = ctx.Bool(state, "on");
    const bool tapped = ctx.Bool(state, "isTapped");
    if (target) static_cast<SwitcherObject*>(target)->ShowAtOnce(on, tapped);
}

uint64_t SwitcherSaver::Stamp(const rt::Component& c) const {
    const auto& s = static_cast<const SwitcherObject&>(c);
    return StampHash().Add(s.IsOn()).Add(s.isTapped).Value();
}

// ---- State changers

rt::Json StateChangerSaver::Capture(const rt::Component& c, const CaptureContext&) const {
    const auto& s = static_cast<const StateChangerObject&>(c);
    return {{"touchCount", s.touchCount}, {"isPlaying", s.isPlaying}, {"isFirstTime", s.isFirstTime}};
}

void StateChangerSaver::Restore(rt::Component* target, const rt::Json& state, RestoreContext& ctx) const {
    const int next = ctx.Int(state, "touchCount");
    const bool playing = ctx.Bool(state, "isPlaying");
    const bool tapped = ctx.Bool(state, "isFirstTime");
    if (target) static_cast<StateChangerObject*>(target)->ShowAtOnce(next, playing, tapped);
}

uint64_t StateChangerSaver::Stamp(const rt::Component& c) const {
    const auto& s = static_cast<const StateChangerObject&>(c);
    return StampHash().Add(s.touchCount).Add(s.isPlaying).Add(s.isFirstTime).Value();
}

}  // namespace game
