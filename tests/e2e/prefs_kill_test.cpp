// The preferences survive play being killed at any moment: 100 runs of the real game are killed with
// SIGKILL at random moments, half of them first runs (when the first-run settings are written) and half
// runs that toggle music, sound and vibration as fast as a child can tap (the panel saves each change). After
// every kill the file reads back clean, and every setting holds a value the game gave it or is absent (and so
// reads as its default).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "play_run.hpp"
#include "runtime/core/log.hpp"
#include "runtime/store/key_value_store.hpp"

namespace {

namespace fs = std::filesystem;

// Screen fractions of the menu's settings button and the three toggles of its panel.
struct At {
    double x, y;
};
constexpr At kSettings{0.9305, 0.2292}, kToggles[] = {{0.3047, 0.3611}, {0.5, 0.3611}, {0.6953, 0.3611}};

std::string Tap(double t, At at) {
    char line[128];
    std::snprintf(line, sizeof line, "%.2f down %.4f %.4f\n%.2f up %.4f %.4f\n", t, at.x, at.y, t + 0.05,
                  at.x, at.y);
    return line;
}

// Every value the game writes to each key; a key not listed may hold anything (the rate prompt's own).
const std::map<std::string, std::set<int>> kGiven = {
    {"IsFirstTime", {1}}, {"Music", {0, 1}},      {"Volume", {0, 1}},   {"vibration", {0, 1}},
    {"Level1", {1}},      {"ConsentSet", {0, 1}}, {"PolicyOff", {100}},
};
const char* const kSettingsKeys[] = {"Music", "Volume", "vibration"};

class PrefsKillTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) / ("prefs_kill_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::string taps = Tap(2.5, kSettings);
        for (int i = 0; i < 60; ++i) taps += Tap(3.0 + 0.1 * i, kToggles[i % 3]);
        std::ofstream(dir_ / "toggle.txt") << taps;
    }
    void TearDown() override { fs::remove_all(dir_); }

    /// Starts play on the menu with `prefs` (and `input` when given); returns its process id.
    pid_t Start(const fs::path& prefs, const std::string& input) {
        std::vector<std::string> args = {"--size", "640x360", "--frames", "900", "--prefs", prefs.string()};
        if (!input.empty()) args.insert(args.end(), {"--input", input});
        return playhouse_test::SpawnQuietPlay(std::move(args));
    }

    /// What one killed run left: the file must read clean, with only values the game gives.
    void Check(const fs::path& prefs, bool firstRun) {
        rt::LogCapture log;
        rt::KeyValueStore store(prefs.string());
        EXPECT_TRUE(store.Load()) << "damaged: " << testing::PrintToString(log.Texts());
        for (const std::string& key : store.Keys()) {
            auto it = kGiven.find(key);
            if (it != kGiven.end()) {
                EXPECT_TRUE(it->second.count(store.Get(key))) << key << "=" << store.Get(key);
            }
        }
        // The first-run settings come together: never "IsFirstTime" without the sound settings, which
        // would read as off for good.
        for (const char* key : kSettingsKeys) {
            if (store.Has("IsFirstTime")) {
                EXPECT_TRUE(store.Has(key)) << key;
            }
            if (!firstRun) {
                EXPECT_TRUE(store.Has(key)) << key << " was lost";
            }
        }
        for (const auto& e : fs::directory_iterator(prefs.parent_path()))
            EXPECT_EQ(e.path().filename().string().find(".damaged"), std::string::npos) << e.path();
    }

    fs::path dir_;
};

TEST_F(PrefsKillTest, AHundredKillsAtRandomMomentsNeverDamageTheSettings) {
    using Clock = std::chrono::steady_clock;
    using std::chrono::milliseconds;
    std::mt19937 rng(1313);
    const std::string seeded =
        "playhouse-prefs 1 "
        "keys=6\nConsentSet=1\nIsFirstTime=1\nMusic=1\nPolicyOff=100\nVolume=1\nvibration=1\n";
    int runs = 0;
    auto folder = [&] {
        fs::path d = dir_ / std::to_string(runs++);
        fs::create_directories(d);
        return d / "prefs.txt";
    };

    // 25 first runs killed 0 to 20 ms after the game starts writing its first settings, where a run
    // that saves them one by one would be caught half way.
    for (int i = 0; i < 25; ++i) {
        const fs::path prefs = folder();
        const pid_t pid = Start(prefs, {});
        const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(20);
        while (!fs::exists(prefs.string() + ".tmp") && !fs::exists(prefs) && Clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        std::this_thread::sleep_for(milliseconds(std::uniform_int_distribution<int>(0, 20)(rng)));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        SCOPED_TRACE("first run, killed while writing: " + prefs.string());
        Check(prefs, true);
    }

    // 25 first runs and 50 toggling runs killed at any moment of their first seconds, six at a time.
    struct Run {
        fs::path prefs;
        bool firstRun;
        Clock::time_point killAt;
        pid_t pid;
    };
    std::vector<Run> live;
    auto killFirst = [&] {
        auto it = std::min_element(live.begin(), live.end(),
                                   [](const Run& a, const Run& b) { return a.killAt < b.killAt; });
        std::this_thread::sleep_until(it->killAt);
        kill(it->pid, SIGKILL);
        waitpid(it->pid, nullptr, 0);
        SCOPED_TRACE((it->firstRun ? "first run " : "toggling run ") + it->prefs.string());
        Check(it->prefs, it->firstRun);
        live.erase(it);
    };
    for (int i = 0; i < 75; ++i) {
        if (live.size() == 6) killFirst();
        Run r;
        r.firstRun = i % 3 == 0;
        r.prefs = folder();
        if (!r.firstRun) std::ofstream(r.prefs) << seeded;
        const int ms = r.firstRun ? std::uniform_int_distribution<int>(0, 1000)(rng)
                                  : std::uniform_int_distribution<int>(800, 2600)(rng);
        r.killAt = Clock::now() + milliseconds(ms);
        r.pid = Start(r.prefs, r.firstRun ? std::string() : (dir_ / "toggle.txt").string());
        live.push_back(r);
    }
    while (!live.empty()) killFirst();
    EXPECT_EQ(runs, 100);
}

}  // namespace
