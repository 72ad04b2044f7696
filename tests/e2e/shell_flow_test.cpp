// End-to-end: the shell in the built `play` binary, headless, driven by --input replays and read
// back from --dump. Each step of a flow is its own run (the same replay, stopped at that step), so
// the dumps show the flow one step at a time. The play scene at build index 3 is a small stand-in
// room, served from an asset folder that holds the game's own pictures, sounds and shell scenes.
//
// Screen positions are fractions from the top-left; at any screen size the shell's canvas maps them to
// the same buttons.
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../support/asset_mirror.hpp"
#include "play_run.hpp"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Buttons, as fractions of the screen from its top-left corner.
struct At {
    double x, y;
};
constexpr At kAllow{0.3828, 0.7083}, kNoThanks{0.6172, 0.7083}, kPlay{0.5, 0.7083}, kRoomCard{0.0996, 0.5417},
    kSettings{0.9305, 0.2292}, kMusic{0.3047, 0.3611}, kSound{0.5, 0.3611}, kVibration{0.6953, 0.3611},
    kPanelClose{0.7898, 0.2486}, kQuitYes{0.375, 0.625}, kSelectionBack{0.0695, 0.2292},
    kPanelRate{0.7461, 0.6528}, kMenuRate{0.0695, 0.2292}, kGateClose{0.7742, 0.2486}, kBanner{0.5, 0.04};

// The parental gate's digit keys, left to right.
constexpr At kGateKey[4] = {{0.2773, 0.6319}, {0.4258, 0.6319}, {0.5742, 0.6319}, {0.7227, 0.6319}};

std::string Tap(double t, At at) {
    char line[128];
    std::snprintf(line, sizeof line, "%.2f down %.4f %.4f\n%.2f up %.4f %.4f\n", t, at.x, at.y, t + 0.05,
                  at.x, at.y);
    return line;
}
std::string Back(double t) {
    char line[64];
    std::snprintf(line, sizeof line, "%.2f back\n", t);
    return line;
}

// The first-run road: privacy step accepted at 0.5 s, play at 3 s (the intro is over at 2.1 s), the
// selection from about 7.9 s, the room card at 9 s, the room from about 14.3 s.
const std::string kToRoom = Tap(0.5, kNoThanks) + Tap(3.0, kPlay) + Tap(9.0, kRoomCard);

/// A folder with the game's art, sounds and shell scenes, and a build list whose index 3 is `room`:
/// the stand-in room, or one of the game's own.
fs::path Assets(const std::string& room = "PlayFixture") {
    static std::map<std::string, fs::path> made;
    fs::path& root = made[room];
    if (!root.empty()) return root;
    root = fs::path(::testing::TempDir()) / ("shell_e2e_assets_" + room + "_" + std::to_string(::getpid()));
    // A folder left by an earlier process with the same id may point at another checkout's assets.
    fs::remove_all(root);
    fs::create_directories(root / "scenes");
    fs::path real = PLAYHOUSE_ASSET_DIR;
    for (const char* d : {"art", "sound"}) playhouse_test::MirrorAsset(real / d, root / d);
    playhouse_test::MirrorAsset(real / "scenes" / "templates", root / "scenes" / "templates");
    for (const char* s : {"MainMenu", "Loading", "LevelSelection"})
        playhouse_test::MirrorAsset(real / "scenes" / (std::string(s) + ".json"),
                                    root / "scenes" / (std::string(s) + ".json"));
    if (room == "PlayFixture")
        fs::copy_file(fs::path(SHELL_FIXTURE_DIR) / "PlayFixture.json", root / "scenes" / "PlayFixture.json");
    else
        playhouse_test::MirrorAsset(real / "scenes" / (room + ".json"), root / "scenes" / (room + ".json"));
    std::ofstream(root / "scenes" / "build.json")
        << R"({"scenes": ["MainMenu", "Loading", "LevelSelection", ")" << room << R"("]})";
    return root;
}

struct PlayRun {
    int status = -1;
    std::string err;
    std::string text;  // the dump as play wrote it
    Json dump;
    /// The object at `path` in the dump, or null.
    const Json* Object(const std::string& path) const {
        for (const Json& o : dump["objects"])
            if (o["path"] == path) return &o;
        return nullptr;
    }
    bool Shown(const std::string& path) const {
        const Json* o = Object(path);
        return o && (*o)["activeInHierarchy"].get<bool>();
    }
    std::string Scene() const { return dump["scene"]["name"].get<std::string>(); }
    const Json& Shell() const { return dump["Shell"]; }
    const Json& Flags() const { return dump["GameManager"]; }
};

class ShellE2e : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string tag = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : tag)
            if (c == '/') c = '_';
        dir_ = fs::path(::testing::TempDir()) / ("shell_e2e_" + tag + "_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        prefs = (dir_ / "prefs.txt").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    /// One run of play as it starts (on the menu): `input` replayed, `frames` frames at 1/60 s, then the
    /// dump. The room at build index 3 is `room` (see Assets).
    PlayRun Play(const std::string& input, int frames, const std::string& extra = "",
                 const std::string& room = "PlayFixture") {
        const fs::path in = dir_ / "input.txt";
        std::ofstream(in) << input;
        const playhouse_test::PlayResult run = playhouse_test::RunPlay(
            "--size 640x360 --frames " + std::to_string(frames) + " --input '" + in.string() + "' --prefs '" +
                prefs + "' " + extra,
            (dir_ / "run").string(), "PLAYHOUSE_ASSETS='" + Assets(room).string() + "'");
        PlayRun r;
        r.status = run.status;
        r.err = run.err;
        r.text = run.dump;
        r.dump = Json::parse(run.dump, nullptr, false);
        EXPECT_FALSE(r.dump.is_discarded()) << "no dump; stderr:\n" << r.err;
        return r;
    }
    /// The taps that allow personalised ads at `t`, the parental gate's question answered: a first
    /// run stops with the gate open and shows in its dump what it asks; runs replay exactly, so the
    /// same taps then meet the same question.
    std::string AllowThroughTheGate(double t) {
        const std::string allow = Tap(t, kAllow);
        PlayRun probe = Play(allow, static_cast<int>((t + 0.4) * 60));
        fs::remove(prefs);
        const Json& gate = probe.Shell()["gate"];
        EXPECT_TRUE(gate["open"].get<bool>()) << probe.err;
        std::string taps = allow;
        double at = t + 0.5;
        for (const Json& digit : gate["asked"]) {
            const Json& shown = gate["shown"];
            for (size_t slot = 0; slot < shown.size() && slot < 4; ++slot)
                if (shown[slot] == digit) taps += Tap(at, kGateKey[slot]);
            at += 0.4;
        }
        return taps;
    }
    fs::path dir_;
    std::string prefs;
};

// ---- The road from a fresh start to the room, one step per run.

struct Step {
    const char* name;
    int frames;
    const char* scene;
    int loading;  // GameManager's next destination
    int passes;   // loading screens moved on
};

void PrintTo(const Step& s, std::ostream* os) {
    *os << s.name;
}

class ShellRoad : public ShellE2e, public ::testing::WithParamInterface<Step> {};

TEST_P(ShellRoad, DumpShowsTheStep) {
    const Step& s = GetParam();
    PlayRun r = Play(kToRoom, s.frames);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.Scene(), s.scene) << r.err;
    EXPECT_EQ(r.Flags()["loading"], s.loading);
    EXPECT_EQ(r.Flags()["ads"], s.passes);
    EXPECT_FALSE(r.Flags()["ForUI"].get<bool>() && std::string(s.scene) != "PlayFixture");
}

INSTANTIATE_TEST_SUITE_P(FreshStart, ShellRoad,
                         ::testing::Values(Step{"MenuAfterPrivacy", 150, "MainMenu", 2, 0},
                                           Step{"LoadingAfterPlay", 300, "Loading", 2, 0},
                                           Step{"Selection", 540, "LevelSelection", 2, 1},
                                           Step{"LoadingAfterCard", 660, "Loading", 3, 1},
                                           Step{"Room", 960, "PlayFixture", 3, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellE2e, AFreshStartShowsTheMenuWithThePrivacyStep) {
    PlayRun r = Play("", 20);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.Scene(), "MainMenu");
    EXPECT_TRUE(r.Shown("MenuCanvas/PrivacyStep"));
    EXPECT_TRUE(r.Flags()["ForTutorial"].get<bool>());
    EXPECT_EQ(r.Shell()["ads"]["networkStarts"], 0) << "no ads before the privacy step";
    EXPECT_EQ(r.Shell()["prefs"]["IsFirstTime"], 1);
    // Accepted once, it never shows again.
    Play(Tap(0.5, kNoThanks), 60);
    PlayRun again = Play("", 20);
    EXPECT_FALSE(again.Shown("MenuCanvas/PrivacyStep"));
    EXPECT_FALSE(again.Flags()["ForTutorial"].get<bool>());
}

TEST_F(ShellE2e, TheRoomOpensWithItsEntrySplashAndOneMusicObject) {
    PlayRun r = Play(kToRoom, 870);  // 0.2 s into the room
    ASSERT_EQ(r.Scene(), "PlayFixture") << r.err;
    EXPECT_TRUE(r.Flags()["ForUI"].get<bool>()) << "the entry curtain holds the touches";
    int music = 0;
    for (const Json& o : r.dump["objects"]) music += o["path"] == "BgS";
    EXPECT_EQ(music, 1);
}

/// Keeps every core this test may run on busy while it lives: a thread per core, each spinning until
/// the end. A run made meanwhile gets its share of the processors as on a machine building in
/// parallel, its loader thread and raster workers behind the spinners as much as its main thread. The
/// cores are counted from the process's own set (a test pinned to two cores of a big machine spins
/// two threads, as on a two-core machine, not one per core of the machine).
class BusyCores {
  public:
    BusyCores() {
        cpu_set_t cpus;
        CPU_ZERO(&cpus);
        const int mine = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 0;
        const unsigned n =
            std::max(2u, mine > 0 ? static_cast<unsigned>(mine) : std::thread::hardware_concurrency());
        for (unsigned i = 0; i < n; ++i)
            spinners_.emplace_back([this] {
                while (!stop_.load(std::memory_order_relaxed)) {
                }
            });
    }
    ~BusyCores() {
        stop_ = true;
        for (std::thread& t : spinners_) t.join();
    }

  private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> spinners_;
};

// The shell's road from the menu to the living room and back, replayed twice from the same start (no
// preferences, no saved room, no pictures kept from earlier runs), the second time with every core
// busy: the dumps are the same to the byte. A busy machine once let the loading screen's timer beat a
// background load, so the same replay reached each scene at another frame; and the pictures asked for
// ahead of being seen were made or not by the end as fast as the workers went.
TEST_F(ShellE2e, TheSameReplayGivesTheSameDumpOnABusyMachine) {
    const std::string road = kToRoom + Back(16.0) + Back(17.0);
    const std::string fresh = "--picture-cache off --fresh";
    PlayRun quiet = Play(road, 1080, fresh, "LivingRoom");
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(quiet.Scene(), "MainMenu") << "the road ends back on the menu";
    EXPECT_GT(quiet.dump["Pictures"]["textures"].get<int>(), 0);
    fs::remove(prefs);
    playhouse_test::RemoveRoomSaves(prefs);
    PlayRun busy = [&] {
        BusyCores load;
        return Play(road, 1080, fresh, "LivingRoom");
    }();
    ASSERT_EQ(busy.status, 0) << busy.err;
    if (quiet.text != busy.text) {
        // Where they part, rather than two whole dumps.
        size_t at = 0;
        while (at < quiet.text.size() && at < busy.text.size() && quiet.text[at] == busy.text[at]) ++at;
        const size_t from = at < 200 ? 0 : at - 200;
        ADD_FAILURE() << "the dumps differ from byte " << at << ":\nquiet: " << quiet.text.substr(from, 400)
                      << "\nbusy:  " << busy.text.substr(from, 400);
    }
}

// ---- Back keys, on every scene. The back key loads its scene in the background; with a fixed frame
// time that load is done in a few frames on any machine, so each run stops a third of a second after
// the key.

struct BackCase {
    const char* name;
    std::string input;
    int frames;
    const char* scene;
};

void PrintTo(const BackCase& c, std::ostream* os) {
    *os << c.name;
}

class ShellBack : public ShellE2e, public ::testing::WithParamInterface<BackCase> {};

TEST_P(ShellBack, BackKeyLeadsWhereItShould) {
    const BackCase& c = GetParam();
    PlayRun r = Play(c.input, c.frames);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.Scene(), c.scene) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    EveryScene, ShellBack,
    ::testing::Values(
        BackCase{"RoomToSelection", kToRoom + Back(16.0), 980, "LevelSelection"},
        BackCase{"SelectionToMenu", Tap(0.5, kNoThanks) + Tap(3.0, kPlay) + Back(9.0), 560, "MainMenu"},
        BackCase{"LoadingToMenu", Tap(0.5, kNoThanks) + Tap(3.0, kPlay) + Back(4.5), 290, "MainMenu"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Panels. The back key closes the panel on top and the scene stays; a scene left any way starts
// unpaused.

struct PanelBack {
    const char* name;
    std::string input;
    int frames;
    const char* scene;
    bool settingsShown, gateShown;
    std::string prefs = {};  // the preferences the run starts with (empty: a first start)
};

void PrintTo(const PanelBack& c, std::ostream* os) {
    *os << c.name;
}

class ShellPanelBack : public ShellE2e, public ::testing::WithParamInterface<PanelBack> {};

TEST_P(ShellPanelBack, BackClosesThePanelOnTop) {
    const PanelBack& c = GetParam();
    if (!c.prefs.empty()) std::ofstream(prefs) << c.prefs;
    PlayRun r = Play(c.input, c.frames);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.Scene(), c.scene);
    EXPECT_EQ(r.Shown("SettingsCanvas/SettingsPanel"), c.settingsShown);
    EXPECT_EQ(r.Shown("SettingsCanvas/GatePanel"), c.gateShown);
    // A back key that found no panel to close would have opened the menu's quit panel.
    EXPECT_FALSE(r.Shown("MenuCanvas/QuitPanel"));
    EXPECT_FALSE(r.Shell()["ratePopupShowing"].get<bool>());
    EXPECT_EQ(r.dump["timeScale"], c.settingsShown ? 0 : 1);
}

// A family that has been here before, whose next visit of the selection is the rate prompt's turn.
const std::string kRateDue =
    "playhouse-prefs 1 keys=5\nConsentSet=1\nIsFirstTime=1\nPolicyOff=100\nRatePopup.AppStarts=4\n"
    "RatePopup.Requests=4\n";

// The room's entry curtain lifts at about 15.8 s; the selection is up from about 7.9 s.
INSTANTIATE_TEST_SUITE_P(
    OpenPanels, ShellPanelBack,
    ::testing::Values(PanelBack{"SettingsInTheRoom", kToRoom + Tap(16.5, kSettings) + Back(17.0), 1080,
                                "PlayFixture", false, false},
                      PanelBack{"GateOverTheSettingsGoesFirst",
                                kToRoom + Tap(16.5, kSettings) + Tap(17.0, kPanelRate) + Back(17.5), 1080,
                                "PlayFixture", true, false},
                      PanelBack{
                          "ThenTheSettings",
                          kToRoom + Tap(16.5, kSettings) + Tap(17.0, kPanelRate) + Back(17.5) + Back(18.0),
                          1110, "PlayFixture", false, false},
                      // The panel closed by the back key leaves a selection that still takes a card.
                      PanelBack{"SettingsInTheSelectionThenTheCard",
                                Tap(0.5, kNoThanks) + Tap(3.0, kPlay) + Tap(8.5, kSettings) + Back(9.0) +
                                    Tap(9.5, kRoomCard),
                                1000, "PlayFixture", false, false},
                      // The menu's rate button asks the gate; back closes it and opens no quit panel.
                      PanelBack{"GateOnTheMenu", Tap(0.5, kNoThanks) + Tap(2.5, kMenuRate) + Back(3.2), 220,
                                "MainMenu", false, false},
                      // Allowing personalised ads asks the gate over the privacy step; back closes the
                      // gate and the step waits for its answer.
                      PanelBack{"GateOverThePrivacyStep", Tap(0.5, kAllow) + Back(1.2), 100, "MainMenu", false,
                                false},
                      // The rate prompt over the selection: back answers "later" and the selection stays.
                      PanelBack{"RatePromptOnTheSelection", Tap(2.6, kPlay) + Back(8.5), 560, "LevelSelection",
                                false, false, kRateDue}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellE2e, TheMenuReachedBackFromTheRoomStillOpensTheQuitPanel) {
    PlayRun r = Play(kToRoom + Back(16.0) + Back(22.0) + Back(28.0), 1800);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.Scene(), "MainMenu");
    EXPECT_TRUE(r.Shown("MenuCanvas/QuitPanel"));
}

// A panel over the menu covers the settings button: a tap there opens no settings (whose Levels button
// would skip the privacy step).
struct Covered {
    const char* name;
    std::string input;
    const char* panel;
};

void PrintTo(const Covered& c, std::ostream* os) {
    *os << c.name;
}

class ShellModal : public ShellE2e, public ::testing::WithParamInterface<Covered> {};

TEST_P(ShellModal, NothingUnderAnOpenPanelAnswers) {
    const Covered& c = GetParam();
    PlayRun r = Play(c.input, 240);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.Shown(c.panel));
    EXPECT_FALSE(r.Shown("SettingsCanvas/SettingsPanel"));
    EXPECT_EQ(r.dump["timeScale"], 1);
}

INSTANTIATE_TEST_SUITE_P(
    MenuPanels, ShellModal,
    ::testing::Values(Covered{"PrivacyStep", Tap(2.5, kSettings), "MenuCanvas/PrivacyStep"},
                      Covered{"QuitPanel", Tap(0.5, kNoThanks) + Back(3.0) + Tap(3.5, kSettings),
                              "MenuCanvas/QuitPanel"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The parental gate: a question only a reader answers, new every time.

TEST_F(ShellE2e, AllowingPersonalisedAdsWaitsForTheGate) {
    PlayRun asked = Play(Tap(0.5, kAllow), 60);
    EXPECT_TRUE(asked.Shell()["gate"]["open"].get<bool>());
    EXPECT_TRUE(asked.Shown("MenuCanvas/PrivacyStep")) << "nothing is decided yet";
    EXPECT_FALSE(asked.Shell()["prefs"].contains("PolicyOff"));
    fs::remove(prefs);
    PlayRun answered = Play(AllowThroughTheGate(0.5), 150);
    EXPECT_FALSE(answered.Shown("MenuCanvas/PrivacyStep"));
    EXPECT_EQ(answered.Shell()["prefs"]["ConsentSet"], 1);
    EXPECT_EQ(answered.Shell()["prefs"]["PolicyOff"], 100);
}

// The menu's rate button, after the privacy step and the intro: the gate asks; one wrong key asks a new
// question and opens nothing; the right keys open the store; closing and asking again asks anew.
TEST_F(ShellE2e, TheRateButtonsLinkWaitsForTheRightAnswer) {
    const std::string toGate = Tap(0.5, kNoThanks) + Tap(2.5, kMenuRate);
    PlayRun probe = Play(toGate, 180);
    ASSERT_TRUE(probe.Shell()["gate"]["open"].get<bool>()) << probe.err;
    const Json asked = probe.Shell()["gate"]["asked"], shown = probe.Shell()["gate"]["shown"];
    auto keyFor = [&](const Json& digit) {
        for (size_t slot = 0; slot < 4; ++slot)
            if (shown[slot] == digit) return kGateKey[slot];
        return kGateKey[0];
    };
    auto wrongKey = [&] {
        for (size_t slot = 0; slot < 4; ++slot)
            if (shown[slot] != asked[0]) return kGateKey[slot];
        return kGateKey[0];
    };
    fs::remove(prefs);
    PlayRun wrong =
        Play(toGate + Tap(3.2, wrongKey()) + Tap(3.6, keyFor(asked[0])) + Tap(4.0, keyFor(asked[1])), 280);
    EXPECT_TRUE(wrong.Shell()["linksOpened"].empty());
    EXPECT_NE(wrong.Shell()["gate"]["asked"], asked) << "a new question after the wrong key";
    fs::remove(prefs);
    PlayRun right = Play(toGate + Tap(3.2, keyFor(asked[0])) + Tap(3.6, keyFor(asked[1])), 260);
    EXPECT_EQ(right.Shell()["linksOpened"], (Json{"market://details?id=com.studio.playhouse"}));
    EXPECT_FALSE(right.Shell()["gate"]["open"].get<bool>());
    fs::remove(prefs);
    PlayRun again = Play(toGate + Tap(3.2, kGateClose) + Tap(3.8, kMenuRate), 260);
    EXPECT_TRUE(again.Shell()["gate"]["open"].get<bool>());
    EXPECT_NE(again.Shell()["gate"]["asked"], asked) << "every opening asks anew";
}

// ---- Screen shapes: at 4:3, 16:10 and 20:9 every screen is clean (the menu, its privacy step, the
// selection, the loading screen and the settings panel: backdrops to the edges, buttons whole and
// apart), and a portrait window shows the landscape game letterboxed.

struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // screen pixels, from the bottom-left
    bool Meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool Within(float w, float h) const {
        return x0 >= -0.5f && y0 >= -0.5f && x1 <= w + 0.5f && y1 <= h + 0.5f;
    }
};

struct Shape {
    const char* name;
    int w, h;
};
void PrintTo(const Shape& c, std::ostream* os) {
    *os << c.name;
}

class ShellShapes : public ShellE2e, public ::testing::WithParamInterface<Shape> {
  protected:
    std::string Size() const {
        return "--size " + std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h);
    }
    /// A family that has been here before: no privacy step.
    void Returning() {
        std::ofstream(prefs)
            << "playhouse-prefs 1 keys=6\nConsentSet=1\nIsFirstTime=1\nMusic=1\nPolicyOff=100\n"
               "Volume=1\nvibration=1\n";
    }
    static Box Ui(const PlayRun& r, const std::string& path) {
        const Json* o = r.Object(path);
        EXPECT_TRUE(o && (*o)["screenRect"].is_array()) << path << " is not shown";
        if (!o || !(*o)["screenRect"].is_array()) return {};
        const Json& q = (*o)["screenRect"];
        const float x = q[0].get<float>(), y = q[1].get<float>();
        return {x, y, x + q[2].get<float>(), y + q[3].get<float>()};
    }
    /// A sprite's drawn box on the screen, through the main camera, less the empty margin the
    /// characters' pictures keep round the figure (a tenth of their width on each side).
    static Box Figure(const PlayRun& r, const std::string& path) {
        const Json* o = r.Object(path);
        EXPECT_TRUE(o && (*o)["drawn"].is_array()) << path << " draws nothing";
        if (!o || !(*o)["drawn"].is_array()) return {};
        const float w = r.dump["screen"][0].get<float>(), h = r.dump["screen"][1].get<float>();
        const float ppu = h / (2.0f * r.dump["camera"]["orthographicSize"].get<float>());
        const float cx = r.dump["camera"]["position"][0].get<float>(),
                    cy = r.dump["camera"]["position"][1].get<float>();
        const Json& b = (*o)["drawn"];
        const float margin = (b[2].get<float>() - b[0].get<float>()) * 0.1f;
        return {(b[0].get<float>() + margin - cx) * ppu + w / 2, (b[1].get<float>() - cy) * ppu + h / 2,
                (b[2].get<float>() - margin - cx) * ppu + w / 2, (b[3].get<float>() - cy) * ppu + h / 2};
    }
    /// Whether the sprite at `path` is drawn over the whole screen, through the main camera.
    static bool Fills(const PlayRun& r, const std::string& path) {
        const Json* o = r.Object(path);
        if (!o || !(*o)["drawn"].is_array()) return false;
        const float w = r.dump["screen"][0].get<float>(), h = r.dump["screen"][1].get<float>();
        const float halfH = r.dump["camera"]["orthographicSize"].get<float>(), halfW = halfH * w / h;
        const float cx = r.dump["camera"]["position"][0].get<float>(),
                    cy = r.dump["camera"]["position"][1].get<float>();
        const Json& b = (*o)["drawn"];
        return b[0].get<float>() <= cx - halfW && b[2].get<float>() >= cx + halfW &&
               b[1].get<float>() <= cy - halfH && b[3].get<float>() >= cy + halfH;
    }
    /// Each box whole on the screen and none over another.
    static void ExpectClean(const PlayRun& r, const std::vector<std::pair<std::string, Box>>& boxes) {
        const float w = r.dump["screen"][0].get<float>(), h = r.dump["screen"][1].get<float>();
        for (size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_TRUE(boxes[i].second.Within(w, h)) << boxes[i].first << " is not whole on the screen";
            for (size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(boxes[i].second.Meets(boxes[j].second))
                    << boxes[i].first << " meets " << boxes[j].first;
        }
    }
    /// A tap at the middle of a shown UI rectangle, as replay fractions of the (landscape) window.
    static std::string TapOn(double t, const Box& b, float w, float h) {
        return Tap(t, At{(b.x0 + b.x1) * 0.5 / w, 1.0 - (b.y0 + b.y1) * 0.5 / h});
    }
};

TEST_P(ShellShapes, EveryScreenIsClean) {
    const Shape& c = GetParam();
    const float w = static_cast<float>(c.w), h = static_cast<float>(c.h);
    const std::string gear = "SettingsCanvas/SafeFrame/SettingsButton";

    // A first start: the privacy step's board stands clear of the settings button (which it covers).
    PlayRun privacy = Play("", 30, Size());
    ASSERT_TRUE(privacy.Shown("MenuCanvas/PrivacyStep"));
    ExpectClean(privacy, {{"privacy board", Ui(privacy, "MenuCanvas/PrivacyStep/Board")},
                          {"gear", Ui(privacy, gear)}});

    // The menu after its intro: its buttons and the two characters, each whole and apart.
    fs::remove(prefs);
    Returning();
    PlayRun menu = Play("", 200, Size());
    ASSERT_EQ(menu.Scene(), "MainMenu");
    EXPECT_TRUE(Fills(menu, "Background")) << "the menu's backdrop leaves bare sides";
    ExpectClean(menu, {{"play", Ui(menu, "MenuCanvas/PlayHolder/Play")},
                       {"rate", Ui(menu, "MenuCanvas/SafeFrame/Rate")},
                       {"policy", Ui(menu, "MenuCanvas/SafeFrame/Policy")},
                       {"gear", Ui(menu, gear)},
                       {"left character", Figure(menu, "Character1")},
                       {"right character", Figure(menu, "Character2")}});

    // The selection: every card whole, none under the home or the settings button.
    fs::remove(prefs);
    Returning();
    PlayRun selection = Play("", 60, Size() + " --scene LevelSelection");
    ASSERT_EQ(selection.Scene(), "LevelSelection");
    EXPECT_TRUE(Fills(selection, "Background")) << "the selection's backdrop leaves bare sides";
    std::vector<std::pair<std::string, Box>> boxes{{"home", Ui(selection, "SelectionCanvas/SafeFrame/Home")},
                                                   {"gear", Ui(selection, gear)}};
    for (const Json& o : selection.dump["objects"]) {
        const std::string path = o["path"];
        if (path.rfind("SelectionCanvas/Cards/", 0) == 0 && path.find('/', 22) == std::string::npos)
            boxes.emplace_back(path, Ui(selection, path));
    }
    EXPECT_GE(boxes.size(), 3u);
    ExpectClean(selection, boxes);

    // The loading screen's backdrop too.
    PlayRun loading = Play("", 30, Size() + " --scene Loading");
    ASSERT_EQ(loading.Scene(), "Loading");
    EXPECT_TRUE(Fills(loading, "Background")) << "the loading screen's backdrop leaves bare sides";

    // The selection's settings panel, opened with a tap on the button: the board whole, every button
    // of it on it and none over another.
    fs::remove(prefs);
    Returning();
    PlayRun panel = Play(TapOn(0.5, Ui(selection, gear), w, h), 60, Size() + " --scene LevelSelection");
    ASSERT_TRUE(panel.Shown("SettingsCanvas/SettingsPanel"));
    const std::string boardPath = "SettingsCanvas/SettingsPanel/Board";
    const Box board = Ui(panel, boardPath);
    EXPECT_TRUE(board.Within(w, h));
    std::vector<std::pair<std::string, Box>> buttons;
    for (const Json& o : panel.dump["objects"]) {
        const std::string path = o["path"];
        bool button = false;
        for (const Json& k : o["components"]) button = button || k == "UiButton";
        if (button && path.rfind(boardPath + "/", 0) == 0 && o["activeInHierarchy"].get<bool>())
            buttons.emplace_back(path, Ui(panel, path));
    }
    EXPECT_GE(buttons.size(), 8u) << "close, three toggles and the four ways on";
    for (const auto& [path, b] : buttons)
        EXPECT_TRUE(b.x0 >= board.x0 && b.x1 <= board.x1 && b.y0 >= board.y0 && b.y1 <= board.y1)
            << path << " is not on the board";
    ExpectClean(panel, buttons);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShellShapes,
                         ::testing::Values(Shape{"Tablet2048x1536", 2048, 1536},
                                           Shape{"Tablet1024x768", 1024, 768},
                                           Shape{"Wide1920x1200", 1920, 1200},
                                           Shape{"Phone2400x1080", 2400, 1080},
                                           Shape{"Wide1280x720", 1280, 720}),
                         [](const auto& info) { return std::string(info.param.name); });

// A portrait window: the game keeps its landscape screen, a 16:9 band across the middle, and a tap in
// the band lands where it is seen.
TEST_F(ShellE2e, APortraitWindowShowsTheLandscapeGameLetterboxed) {
    std::ofstream(prefs) << "playhouse-prefs 1 keys=3\nConsentSet=1\nIsFirstTime=1\nPolicyOff=100\n";
    PlayRun probe = Play("", 60, "--size 1080x1920 --scene LevelSelection");
    ASSERT_EQ(probe.dump["screen"], (Json{1080, 608}));
    const Json& gear = probe.Object("SettingsCanvas/SafeFrame/SettingsButton")->at("screenRect");
    const double bandBottom = (1920 - 608) / 2;  // the band's lower edge, from the window's bottom
    const double x = (gear[0].get<double>() + gear[2].get<double>() / 2) / 1080;
    const double y = 1.0 - (bandBottom + gear[1].get<double>() + gear[3].get<double>() / 2) / 1920;
    PlayRun tapped = Play(Tap(0.5, At{x, y}), 60, "--size 1080x1920 --scene LevelSelection");
    EXPECT_TRUE(tapped.Shown("SettingsCanvas/SettingsPanel"));
    // A tap on the black bar above the band touches nothing.
    PlayRun bar = Play(Tap(0.5, At{x, 0.1}), 60, "--size 1080x1920 --scene LevelSelection");
    EXPECT_FALSE(bar.Shown("SettingsCanvas/SettingsPanel"));
}

// ---- The banner: on the menu and the selection, never over a room; taps on it are its own.

struct BannerCase {
    const char* name;
    std::string input;
    int frames;
    const char* scene;
    bool shown;
};

void PrintTo(const BannerCase& c, std::ostream* os) {
    *os << c.name;
}

class ShellBanner : public ShellE2e, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(ShellBanner, ShowsOnlyOutsideThePlayRooms) {
    const BannerCase& c = GetParam();
    PlayRun r = Play(c.input, c.frames);
    ASSERT_EQ(r.Scene(), c.scene) << r.err;
    EXPECT_EQ(r.Shell()["ads"]["bannerVisible"], c.shown);
}

INSTANTIATE_TEST_SUITE_P(Scenes, ShellBanner,
                         ::testing::Values(BannerCase{"Menu", Tap(0.5, kNoThanks), 150, "MainMenu", true},
                                           BannerCase{"Room", kToRoom, 1000, "PlayFixture", false},
                                           BannerCase{"SelectionAfterTheRoom", kToRoom + Back(16.0), 1260,
                                                      "LevelSelection", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellE2e, TheBannerTakesTheTapsThatLandOnIt) {
    PlayRun r = Play(Tap(0.5, kNoThanks) + Tap(2.5, kBanner), 180);
    ASSERT_TRUE(r.Shell()["ads"]["bannerVisible"].get<bool>());
    EXPECT_EQ(r.Shell()["ads"]["bannerTaps"], 1);
}

TEST_F(ShellE2e, BackOnTheMenuOpensAndClosesTheQuitPanel) {
    PlayRun open = Play(Tap(0.5, kNoThanks) + Back(3.0), 200);
    EXPECT_EQ(open.Scene(), "MainMenu");
    EXPECT_TRUE(open.Shown("MenuCanvas/QuitPanel"));
    PlayRun closed = Play(Tap(0.5, kNoThanks) + Back(3.0) + Back(3.5), 240);
    EXPECT_FALSE(closed.Shown("MenuCanvas/QuitPanel"));
}

TEST_F(ShellE2e, TheQuitPanelReallyQuits) {
    PlayRun r = Play(Tap(0.5, kNoThanks) + Back(3.0) + Tap(3.5, kQuitYes), 600);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_LT(r.dump["frame"].get<int>(), 260) << "play ended when Yes was tapped, not at frame 600";
    EXPECT_TRUE(r.Shown("MenuCanvas/QuitPanel"));
}

TEST_F(ShellE2e, TheSelectionsOwnBackButtonGoesHomeThroughLoading) {
    std::string input = Tap(0.5, kNoThanks) + Tap(3.0, kPlay) + Tap(8.5, kSelectionBack);
    EXPECT_EQ(Play(input, 570).Scene(), "Loading");
    PlayRun home = Play(input, 840);
    EXPECT_EQ(home.Scene(), "MainMenu");
    EXPECT_EQ(home.Flags()["ads"], 2);
}

// ---- Settings.

TEST_F(ShellE2e, TogglesActAtOnceAndAreStillSetAfterARestart) {
    std::string input = Tap(0.5, kNoThanks) + Tap(3.0, kSettings) + Tap(3.4, kMusic) + Tap(3.8, kSound) +
                        Tap(4.2, kVibration);
    PlayRun paused = Play(input, 290);
    ASSERT_EQ(paused.status, 0) << paused.err;
    EXPECT_EQ(paused.dump["timeScale"], 0) << "the open panel pauses the game";
    EXPECT_TRUE(paused.Shown("SettingsCanvas/SettingsPanel"));
    EXPECT_EQ(paused.Shell()["musicVolume"], 0);
    for (const char* key : {"Music", "Volume", "vibration"})
        EXPECT_EQ(paused.Shell()["prefs"][key], 0) << key;

    PlayRun restarted = Play("", 30);
    EXPECT_EQ(restarted.Shell()["musicVolume"], 0);
    for (const char* key : {"Music", "Volume", "vibration"})
        EXPECT_EQ(restarted.Shell()["prefs"][key], 0) << key;

    // The menu's buttons unlock when its intro ends, at about 2.1 s.
    PlayRun closed = Play(Tap(2.5, kSettings) + Tap(3.0, kMusic) + Tap(3.5, kPanelClose), 240);
    EXPECT_EQ(closed.dump["timeScale"], 1) << "closing the panel restores the time scale";
    EXPECT_FALSE(closed.Shown("SettingsCanvas/SettingsPanel"));
    EXPECT_NEAR(closed.Shell()["musicVolume"].get<double>(), 0.3, 1e-6);
    EXPECT_EQ(closed.Shell()["prefs"]["Music"], 1);
}

TEST_F(ShellE2e, ADamagedPreferencesFileStartsWithDefaultsAndSaysSoOnce) {
    std::ofstream(prefs) << "not the game's preferences\n";
    PlayRun r = Play("", 30);
    ASSERT_EQ(r.status, 0) << r.err;
    int mentions = 0;
    std::istringstream lines(r.err);
    for (std::string line; std::getline(lines, line);) mentions += line.find(prefs) != std::string::npos;
    EXPECT_EQ(mentions, 1) << r.err;
    EXPECT_EQ(r.Shell()["prefs"]["IsFirstTime"], 1);
    EXPECT_EQ(r.Shell()["prefs"]["Music"], 1);
    EXPECT_TRUE(r.Shown("MenuCanvas/PrivacyStep"));
}

// ---- Consent and advertising.

struct ConsentCase {
    const char* name;
    std::string input;
    int starts;
    const char* npa;
};

void PrintTo(const ConsentCase& c, std::ostream* os) {
    *os << c.name;
}

class ShellConsent : public ShellE2e, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ShellConsent, RequestsFollowTheChoice) {
    const ConsentCase& c = GetParam();
    PlayRun r = Play(c.input == "GATE" ? AllowThroughTheGate(0.5) : c.input, 150);
    ASSERT_EQ(r.status, 0) << r.err;
    const Json& ads = r.Shell()["ads"];
    EXPECT_EQ(ads["networkStarts"], c.starts);
    EXPECT_EQ(ads["requests"].empty(), c.starts == 0);
    for (const Json& q : ads["requests"]) {
        EXPECT_EQ(q["npa"], c.npa) << q.dump();
        EXPECT_TRUE(q["childDirected"].get<bool>()) << q.dump();
    }
}

INSTANTIATE_TEST_SUITE_P(Choices, ShellConsent,
                         ::testing::Values(ConsentCase{"NoChoiceYet", "", 0, ""},
                                           ConsentCase{"Accepted", "GATE", 1, ""},
                                           ConsentCase{"Declined", Tap(0.5, kNoThanks), 1, "1"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellE2e, OfflineTheNetworkStartIsRetriedNotGivenUp) {
    PlayRun r = Play(Tap(0.5, kNoThanks), 720, "--offline");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.Shell()["ads"]["networkStarts"], 0);
    EXPECT_TRUE(r.Shell()["ads"]["retryPending"].get<bool>());
}

TEST_F(ShellE2e, TheFourthLoadingScreenShowsTheInterstitial) {
    // Passes: play (1), the selection's home button (2), play again (3), the room card (4: an ad turn).
    std::string input = Tap(0.5, kNoThanks) + Tap(3.0, kPlay) + Tap(8.5, kSelectionBack) + Tap(15.5, kPlay) +
                        Tap(21.0, kRoomCard);
    PlayRun r = Play(input, 1500);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.Flags()["ads"], 3);
    EXPECT_TRUE(r.Shell()["ads"]["fullScreenShowing"].get<bool>()) << r.Scene();
}

}  // namespace
