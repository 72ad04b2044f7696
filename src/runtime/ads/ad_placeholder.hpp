#pragma once
// AdPlaceholder: how the simulated advertising and the rate popup draw themselves, and where their
// buttons are. The look is chosen to be plainly not part of the game: flat grey with dark diagonal
// stripes and a yellow "AD" badge, nothing of the game's warm palette or rounded pictures. Close
// buttons are big (about 14 % of the shorter screen side, never under 48 px) and sit in the top-right
// corner, inside the screen.
//
// Rectangles are in SDL's pixel convention (origin top-left, y down), like the Renderer's helpers.
#include <SDL.h>

#include "runtime/ads/ad_request.hpp"
#include "runtime/core/math.hpp"

namespace rt {

class Renderer;

class AdPlaceholder {
  public:
    /// The banner strip: the full width, 10 % of the height (40 to 90 px), at the top or bottom.
    static SDL_FRect BannerRect(Vec2 screen, AdPosition position);
    /// The close button of a full-screen ad.
    static SDL_FRect CloseButtonRect(Vec2 screen);
    /// Whether a screen point (pixels, origin bottom-left, as touches are) lies in `rect`.
    static bool Hits(const SDL_FRect& rect, Vec2 screenPoint, Vec2 screen);

    /// Grey with diagonal stripes, clipped to `rect`.
    static void DrawStripes(Renderer& renderer, const SDL_FRect& rect);
    /// The yellow badge with "AD" in block letters, `height` pixels tall, top-left at (x, y).
    static void DrawBadge(Renderer& renderer, float x, float y, float height);
    /// A dark square with a white cross.
    static void DrawCloseButton(Renderer& renderer, const SDL_FRect& rect);
    /// A bar filled to `fraction` (0..1), for the rewarded ad's watching time.
    static void DrawProgress(Renderer& renderer, const SDL_FRect& rect, float fraction);
};

}  // namespace rt
