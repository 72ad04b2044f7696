#include "stage_run.hpp"

#include <algorithm>
#include <cmath>

namespace game::e2e {
namespace {

std::string LastName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

StageFinger& StageFinger::Wait(double seconds) {
    f_.Wait(seconds);
    return *this;
}

StageFinger& StageFinger::Tap(float x, float y) {
    f_.Tap(x, y).Wait(0.1);
    return *this;
}

StageFinger& StageFinger::TapScreen(float fx, float fy) {
    f_.TapAt(fx, fy).Wait(0.1);
    return *this;
}

StageFinger& StageFinger::Drag(float ax, float ay, float bx, float by) {
    f_.Drag(ax, ay, bx, by);
    return *this;
}

StageFinger& StageFinger::Path(const std::vector<std::pair<float, float>>& points, double dt) {
    if (points.empty()) return *this;
    f_.Down(points.front().first, points.front().second);
    for (size_t i = 1; i < points.size(); ++i) f_.Wait(dt).Move(points[i].first, points[i].second);
    f_.Wait(dt).Up(points.back().first, points.back().second);
    return *this;
}

StageFinger& StageFinger::PanTo(float x) {
    constexpr float kFloor = -4.8f;
    while (std::fabs(x - camX_) > 1e-4f) {
        const float d = std::clamp(x - camX_, -10.0f, 10.0f);
        // The finger goes the other way from a side where it stays on the screen.
        const float from = camX_ + (d > 0 ? 5.0f : -5.0f);
        f_.Drag(from, kFloor, from - d, kFloor);
        f_.Wait(0.15);
        camX_ += d;
        f_.CameraAt(camX_);
    }
    return *this;
}

StageFinger KitchenCabinet() {
    StageFinger f;
    f.PanTo(9.11f).Wait(0.3);  // to the room's right end (16:9)
    const float c = f.CameraX();
    f.Tap(12.0f, 2.4f).Wait(0.4);                         // the broken cabinet over the dresser
    f.Drag(c + 2.48f, 0.0f, c + 5.0f, -1.8f).Wait(1.8);   // the broken pane into the bin
    f.Drag(c - 2.66f, 0.0f, c + 2.48f, 0.0f).Wait(1.3);   // the new pane into the frame
    f.PanTo(0.0f).Wait(0.3);                              // and back to where the kitchen starts
    return f;
}

namespace {
// The bathroom's UI buttons as fractions of the screen from its top-left corner (16:9).
constexpr float kGlueButton[2] = {0.922f, 0.861f};
constexpr float kCap[2] = {0.264f, 0.510f};
constexpr float kKnock[3] = {0.4167f, 0.5f, 0.5833f};
constexpr float kKnockY = 0.4125f;
constexpr float kPlace[3] = {0.414f, 0.531f, 0.648f};
constexpr float kPlaceY = 0.868f;
}  // namespace

StageFinger BathroomCrack() {
    StageFinger f;
    f.Tap(-2.3f, -1.2f).Wait(0.5);
    f.TapScreen(kGlueButton[0], kGlueButton[1]).Wait(0.4);
    f.TapScreen(kCap[0], kCap[1]).Wait(0.8);
    std::vector<std::pair<float, float>> pts{{-4.2f, 0.8f}, {-3.5f, 0.3f}};
    for (int k = 0; k < 3; ++k) {
        for (int i = -14; i <= 14; ++i) pts.push_back({static_cast<float>(i) / 4, 0.3f});
        for (int i = 14; i >= -14; --i) pts.push_back({static_cast<float>(i) / 4, 0.3f});
    }
    f.Path(pts, 0.04).Wait(1.4);
    return f;
}

StageFinger BathroomTiles(bool putTheNewOnesIn) {
    StageFinger f;
    f.Tap(4.5f, 0.5f).Wait(0.8);
    for (float x : kKnock) f.TapScreen(x, kKnockY).Wait(0.2);
    f.Wait(1.3);
    if (!putTheNewOnesIn) return f;
    for (float x : kPlace) f.TapScreen(x, kPlaceY).Wait(0.2);
    f.Wait(3.4);
    return f;
}

RoomRun PlayStage(const std::string& scene, const StageFinger& f, double untilSeconds) {
    return PlayScene(scene, f.Text(), static_cast<int>(std::ceil(untilSeconds * 60.0)), kStageScreen);
}

bool Active(const RoomRun& r, const std::string& name) {
    const Json& a = r.Object(name)["activeInHierarchy"];
    return a.is_boolean() && a.get<bool>();
}

bool ForMiniGame(const RoomRun& r) {
    const Json& f = r.dump["GameManager"]["ForMiniGame"];
    return f.is_boolean() && f.get<bool>();
}

std::string Running(const RoomRun& r) {
    const Json& s = r.dump["MiniGames"]["running"];
    if (!s.is_object()) return "";
    return s["kind"].get<std::string>() + "/" + std::to_string(s["stage"].get<int>());
}

const Json& Controller(const RoomRun& r, const std::string& kind) {
    static const Json none;
    for (const Json& c : r.dump["MiniGames"]["controllers"])
        if (c["kind"] == kind) return c;
    ADD_FAILURE() << "no controller " << kind << " in the dump";
    return none;
}

std::vector<std::string> HintsShown(const RoomRun& r) {
    std::vector<std::string> out;
    for (const Json& h : r.dump["MiniGames"]["hints"]) out.push_back(LastName(h["path"].get<std::string>()));
    return out;
}

bool LogHas(const RoomRun& r, const std::string& line) {
    std::istringstream lines(r.err);
    for (std::string l; std::getline(lines, l);)
        if (l == line || l == "info: " + line) return true;
    return false;
}

::testing::AssertionResult OneHintAtATime(const RoomRun& r) {
    const Json& hints = r.dump["MiniGames"]["hints"];
    for (size_t i = 0; i < hints.size(); ++i) {
        if (hints[i]["hidden"].is_null())
            return ::testing::AssertionFailure() << hints[i]["path"] << " still shows at the end";
        if (i + 1 < hints.size() &&
            hints[i + 1]["shown"].get<double>() < hints[i]["hidden"].get<double>() - 1e-6)
            return ::testing::AssertionFailure()
                   << hints[i + 1]["path"] << " showed while " << hints[i]["path"] << " still did";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace game::e2e
