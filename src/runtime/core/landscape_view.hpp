#pragma once
// LandscapeView: where the game shows in a window of any shape. The game is landscape only (its
// Android build declares it so); a portrait window, a desktop one or a tablet turned on its side,
// shows it letterboxed: a 16:9 band across the window's full width, centred, with black above and
// below. A landscape window shows it whole. The renderer draws into this rectangle and the input
// measures touches from its corner, so to everything else the band is the screen.
#include <cmath>

#include "runtime/core/math.hpp"

namespace rt {

/// The game's rectangle in a window of `window` pixels: origin bottom-left, whole pixels.
inline Rect LandscapeView(Vec2 window) {
    if (!(window.x > 0 && window.y > 0) || window.x >= window.y) return {0, 0, window.x, window.y};
    const float h = std::round(window.x * 9.0f / 16.0f);
    return {0, std::floor((window.y - h) * 0.5f), window.x, h};
}

}  // namespace rt
