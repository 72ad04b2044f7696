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
