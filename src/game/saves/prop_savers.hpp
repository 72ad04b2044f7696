#pragma once
// The savers of the house's props: whether each locker, curtain and cell gate is open, whether each
// switch is on (and was ever tapped), which look each state changer shows. Each keeps the state a
// prop is in or on its way to (a door half way through its swing is saved as where it is going), and
// puts it back with the prop's ShowAtOnce: at once, silently, with what it holds locked to match.
// They run after the things' places, so a fridge shut on the milk locks the milk again.
#include "game/saves/component_saver.hpp"

namespace game {

class LockerSaver : public ComponentSaver {
  public:
    SavePhase Phase() const override { return SavePhase::Props; }
    rt::Json Capture(const rt::Component& c, const CaptureContext& ctx) const override;
    void Restore(rt::Component* target, const rt::Json& state, RestoreContext& ctx) const override;
    uint64_t Stamp(const rt::Component& c) const override;
};

class CurtainSaver : public ComponentSaver {
  public:
    SavePhase Phase() const override { return SavePhase::Props; }
    rt::Json Capture(const rt::Component& c, const CaptureContext& ctx) const override;
    void Restore(rt::Component* target, const rt::Json& state, RestoreContext& ctx) const override;
    uint64_t Stamp(const rt::Component& c) const override;
};

class CellGateSaver : public ComponentSaver {
  public:
    SavePhase Phase() const override { return SavePhase::Props; }
    rt::Json Capture(const rt::Component& c, const CaptureContext& ctx) const override;
    void Restore(rt::Component* target, const rt::Json& state, RestoreContext& ctx) const override;
    uint64_t Stamp(const rt::Component& c) const override;
};

class SwitcherSaver : public ComponentSaver {
  public:
    SavePhase Phase() const override { return SavePhase::Props; }
    rt::Json Capture(const rt::Component& c, const CaptureContext& ctx) const override;
    void Restore(rt::Component* target, const rt::Json& state, RestoreContext& ctx) const override;
    uint64_t Stamp(const rt::Component& c) const override;
};

class StateChangerSaver : public ComponentSaver {
  public:
    SavePhase Phase() const override { return SavePhase::Props; }
    rt::Json Capture(const rt::Component& c, const CaptureContext& ctx) const override;
    void Restore(rt::Component* target, const rt::Json& state, RestoreContext& ctx) const override;
    uint64_t Stamp(const rt::Component& c) const override;
};

}  // namespace game
