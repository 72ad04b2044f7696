#pragma once
// OverlayBlocker: keeps taps meant for an ad or the rate prompt away from the game under it. On a
// phone those are windows of their own and the game gets no touches meanwhile; here they are drawn
// over the game, so while one shows, a transparent full-screen UI panel on a canvas above every
// other one swallows the pointer: the UI presses no button under it and the game's touch source sees
// the pointer over the UI. The ad's own buttons read the touches before the UI does, so they still work.
//
// The panel is a node kept across scene loads ("OverlayBlocker"), made on first use once the world
// has a UiService.
#include "runtime/scene/node.hpp"
#include "runtime/scene/world.hpp"

namespace rt {

class OverlayBlocker {
  public:
    explicit OverlayBlocker(World& world) : world_(world) {}
    /// Above every game canvas.
    static constexpr int kSortingOrder = 30000;

    /// Blocks (true) or lets the pointer through (false). Does nothing in a world without UI.
    void SetBlocking(bool block);
    bool Blocking() const;

  private:
    Node* Panel();
    World& world_;
    Handle<Node> panel_;
};

}  // namespace rt
