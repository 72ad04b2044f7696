#pragma once
// OverlayBlocker: keeps taps meant for an ad or the rate prompt away from the game under it. On a
// phone those are windows of their own and the game gets no touches meanwhile; here they are drawn
// over the game, so while one shows, a transparent full-screen UI panel on a canvas above every
// other one swallows the pointer: the UI presses no button under it and the game's touch source sees
// the pointer over the UI. The ad's own buttons read the touches before the UI does, so they still work.
//
// The panel is a node kept across scene loads (named as given, "OverlayBlocker" by default), made on
// first use once the world has a UiService. It covers the whole screen unless given a part of it (the
// banner's strip, whose taps a real banner takes as its own).
#include <SDL.h>

#include <string>

#include "runtime/core/math.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/scene/world.hpp"

namespace rt {

class OverlayBlocker {
  public:
    explicit OverlayBlocker(World& world, std::string name = "OverlayBlocker",
                            int sortingOrder = kSortingOrder)
        : world_(world), name_(std::move(name)), sortingOrder_(sortingOrder) {}
    /// Above every game canvas.
    static constexpr int kSortingOrder = 30000;

    /// Blocks (true) or lets the pointer through (false). Does nothing in a world without UI.
    void SetBlocking(bool block);
    bool Blocking() const;
    /// Blocks only `area` (SDL pixels, origin top-left) of a `screen` of that size from now on.
    void Cover(const SDL_FRect& area, Vec2 screen);

  private:
    Node* Panel();
    World& world_;
    std::string name_;
    int sortingOrder_;
    Handle<Node> panel_;
    Handle<Node> cover_;
};

}  // namespace rt
