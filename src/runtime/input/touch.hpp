#pragma once
// One finger (or the mouse) as the game sees it in a frame: plain data filled in by InputService.
#include <cstdint>

#include "runtime/core/math.hpp"

namespace rt {

/// Began: lands this frame. Moved: its position changed this frame. Stationary: held still.
/// Ended: lifted this frame (gone the next). Cancelled: the platform took it away (the app went to the
/// background, the window lost focus); no release follows, and it is gone the next frame.
enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Cancelled };

/// "Began", "Moved", ... for log lines and test messages.
const char* TouchPhaseName(TouchPhase phase);

struct Touch {
    /// Small id, stable while the finger is down: the lowest id not held by another finger, as phones do.
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    /// Screen pixels, origin bottom-left, y up.
    Vec2 position;
    /// Movement since the previous frame (zero on Began).
    Vec2 deltaPosition;
};

}  // namespace rt
