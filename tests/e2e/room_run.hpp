#pragma once
// Playing a room from outside: the built `play` binary runs headless with a finger replayed from a
// script written in world units, and the scene is read back from its --dump. Every run also checks
// that the log stayed free of warnings and errors. Shared by the rooms' end-to-end tests.
//
// Runs step at a fixed frame time and follow the rule in play_run.hpp: no sleeps, no padded frames.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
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
// 3.6: the camera goes down to -3.6 and the bar's standing points (x -9.1 + 2.6 i) stand at y -8.1.
constexpr float kBarDown = -3.6f;
constexpr float kPointY = -8.1f;
inline float PointX(int i) {
    return -9.1f + 2.6f * static_cast<float>(i);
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

/// A screen shape and where the camera rests on it: the start, or after a swipe across the top of the
/// screen that takes it to one end of the room.
struct UiCase {
    const char* name;
    Screen screen;
    std::string safeArea;  // --safe-area insets, as a phone with a notch reports them
    float swipeTo;         // where a swipe across the top of the screen ends (0.5: no swipe)
};
inline void PrintTo(const UiCase& c, std::ostream* os) {
    *os << c.name;
}
/// At 16:9, 20:9 (with a notch's 90 px on both long sides) and 4:3, the camera at the room's left edge,
/// its middle and its right edge.
inline std::vector<UiCase> RestingSpots() {
    return {UiCase{"Wide16x9Left", {1280, 720}, "", 0.98f},
            UiCase{"Wide16x9Middle", {1280, 720}, "", 0.5f},
            UiCase{"Wide16x9Right", {1280, 720}, "", 0.02f},
            UiCase{"Phone20x9Left", {2400, 1080}, "90,0,90,0", 0.98f},
            UiCase{"Phone20x9Middle", {2400, 1080}, "90,0,90,0", 0.5f},
            UiCase{"Phone20x9Right", {2400, 1080}, "90,0,90,0", 0.02f},
            UiCase{"Tablet4x3Left", {1024, 768}, "", 0.98f},
            UiCase{"Tablet4x3Middle", {1024, 768}, "", 0.5f},
            UiCase{"Tablet4x3Right", {1024, 768}, "", 0.02f}};
}
/// The script that takes the camera to the case's resting spot.
inline std::string ToRestingSpot(const UiCase& c) {
    if (c.swipeTo == 0.5f) return "";
    Finger f{c.screen};
    f.Swipe(1.0f - c.swipeTo, 0.12f, c.swipeTo, 0.12f);
    return f.Text();
}

/// The room played for `frames` to the case's resting spot at its screen shape (and safe area), for
/// the checks of what lies under the buttons there.
inline RoomRun PlayAtRestingSpot(const std::string& scene, const UiCase& c, int frames) {
    const std::string extra = c.safeArea.empty() ? "" : "--safe-area " + c.safeArea;
    return PlayScene(scene, ToRestingSpot(c), frames, c.screen, "", extra);
}

/// The draggables and placing areas of the run, and the objects named in `alsoNamed` (by their boxes in
/// `bounds`), that meet the UI button `button` on the screen, where the camera rested at the end;
/// `checked` counts the ones looked at.
inline std::vector<std::string> UnderTheButton(const RoomRun& r, Screen screen, const std::string& button,
                                               int& checked, const std::vector<std::string>& alsoNamed = {}) {
    std::vector<std::string> under;
    checked = 0;
    const Json& rect = r.Object(button)["screenRect"];
    if (!rect.is_array()) return {"(no " + button + " on the screen)"};
    const float bx = rect[0].get<float>(), by = rect[1].get<float>();
    const float bw = rect[2].get<float>(), bh = rect[3].get<float>();
    const float ppu = static_cast<float>(screen.height) / 10.0f, camX = r.CameraX();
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
        const Json& b = o["bounds"];
        const float x0 = (b[0].get<float>() - camX) * ppu + static_cast<float>(screen.width) * 0.5f;
        const float x1 = (b[2].get<float>() - camX) * ppu + static_cast<float>(screen.width) * 0.5f;
        const float y0 = b[1].get<float>() * ppu + static_cast<float>(screen.height) * 0.5f;
        const float y1 = b[3].get<float>() * ppu + static_cast<float>(screen.height) * 0.5f;
        if (x0 < bx + bw && x1 > bx && y0 < by + bh && y1 > by) under.push_back(o["path"]);
    }
    return under;
}

inline std::vector<std::string> UnderTheSettingsButton(const RoomRun& r, Screen screen, int& checked,
                                                       const std::vector<std::string>& alsoNamed = {}) {
    return UnderTheButton(r, screen, "SettingsButton", checked, alsoNamed);
}

/// Frames enough for a script ending at `t` plus `settle` seconds.
inline int FramesFor(double t, double settle = 0.8) {
    return static_cast<int>((t + settle) * 60.0);
}
