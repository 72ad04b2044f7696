#pragma once
// Helpers for the end-to-end runs of the rooms with mini-games, on top of the rooms' shared ones
// (room_run.hpp): a finger script that keeps track of where it has panned the camera to and can rub a
// tool along a path, and readers for the dump's "MiniGames" section.
//
// Stage runs are made at 640x360: the same 16:9 layout as 1280x720 (the UI keeps the screen's height),
// at a quarter of the pixels to draw.
//
// Runs step at a fixed frame time and follow the rule in play_run.hpp: no sleeps, no padded frames.
#include <string>
#include <utility>
#include <vector>

#include "room_run.hpp"

namespace game::e2e {

constexpr Screen kStageScreen{640, 360};

class StageFinger {
  public:
    StageFinger() : f_(kStageScreen) {}
    float CameraX() const { return camX_; }
    double Time() const { return f_.Time(); }
    std::string Text() const { return f_.Text(); }
    StageFinger& Wait(double seconds);
    /// A press and a lift 0.1 s apart at a world point, then 0.1 s more.
    StageFinger& Tap(float x, float y);
    /// The same at a point of the screen, in fractions from its top-left corner (a UI button).
    StageFinger& TapScreen(float fx, float fy);
    /// Press at `a`, slide to `b` in 0.3 s, lift there.
    StageFinger& Drag(float ax, float ay, float bx, float by);
    /// Press at the first point, move through the others `dt` apart, lift at the last.
    StageFinger& Path(const std::vector<std::pair<float, float>>& points, double dt = 0.05);
    /// Swipes across the bottom of the floor until the camera has moved to x (the room follows the
    /// finger), at most ten units a swipe.
    StageFinger& PanTo(float x);

  private:
    Finger f_;
    float camX_ = 0;
};

// Stages played to their end through real input, from the tap on the broken thing in the room (the
// camera where the room starts) to the room answering again, shared by the stages' own runs and the
// saved rooms'.
/// The kitchen's wall cabinet: the broken pane into the bin, the new one into the frame.
StageFinger KitchenCabinet();
/// The bathroom's cracked bath: the glue's button, its cap off, the tube rubbed along the crack.
StageFinger BathroomCrack();
/// The bathroom's broken tiles knocked out one by one, then (unless `putTheNewOnesIn` is false, which
/// leaves the stage half played) the new ones tapped in from the bar.
StageFinger BathroomTiles(bool putTheNewOnesIn = true);

/// Runs `scene` at 640x360 for the frames a script ending at `untilSeconds` needs (1/60 s each).
RoomRun PlayStage(const std::string& scene, const StageFinger& f, double untilSeconds);

bool Active(const RoomRun& r, const std::string& name);
bool ForMiniGame(const RoomRun& r);
/// The running stage as "kind/stage" ("minigames1/2"), or "" when none runs.
std::string Running(const RoomRun& r);
/// The controller of this kind from the dump.
const Json& Controller(const RoomRun& r, const std::string& kind);
/// Names (last path element) of the hints shown, in the order they were shown.
std::vector<std::string> HintsShown(const RoomRun& r);
bool LogHas(const RoomRun& r, const std::string& line);
/// Every hint shown was hidden before the next one showed, and none still shows.
::testing::AssertionResult OneHintAtATime(const RoomRun& r);

}  // namespace game::e2e
