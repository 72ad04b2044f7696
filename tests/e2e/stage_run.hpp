#pragma once
// Helpers for the end-to-end runs of the rooms with mini-games: a finger script written in world
// units (it keeps track of where it has panned the camera to), a run of the built `play` binary that
// reads back the dump, and readers for the dump's objects and its "MiniGames" section.
//
// Runs are made at 640x360: the same 16:9 layout as 1280x720 (the UI keeps the screen's height), at a
// quarter of the pixels to draw.
//
// Runs step at a fixed frame time and follow the rule in play_run.hpp: no sleeps, no padded frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game::e2e {

using Json = nlohmann::json;

/// The entry curtain holds every touch for 1.5 s; scripts start after it.
constexpr double kStart = 2.0;

class Finger {
  public:
    /// A script for a screen of this shape (its world points are converted for it).
    explicit Finger(int width = 640, int height = 360) : width_(width), height_(height) {}
    float CameraX() const { return camX_; }
    double Time() const { return t_; }
    Finger& Wait(double seconds);
    /// A press and a lift 0.1 s apart at a world point, then 0.1 s more.
    Finger& Tap(float x, float y);
    /// The same at a point of the screen, in fractions from its top-left corner (a UI button).
    Finger& TapScreen(float fx, float fy);
    /// Press at `a`, slide to `b` in `steps` moves 0.05 s apart, lift there.
    Finger& Drag(float ax, float ay, float bx, float by, int steps = 8);
    /// Press at the first point, move through the others `dt` apart, lift at the last.
    Finger& Path(const std::vector<std::pair<float, float>>& points, double dt = 0.05);
    /// Swipes across the bottom of the floor until the camera has moved to x (the room follows the
    /// finger), at most ten units a swipe.
    Finger& PanTo(float x);
    std::string Text() const { return text_; }

  private:
    float HalfWidth() const { return 5.0f * static_cast<float>(width_) / static_cast<float>(height_); }
    Finger& Event(const char* what, float x, float y);
    Finger& Line(const char* what, float fx, float fy);

    int width_, height_;
    float camX_ = 0;
    double t_ = kStart;
    std::string text_;
};

struct PlayRun {
    int status = -1;
    std::string err;
    Json dump;

    /// The dumped object whose path is `name` or ends in "/name".
    const Json& Object(const std::string& name) const;
    bool Active(const std::string& name) const { return Object(name)["activeInHierarchy"].get<bool>(); }
    float X(const std::string& name) const { return Object(name)["position"][0].get<float>(); }
    float Y(const std::string& name) const { return Object(name)["position"][1].get<float>(); }
    std::string Parent(const std::string& name) const;
    bool ForMiniGame() const { return dump["GameManager"]["ForMiniGame"].get<bool>(); }
    /// The running stage as "kind/stage" ("minigames1/2"), or "" when none runs.
    std::string Running() const;
    /// The controller of this kind from the dump.
    const Json& Controller(const std::string& kind) const;
    /// Names (last path element) of the hints shown, in the order they were shown.
    std::vector<std::string> HintsShown() const;
    /// The hints' record itself.
    const Json& Hints() const { return dump["MiniGames"]["hints"]; }
    const Json& Tool(const std::string& name) const;
    bool LogHas(const std::string& line) const;
};

/// Runs `scene` for the frames a script ending at `untilSeconds` needs (1/60 s each), with the script,
/// and reads the dump. Expects a clean exit and a log without warnings or errors.
/// `extra`: more of play's switches ("--safe-area 90,0,90,0").
PlayRun Play(const std::string& scene, const Finger& f, double untilSeconds, int width = 640,
             int height = 360, const std::string& extra = "");

/// A rectangle of the screen in pixels, y from the bottom.
struct ScreenBox {
    float x = 0, y = 0, w = 0, h = 0;
};
/// No placing area's trigger and no draggable's box in the dump meets `box`, the camera being where the
/// dump says. Adds what it looked at to `checked`.
::testing::AssertionResult NothingUnder(const PlayRun& r, ScreenBox box, int width, int height, int& checked);

/// Every hint shown was hidden before the next one showed, and none still shows.
::testing::AssertionResult OneHintAtATime(const PlayRun& r);

}  // namespace game::e2e
