#pragma once
// Playing a room from outside: the built `play` binary runs headless with a finger replayed from a
// script written in world units, and the scene is read back from its --dump. Every run also checks
// that the log stayed free of warnings and errors. Shared by the rooms' end-to-end tests.
//
// Runs step at a fixed frame time and follow the rule in play_run.hpp: no sleeps, no padded frames.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "play_run.hpp"

using Json = nlohmann::json;

// A room's camera shows 10 world units of height (orthographic size 5). The entry curtain holds every
// touch for 1.5 s, so the scripts start after it.
constexpr double kStart = 2.0;

struct Screen {
    int width = 1280, height = 720;
    std::string Arg() const { return std::to_string(width) + "x" + std::to_string(height); }
    float HalfWidth() const { return 5.0f * static_cast<float>(width) / static_cast<float>(height); }
};

// A finger script in world units, turned into the replay's screen fractions through the camera's
// position at the time of each event (which the script keeps track of itself).
class Finger {
  public:
    explicit Finger(Screen s) : screen_(s) {}
    Finger& CameraAt(float x) {
        camX_ = x;
        return *this;
    }
    /// The camera's height, when something (the character bar) has moved it down.
    Finger& CameraHeight(float y) {
        camY_ = y;
        return *this;
    }
    Finger& Wait(double seconds) {
        t_ += seconds;
        return *this;
    }
    Finger& Down(float x, float y) { return Event("down", x, y); }
    /// A press and a lift at one point given in screen fractions, 0.1 s apart (a tap on a UI button).
    Finger& TapAt(float fx, float fy) {
        Line("down", fx, fy);
        t_ += 0.1;
        return Line("up", fx, fy);
    }
    /// A press and a lift at one world point, 0.1 s apart.
    Finger& Tap(float x, float y) {
        Down(x, y);
        t_ += 0.1;
        return Up(x, y);
    }
    Finger& Move(float x, float y) { return Event("move", x, y); }
    Finger& Up(float x, float y) { return Event("up", x, y); }
    /// Slides a finger that is down from `from` to `to` in `steps` moves 0.05 s apart.
    Finger& Slide(float fx, float fy, float tx, float ty, int steps = 6) {
        for (int i = 1; i <= steps; ++i) {
            t_ += 0.05;
            const float k = static_cast<float>(i) / static_cast<float>(steps);
            Move(fx + (tx - fx) * k, fy + (ty - fy) * k);
        }
        return *this;
    }
    /// Press at `from`, slide to `to` in a few moves over 0.3 s, lift there.
    Finger& Drag(float fx, float fy, float tx, float ty) {
        Down(fx, fy);
        Slide(fx, fy, tx, ty);
        t_ += 0.05;
        return Up(tx, ty);
    }
    /// The same in screen fractions (x from the left, y from the top), for swipes across the screen.
    Finger& Swipe(float fromX, float fromY, float toX, float toY) {
        return Drag(WorldX(fromX), WorldY(fromY), WorldX(toX), WorldY(toY));
    }
    double Time() const { return t_; }
    std::string Text() const { return text_.str(); }
    float HalfWidth() const { return screen_.HalfWidth(); }

  private:
    float WorldX(float fraction) const { return camX_ + (fraction - 0.5f) * 2.0f * screen_.HalfWidth(); }
    float WorldY(float fraction) const { return camY_ + (0.5f - fraction) * 10.0f; }
    Finger& Event(const char* what, float x, float y) {
        return Line(what, 0.5f + (x - camX_) / (2.0f * screen_.HalfWidth()), 0.5f - (y - camY_) / 10.0f);
    }
    Finger& Line(const char* what, float fx, float fy) {
        char line[128];
        std::snprintf(line, sizeof line, "%.4f %s %.6f %.6f\n", t_, what, fx, fy);
        text_ << line;
        return *this;
    }

    Screen screen_;
    float camX_ = 0;
    float camY_ = 0;
    double t_ = kStart;
    std::ostringstream text_;
};

struct RoomRun {
    int status = -1;
    std::string err;
    Json dump;

    /// The dumped object whose path ends in `/name` (the room's names are unique).
    const Json& Object(const std::string& name) const {
        static const Json none;
        for (const Json& o : dump["objects"]) {
            const std::string& p = o["path"].get_ref<const std::string&>();
            if (p == name || (p.size() > name.size() &&
                              p.compare(p.size() - name.size() - 1, std::string::npos, "/" + name) == 0))
                return o;
        }
        ADD_FAILURE() << "no object named " << name << " in the dump";
        return none;
    }
    float X(const std::string& name) const { return Object(name)["position"][0].get<float>(); }
    float Y(const std::string& name) const { return Object(name)["position"][1].get<float>(); }
    std::string Parent(const std::string& name) const {
        const Json& p = Object(name)["parent"];
        return p.is_string() ? p.get<std::string>() : std::string("(none)");
    }
    int Order(const std::string& name) const { return Object(name)["sortingOrder"].get<int>(); }
    float ScaleX(const std::string& name) const { return Object(name)["scale"][0].get<float>(); }
    float ScaleY(const std::string& name) const { return Object(name)["scale"][1].get<float>(); }
    /// How often a sound file was started in the run.
    int Plays(const std::string& file) const {
        int n = 0;
        for (const auto& [path, count] : dump["sounds"].items())
            if (path.size() >= file.size() && path.compare(path.size() - file.size(), file.size(), file) == 0)
                n += count.get<int>();
        return n;
    }
    std::string Layer(const std::string& name) const {
        return Object(name)["sortingLayer"].get<std::string>();
    }
    /// The Props entry of `kind` (a prop component) whose node's path is `path`.
    const Json& Prop(const std::string& kind, const std::string& path) const {
        static const Json none = Json::object();
        if (dump.contains("Props") && dump["Props"].contains(kind))
            for (const Json& p : dump["Props"][kind])
                if (p["path"] == path) return p;
        ADD_FAILURE() << "no " << kind << " at " << path << " in the dump";
        return none;
    }
    float CameraX() const { return dump["camera"]["position"][0].get<float>(); }
    float CameraY() const { return dump["camera"]["position"][1].get<float>(); }
};

// The character bar, as the rooms' shared template lays it out at 1280 x 720. It opens by its height,
// 3.6: the camera goes down to -3.6 and the bar's standing points (x -7.8 + 2.6 i) stand at y -8.1.
constexpr float kBarDown = -3.6f;
constexpr float kPointY = -8.1f;
inline float PointX(int i) {
    return -7.8f + 2.6f * static_cast<float>(i);
}
// The bar's button, in screen fractions at 1280 x 720 (top-left corner, under the banner strip).
constexpr float kButtonX = 89.0f / 1280, kButtonY = 165.0f / 720;
// A finger takes a standing character by its middle, this far above its feet.
constexpr float kGrip = 1.2f;

/// Opens the bar and waits for it to arrive.
inline Finger& OpenBar(Finger& f) {
    f.TapAt(kButtonX, kButtonY).Wait(1.0);
    return f.CameraHeight(kBarDown);
}
/// Shuts the open bar by its button and waits for the camera to come back up.
inline Finger& ShutBar(Finger& f) {
    f.TapAt(kButtonX, kButtonY).Wait(1.0);
    return f.CameraHeight(0);
}

/// Carries a character from the bar's point `i` so that its feet end at (x, y).
inline Finger& FromBar(Finger& f, int i, float x, float y) {
    return f.Drag(PointX(i), kPointY + kGrip, x, y + kGrip).Wait(0.8);
}

/// The entry of the dump's "Characters" section (`list` "characters" or "clothes") whose path ends in
/// `name`.
inline const Json& CharactersEntry(const RoomRun& r, const char* list, const std::string& name) {
    static const Json none;
    for (const Json& c : r.dump["Characters"][list]) {
        const std::string p = c["path"];
        if (p.size() >= name.size() && p.compare(p.size() - name.size(), name.size(), name) == 0) return c;
    }
    ADD_FAILURE() << "no " << list << " entry " << name << " in the dump";
    return none;
}
inline const Json& Character(const RoomRun& r, const std::string& name) {
    return CharactersEntry(r, "characters", name);
}
inline const Json& Clothes(const RoomRun& r, const std::string& name) {
    return CharactersEntry(r, "clothes", name);
}

/// Neither the drag lock nor the camera lock is set or held by anyone.
inline void ExpectLocksFree(const RoomRun& r) {
    const Json& locks = r.dump["Characters"]["locks"];
    EXPECT_EQ(locks["drag"], false);
    EXPECT_EQ(locks["dragHolders"], 0);
    EXPECT_EQ(locks["camera"], false);
    EXPECT_EQ(locks["cameraHolders"], 0);
}

/// Runs `scene` for `frames` frames at 1/60 s with the finger script, and reads the dump. `prefs` is the
/// preferences file the run starts with (empty: none, a first run); `extra` more switches. Every run
/// starts with the room as its scene lays it out (--fresh) and leaves no save behind.
inline RoomRun PlayScene(const std::string& scene, const std::string& script, int frames, Screen screen = {},
                         const std::string& prefs = "", const std::string& extra = "") {
    const std::string base = playhouse_test::TestScratch(scene + "_" + std::to_string(frames));
    const std::string input = base + ".txt", prefsFile = base + ".prefs";
    std::ofstream(input) << script;
    std::remove(prefsFile.c_str());
    if (!prefs.empty()) std::ofstream(prefsFile) << prefs;
    const playhouse_test::PlayResult run = playhouse_test::RunPlay(
        "--scene " + scene + " --frames " + std::to_string(frames) + " --size " + screen.Arg() +
            " --input '" + input + "' --prefs '" + prefsFile + "' --fresh " + extra,
        base);
    for (const std::string& f : {input, prefsFile}) std::remove(f.c_str());
    playhouse_test::RemoveRoomSaves(prefsFile);
    RoomRun r;
    r.status = run.status;
    r.err = run.err;
    r.dump = Json::parse(run.dump, nullptr, false);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(r.dump.is_discarded()) << "no readable dump";
    playhouse_test::ExpectNoProblemsLogged(r.err);
    if (r.dump.is_discarded()) r.dump = Json{{"objects", Json::array()}};
    return r;
}

/// Frames enough for a script ending at `t` plus `settle` seconds.
inline int FramesFor(double t, double settle = 0.8) {
    return static_cast<int>((t + settle) * 60.0);
}

/// A screen shape and where the camera rests on it: the start, or after a swipe across the top of the
/// screen that takes it to one end of the room; and whether the character bar is then opened.
struct UiCase {
    const char* name;
    Screen screen;
    std::string safeArea;  // --safe-area insets, as a phone with a notch reports them
    float swipeTo;         // where a swipe across the top of the screen ends (0.5: no swipe)
    bool barOpen = false;  // the bar's button tapped once the camera rests, and the bar arrived
};
inline void PrintTo(const UiCase& c, std::ostream* os) {
    *os << c.name;
}
/// The corner buttons that must leave the room's things free in case `c`. With the bar open only the
/// settings button (slid off the screen by then): the bar's own button keeps its corner, where the
/// child who opened the bar finds it again to shut it.
inline std::vector<const char*> CornerButtons(const UiCase& c) {
    if (c.barOpen) return {"SettingsButton"};
    return {"SettingsButton", "CharacterButton"};
}
/// At 16:9, 20:9 (with a notch's 90 px on both long sides) and 4:3, the camera at the room's left edge,
/// its middle and its right edge; and the bar opened at the start on each shape, which takes the camera
/// down by the bar's height and brings the room's middle up under the screen's top corners.
inline std::vector<UiCase> RestingSpots() {
    return {UiCase{"Wide16x9Left", {1280, 720}, "", 0.98f},
            UiCase{"Wide16x9Middle", {1280, 720}, "", 0.5f},
            UiCase{"Wide16x9Right", {1280, 720}, "", 0.02f},
            UiCase{"Wide16x9BarOpen", {1280, 720}, "", 0.5f, true},
            UiCase{"Phone20x9Left", {2400, 1080}, "90,0,90,0", 0.98f},
            UiCase{"Phone20x9Middle", {2400, 1080}, "90,0,90,0", 0.5f},
            UiCase{"Phone20x9Right", {2400, 1080}, "90,0,90,0", 0.02f},
            UiCase{"Phone20x9BarOpen", {2400, 1080}, "90,0,90,0", 0.5f, true},
            UiCase{"Tablet4x3Left", {1024, 768}, "", 0.98f},
            UiCase{"Tablet4x3Middle", {1024, 768}, "", 0.5f},
            UiCase{"Tablet4x3Right", {1024, 768}, "", 0.02f},
            UiCase{"Tablet4x3BarOpen", {1024, 768}, "", 0.5f, true}};
}
// The swipe runs at this height (a fraction of the screen from the top): above both buttons on every
// shape (the settings button's top edge is at 0.10 of the height on a 4:3 tablet, 0.14 elsewhere), so
// its press cannot land on one and leave the camera where it was.
constexpr float kSwipeHeight = 0.07f;
/// The bar's button in screen fractions on `c`'s screen: it keeps its size and place by the screen's
/// height (89 and 165 px of 720 to its middle), from the safe area's left edge.
inline std::pair<float, float> BarButtonOn(const UiCase& c) {
    const float h = static_cast<float>(c.screen.height), w = static_cast<float>(c.screen.width);
    const float left = c.safeArea.empty() ? 0.0f : std::stof(c.safeArea);
    return {(left + 89.0f / 720.0f * h) / w, 165.0f / 720.0f};
}
/// The finger that takes the camera to the case's resting spot (and opens the bar there).
inline Finger RestingSpotFinger(const UiCase& c) {
    Finger f{c.screen};
    if (c.swipeTo != 0.5f) f.Swipe(1.0f - c.swipeTo, kSwipeHeight, c.swipeTo, kSwipeHeight);
    if (c.barOpen) {
        const auto [x, y] = BarButtonOn(c);
        f.Wait(0.2).TapAt(x, y).Wait(1.0);
    }
    return f;
}
inline std::string ToRestingSpot(const UiCase& c) {
    return RestingSpotFinger(c).Text();
}

/// The room played for `frames` (at least until half a second after the finger has done) to the case's
/// resting spot at its screen shape (and safe area), for the checks of what lies under the buttons
/// there. A swipe that did not reach the room's end fails here: the finger moves 0.96 of the screen's
/// width and the camera follows it exactly, so a camera that rests short of that has met the room's
/// edge.
inline RoomRun PlayAtRestingSpot(const std::string& scene, const UiCase& c, int frames) {
    const std::string extra = c.safeArea.empty() ? "" : "--safe-area " + c.safeArea;
    const Finger f = RestingSpotFinger(c);
    RoomRun r = PlayScene(scene, f.Text(), std::max(frames, FramesFor(f.Time(), 0.5)), c.screen, "", extra);
    const float swiped = 0.96f * 2.0f * c.screen.HalfWidth(), x = r.CameraX();
    if (c.swipeTo == 0.5f) {
        EXPECT_FLOAT_EQ(x, 0.0f) << "the camera left its start";
    } else {
        EXPECT_TRUE(c.swipeTo > 0.5f ? (x < 0 && x > -swiped + 0.01f) : (x > 0 && x < swiped - 0.01f))
            << "the swipe did not take the camera to the room's end: it rests at " << x;
    }
    if (c.barOpen) {
        EXPECT_EQ(r.dump["Characters"]["bar"]["isCharacterPanelOpen"], true) << "the bar opened";
    }
    return r;
}

/// The draggables and placing areas of the run, and the objects named in `alsoNamed` (by their boxes in
/// `bounds`), that meet the UI button `button` where it shows on the screen, with the camera where it
/// rested at the end; `checked` counts the ones looked at. A button slid off the screen covers nothing.
inline std::vector<std::string> UnderTheButton(const RoomRun& r, Screen screen, const std::string& button,
                                               int& checked, const std::vector<std::string>& alsoNamed = {}) {
    std::vector<std::string> under;
    checked = 0;
    const Json& rect = r.Object(button)["screenRect"];
    if (!rect.is_array()) return {"(no " + button + " on the screen)"};
    const float sw = static_cast<float>(screen.width), sh = static_cast<float>(screen.height);
    const float bx = std::max(rect[0].get<float>(), 0.0f), by = std::max(rect[1].get<float>(), 0.0f);
    const float bw = std::min(rect[0].get<float>() + rect[2].get<float>(), sw) - bx;
    const float bh = std::min(rect[1].get<float>() + rect[3].get<float>(), sh) - by;
    const float ppu = sh / 10.0f, camX = r.CameraX(), camY = r.CameraY();
    for (const Json& o : r.dump["objects"]) {
        bool target = false;
        for (const Json& k : o["components"])
            target = target || k == "PlacingObjectData" || k == "Interactable" ||
                     k == "ClothAttacherObjects" || k == "CharacterManager";
        const std::string& path = o["path"].get_ref<const std::string&>();
        for (const std::string& name : alsoNamed)
            target = target || path == name || path.ends_with("/" + name);
        if (!target || !o.contains("bounds") || !o["bounds"].is_array()) continue;
        ++checked;
        if (bw <= 0 || bh <= 0) continue;
        const Json& b = o["bounds"];
        const float x0 = (b[0].get<float>() - camX) * ppu + sw * 0.5f;
        const float x1 = (b[2].get<float>() - camX) * ppu + sw * 0.5f;
        const float y0 = (b[1].get<float>() - camY) * ppu + sh * 0.5f;
        const float y1 = (b[3].get<float>() - camY) * ppu + sh * 0.5f;
        if (x0 < bx + bw && x1 > bx && y0 < by + bh && y1 > by) under.push_back(o["path"]);
    }
    return under;
}

/// Of the objects named, those whose box (`bounds`) does not lie whole on the screen, inside the safe
/// area's left and right insets `inset` (px), with the camera where it rested at the end.
inline std::vector<std::string> NotWholeOnTheScreen(const RoomRun& r, Screen screen,
                                                    const std::vector<std::string>& names, float inset = 0) {
    std::vector<std::string> out;
    const float sw = static_cast<float>(screen.width), sh = static_cast<float>(screen.height);
    const float ppu = sh / 10.0f, camX = r.CameraX(), camY = r.CameraY();
    for (const std::string& name : names) {
        const Json& b = r.Object(name)["bounds"];
        if (!b.is_array()) {
            out.push_back(name + " (no box)");
            continue;
        }
        const float x0 = (b[0].get<float>() - camX) * ppu + sw * 0.5f;
        const float x1 = (b[2].get<float>() - camX) * ppu + sw * 0.5f;
        const float y0 = (b[1].get<float>() - camY) * ppu + sh * 0.5f;
        const float y1 = (b[3].get<float>() - camY) * ppu + sh * 0.5f;
        if (x0 < inset || x1 > sw - inset || y0 < 0 || y1 > sh) out.push_back(name);
    }
    return out;
}

inline std::vector<std::string> UnderTheSettingsButton(const RoomRun& r, Screen screen, int& checked,
                                                       const std::vector<std::string>& alsoNamed = {}) {
    return UnderTheButton(r, screen, "SettingsButton", checked, alsoNamed);
}
