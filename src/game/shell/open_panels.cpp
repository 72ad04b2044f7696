#include "game/shell/open_panels.hpp"

#include "runtime/ads/rate_popup.hpp"

namespace game {

rt::ClassStatic<std::vector<OpenPanels::Entry>> OpenPanels::open_{};

void OpenPanels::DropClosed() {
    std::erase_if(*open_, [](const Entry& e) {
        const rt::Node* p = e.panel.Get();
        return !p || !p->ActiveInHierarchy();
    });
}

void OpenPanels::Opened(rt::Node& panel, std::function<void()> close) {
    DropClosed();
    std::erase_if(*open_, [&panel](const Entry& e) { return e.panel.Get() == &panel; });
    open_->push_back({rt::Handle<rt::Node>(&panel), std::move(close)});
}

bool OpenPanels::CloseTopmost(rt::World& world) {
    if (rt::RatePopup* rate = rt::RatePopup::Find(world); rate && rate->IsShowing()) {
        rate->Choose(rt::RatePopup::Choice::Later);
        return true;
    }
    DropClosed();
    if (open_->empty()) return false;
    // Taken off before it runs: closing may open or close other panels.
    Entry top = std::move(open_->back());
    open_->pop_back();
    if (top.close) top.close();
    return true;
}

}  // namespace game
