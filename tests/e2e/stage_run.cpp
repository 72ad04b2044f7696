#include "stage_run.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "play_run.hpp"

namespace game::e2e {
namespace {

std::string LastName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

Finger& Finger::Wait(double seconds) {
    t_ += seconds;
    return *this;
}

Finger& Finger::Line(const char* what, float fx, float fy) {
    char line[128];
    std::snprintf(line, sizeof line, "%.4f %s %.6f %.6f\n", t_, what, fx, fy);
    text_ += line;
    return *this;
}

Finger& Finger::Event(const char* what, float x, float y) {
    return Line(what, 0.5f + (x - camX_) / (2.0f * HalfWidth()), 0.5f - y / 10.0f);
}

Finger& Finger::Tap(float x, float y) {
    Event("down", x, y);
    t_ += 0.1;
    Event("up", x, y);
    t_ += 0.1;
    return *this;
}

Finger& Finger::TapScreen(float fx, float fy) {
    Line("down", fx, fy);
    t_ += 0.1;
    Line("up", fx, fy);
    t_ += 0.1;
    return *this;
}

Finger& Finger::Drag(float ax, float ay, float bx, float by, int steps) {
    Event("down", ax, ay);
    for (int i = 1; i <= steps; ++i) {
        t_ += 0.05;
        const float k = static_cast<float>(i) / static_cast<float>(steps);
        Event("move", ax + (bx - ax) * k, ay + (by - ay) * k);
    }
    t_ += 0.05;
    return Event("up", bx, by);
}

Finger& Finger::Path(const std::vector<std::pair<float, float>>& points, double dt) {
    if (points.empty()) return *this;
    Event("down", points.front().first, points.front().second);
    for (size_t i = 1; i < points.size(); ++i) {
        t_ += dt;
        Event("move", points[i].first, points[i].second);
    }
    t_ += dt;
    return Event("up", points.back().first, points.back().second);
}

Finger& Finger::PanTo(float x) {
    constexpr float kFloor = -4.8f;
    while (std::fabs(x - camX_) > 1e-4f) {
        const float d = std::clamp(x - camX_, -10.0f, 10.0f);
        // The finger goes the other way from a side where it stays on the screen.
        const float from = camX_ + (d > 0 ? 5.0f : -5.0f);
        Drag(from, kFloor, from - d, kFloor, 10);
        Wait(0.15);
        camX_ += d;
    }
    return *this;
}

const Json& PlayRun::Object(const std::string& name) const {
    static const Json none = Json{{"path", ""}, {"activeInHierarchy", false}, {"position", {0, 0, 0}}};
    for (const Json& o : dump["objects"]) {
        const std::string& p = o["path"].get_ref<const std::string&>();
        if (p == name || (p.size() > name.size() &&
                          p.compare(p.size() - name.size() - 1, std::string::npos, "/" + name) == 0))
            return o;
    }
    ADD_FAILURE() << "no object named " << name << " in the dump";
    return none;
}

std::string PlayRun::Parent(const std::string& name) const {
    const Json& p = Object(name)["parent"];
    return p.is_string() ? p.get<std::string>() : std::string("(none)");
}

std::string PlayRun::Running() const {
    const Json& r = dump["MiniGames"]["running"];
    if (r.is_null()) return "";
    return r["kind"].get<std::string>() + "/" + std::to_string(r["stage"].get<int>());
}

const Json& PlayRun::Controller(const std::string& kind) const {
    static const Json none;
    for (const Json& c : dump["MiniGames"]["controllers"])
        if (c["kind"] == kind) return c;
    ADD_FAILURE() << "no controller " << kind << " in the dump";
    return none;
}

std::vector<std::string> PlayRun::HintsShown() const {
    std::vector<std::string> out;
    for (const Json& h : Hints()) out.push_back(LastName(h["path"].get<std::string>()));
    return out;
}

const Json& PlayRun::Tool(const std::string& name) const {
    static const Json none;
    for (const Json& t : dump["MiniGames"]["tools"])
        if (LastName(t["path"].get<std::string>()) == name) return t;
    ADD_FAILURE() << "no tool " << name << " in the dump";
    return none;
}

bool PlayRun::LogHas(const std::string& line) const {
    std::istringstream lines(err);
    for (std::string l; std::getline(lines, l);)
        if (l == line || l == "info: " + line) return true;
    return false;
}

PlayRun Play(const std::string& scene, const Finger& f, double untilSeconds, int width, int height,
             const std::string& extra) {
    const int frames = static_cast<int>(std::ceil(untilSeconds * 60.0));
    const std::string base = playhouse_test::TestScratch("stage_" + std::to_string(frames));
    const std::string input = base + ".txt", prefs = base + ".prefs";
    std::ofstream(input) << f.Text();
    std::remove(prefs.c_str());
    const playhouse_test::PlayResult run =
        playhouse_test::RunPlay("--scene " + scene + " --frames " + std::to_string(frames) + " --size " +
                                    std::to_string(width) + "x" + std::to_string(height) + " --input '" +
                                    input + "' --prefs '" + prefs + "' --fresh " + extra,
                                base);
    for (const std::string& file : {input, prefs}) std::remove(file.c_str());
    playhouse_test::RemoveRoomSaves(prefs);
    PlayRun r;
    r.status = run.status;
    r.err = run.err;
    r.dump = Json::parse(run.dump, nullptr, false);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(r.dump.is_discarded()) << "no readable dump";
    playhouse_test::ExpectNoProblemsLogged(r.err);
    if (r.dump.is_discarded())
        r.dump = Json{{"objects", Json::array()},
                      {"GameManager", {{"ForMiniGame", false}}},
                      {"MiniGames",
                       {{"running", nullptr},
                        {"controllers", Json::array()},
                        {"hints", Json::array()},
                        {"tools", Json::array()}}}};
    return r;
}

::testing::AssertionResult NothingUnder(const PlayRun& r, ScreenBox box, int width, int height,
                                        int& checked) {
    const float ppu = static_cast<float>(height) / 10.0f;
    const float camX = r.dump["camera"]["position"][0].get<float>();
    for (const Json& o : r.dump["objects"]) {
        bool target = false;
        for (const Json& k : o["components"])
            target = target || k == "PlacingObjectData" || k == "Interactable";
        if (!target || !o["bounds"].is_array()) continue;
        ++checked;
        const Json& b = o["bounds"];
        const float x0 = (b[0].get<float>() - camX) * ppu + static_cast<float>(width) * 0.5f;
        const float x1 = (b[2].get<float>() - camX) * ppu + static_cast<float>(width) * 0.5f;
        const float y0 = b[1].get<float>() * ppu + static_cast<float>(height) * 0.5f;
        const float y1 = b[3].get<float>() * ppu + static_cast<float>(height) * 0.5f;
        if (x0 < box.x + box.w && x1 > box.x && y0 < box.y + box.h && y1 > box.y)
            return ::testing::AssertionFailure() << o["path"] << " lies under the settings button";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult OneHintAtATime(const PlayRun& r) {
    const Json& hints = r.Hints();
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
