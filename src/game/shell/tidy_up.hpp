#pragma once
// TidyUp: the grown-ups' button in the settings popup that puts the room back as its scene lays it out.
// The button passes the parental gate first (GatedCalls on the same object calls Confirm once the
// question is answered); Confirm shows a panel that asks whether to tidy the room; its yes button
// calls Tidy, which forgets the room's save, and then the popup's restart loads the room again as it
// starts. Its no button, and the back key, close the panel and nothing changes. The button shows only
// in the rooms that are kept (not on the menu or the selection).
//
// Whom it talks to: RoomSaves (is the room kept, forget it), OpenPanels (the back key), the shell's
// click.
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace game {

class TidyUp : public rt::Behaviour {
    RT_COMPONENT(TidyUp)

  public:
    /// The button itself, hidden where nothing is kept.
    rt::Handle<rt::Node> button;
    /// The panel that asks whether to tidy up.
    rt::Handle<rt::Node> confirmPanel;

    /// Shows the question (bound behind the parental gate).
    void Confirm();
    /// Yes: the room's save goes; the popup's restart, bound after it, loads the room as it starts.
    void Tidy();
    /// No: the question goes.
    void Cancel();

    void Start() override;

    static void Describe(rt::KindBuilder<TidyUp>& k);
};

}  // namespace game
