#pragma once
// OpenPanels: the shell's panels that are open now (settings, parental gate, quit prompt, privacy
// policy), in the order they opened, so that the back key closes the one on top instead of leaving
// the scene under it: a parent who presses back with a panel open expects the panel to go, as on any
// phone. The rate prompt is drawn above every canvas, so while it shows it is the one on top.
//
// A panel says when it opens and how it is closed. A panel hidden any other way (its own close
// button, the scene going) simply drops out: only panels still shown count.
//
// Used by the back key (BackButtonScript, mainmenu); told by SettingPopup, ParentalGate and mainmenu.
#include <functional>
#include <vector>

#include "runtime/core/statics.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/scene/world.hpp"

namespace game {

class OpenPanels {
  public:
    /// `panel` is now shown on top; `close` closes it the way its own close button does.
    static void Opened(rt::Node& panel, std::function<void()> close);
    /// Closes the topmost open panel (the rate prompt first). False when none is open.
    static bool CloseTopmost(rt::World& world);

  private:
    struct Entry {
        rt::Handle<rt::Node> panel;
        std::function<void()> close;
    };
    static void DropClosed();
    static rt::ClassStatic<std::vector<Entry>> open_;
};

}  // namespace game
