// End-to-end: the built `play` binary, run headless the way CI and the README run it.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "play_run.hpp"

namespace {

struct PlayRun {
    int status = -1;
    std::string out, err;
};

// Runs play with `args` (already shell-quoted), optionally behind an `env` prefix.
PlayRun Play(const std::string& args, const std::string& env = "") {
    // ctest runs these in parallel: each test gets its own capture files.
    const std::string stem = playhouse_test::TestScratch("play_e2e");
    const std::string out = stem + ".out", err = stem + ".err";
    const std::string cmd = env + " '" PLAY_BINARY "' " + args + " >'" + out + "' 2>'" + err + "'";
    PlayRun r;
    const int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = playhouse_test::ReadFile(out);
    r.err = playhouse_test::ReadFile(err);
    std::remove(out.c_str());
    std::remove(err.c_str());
    return r;
}

// A loaded screenshot in RGBA, read in the runtime's world units through the demo camera
// (centre of the screen at the origin, 10 world units tall).
class Shot {
  public:
    explicit Shot(const std::string& path) {
        if (SDL_Surface* s = IMG_Load(path.c_str())) {
            surface_ = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(s);
        }
    }
    ~Shot() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    bool Loaded() const { return surface_ != nullptr; }
    int Width() const { return surface_->w; }
    int Height() const { return surface_->h; }
    SDL_Color AtWorld(float x, float y) const {
        const float ppu = static_cast<float>(surface_->h) / 10.0f;
        const int px = static_cast<int>(static_cast<float>(surface_->w) * 0.5f + x * ppu);
        const int py = static_cast<int>(static_cast<float>(surface_->h) * 0.5f - y * ppu);
        return At(px, py);
    }
    /// The pixel `px` from the left and `py` from the top.
    SDL_Color At(int px, int py) const {
        SDL_Color c{};
        const auto* row = static_cast<const Uint8*>(surface_->pixels) + py * surface_->pitch;
        SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[px], surface_->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    std::vector<Uint8> Bytes() const {
        const auto* p = static_cast<const Uint8*>(surface_->pixels);
        return {p, p + surface_->pitch * surface_->h};
    }

  private:
    SDL_Surface* surface_ = nullptr;
};

std::string Rgb(SDL_Color c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// The demo's test cards (apps/play/demo_scene.hpp): blue #2f6fd6 behind red #d63a2f by layer,
// green #3aa655 turned 60 degrees about y.
constexpr const char* kBlue = "47,111,214";
constexpr const char* kRed = "214,58,47";
constexpr const char* kGreen = "58,166,85";

struct SizeCase {
    int width, height;
};
void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height;
}

class DemoScreenshot : public ::testing::TestWithParam<SizeCase> {};

TEST_P(DemoScreenshot, SortingAndTheTurnedCardShowWhereExpected) {
    const SizeCase c = GetParam();
    const std::string png = ::testing::TempDir() + "play_e2e_" + std::to_string(c.width) + ".png";
    std::remove(png.c_str());
    const PlayRun r = Play("--headless --scene demo --frames 120 --size " + std::to_string(c.width) + "x" +
                           std::to_string(c.height) + " --screenshot '" + png + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    Shot shot(png);
    ASSERT_TRUE(shot.Loaded()) << png;
    EXPECT_EQ(shot.Width(), c.width);
    EXPECT_EQ(shot.Height(), c.height);
    // Blue alone, the overlap (red's Drag_Layer beats blue's order 50 and nearer z), red alone.
    EXPECT_EQ(Rgb(shot.AtWorld(-6.5f, 2.6f)), kBlue);
    EXPECT_EQ(Rgb(shot.AtWorld(-5.5f, 2.6f)), kRed);
    EXPECT_EQ(Rgb(shot.AtWorld(-4.5f, 2.6f)), kRed);
    // The turned card is 0.8 units wide instead of 1.6.
    EXPECT_EQ(Rgb(shot.AtWorld(5.6f, 2.6f)), kGreen);
    EXPECT_EQ(Rgb(shot.AtWorld(5.6f + 0.3f, 2.6f)), kGreen);
    EXPECT_NE(Rgb(shot.AtWorld(5.6f + 0.6f, 2.6f)), kGreen);
    EXPECT_NE(Rgb(shot.AtWorld(5.6f - 0.6f, 2.6f)), kGreen);
    std::remove(png.c_str());
}

// A narrower screen shows less to the sides, never a squashed scene: same pixels per unit.
INSTANTIATE_TEST_SUITE_P(Sizes, DemoScreenshot,
                         ::testing::Values(SizeCase{1280, 720}, SizeCase{960, 720}, SizeCase{1920, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST(PlayHeadless, SameArgumentsGiveTheSamePicture) {
    const std::string a = ::testing::TempDir() + "play_e2e_a.png",
                      b = ::testing::TempDir() + "play_e2e_b.png";
    ASSERT_EQ(Play("--headless --scene demo --frames 45 --size 320x180 --screenshot '" + a + "'").status, 0);
    ASSERT_EQ(Play("--headless --scene demo --frames 45 --size 320x180 --screenshot '" + b + "'").status, 0);
    Shot sa(a), sb(b);
    ASSERT_TRUE(sa.Loaded() && sb.Loaded());
    EXPECT_TRUE(sa.Bytes() == sb.Bytes()) << "particles, clips and time are all deterministic";
    std::remove(a.c_str());
    std::remove(b.c_str());
}

// Pictures kept on disk: a second run reads what the first kept and shows the same picture; damaged
// entries are drawn afresh, never shown; "off" keeps nothing.
TEST(PlayPictureCache, ASecondRunReadsWhatTheFirstKeptAndShowsTheSame) {
    const std::string dir = ::testing::TempDir() + "play_e2e_picture_cache_" + std::to_string(getpid());
    std::filesystem::remove_all(dir);
    auto run = [&](const std::string& tag, const std::string& cache) {
        const std::string png = dir + "_" + tag + ".png", dump = dir + "_" + tag + ".json";
        const PlayRun r =
            Play("--headless --scene MainMenu --frames 3 --picture-cache '" + cache + "' --prefs '" + dir +
                 "_prefs.txt' --screenshot '" + png + "' --dump '" + dump + "'");
        EXPECT_EQ(r.status, 0) << r.err;
        const nlohmann::json d = nlohmann::json::parse(playhouse_test::ReadFile(dump), nullptr, false);
        std::remove(dump.c_str());
        return std::pair{Shot(png).Bytes(), d.is_discarded() ? nlohmann::json() : d["Pictures"]["diskCache"]};
    };
    const auto [first, firstCache] = run("first", dir);
    ASSERT_TRUE(firstCache.is_object()) << firstCache.dump();
    EXPECT_GT(firstCache["stored"].get<int>(), 0);
    EXPECT_EQ(firstCache["hits"].get<int>(), 0);
    const auto [second, secondCache] = run("second", dir);
    EXPECT_GT(secondCache["hits"].get<int>(), 0);
    EXPECT_EQ(secondCache["stored"].get<int>(), 0) << "nothing new to keep";
    EXPECT_TRUE(first == second) << "the same picture from the kept pixels";
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        if (e.is_regular_file()) std::ofstream(e.path(), std::ios::binary) << "not pixels";
    const auto [third, thirdCache] = run("damaged", dir);
    EXPECT_GT(thirdCache["damaged"].get<int>(), 0);
    EXPECT_TRUE(first == third) << "damaged entries are drawn afresh";
    const auto [fourth, noCache] = run("off", "off");
    EXPECT_TRUE(noCache.is_null());
    EXPECT_TRUE(first == fourth);
    std::filesystem::remove_all(dir);
    for (const char* tag : {"first", "second", "damaged", "off"})
        std::remove((dir + "_" + tag + ".png").c_str());
    std::remove((dir + "_prefs.txt").c_str());
}

// The game is landscape only: a portrait window shows it in a 16:9 band across the middle, black
// above and below.
TEST(PlayHeadless, APortraitWindowShowsTheGameInABandWithBlackBars) {
    const std::string shot = ::testing::TempDir() + "play_portrait_" + std::to_string(::getpid()) + ".png";
    const PlayRun r =
        Play("--headless --scene LivingRoom --frames 5 --size 540x960 --screenshot '" + shot + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    Shot s(shot);
    std::remove(shot.c_str());
    ASSERT_TRUE(s.Loaded());
    ASSERT_EQ(s.Width(), 540);
    ASSERT_EQ(s.Height(), 960);
    auto black = [](SDL_Color c) { return c.r == 0 && c.g == 0 && c.b == 0; };
    const int band = 304, top = (960 - band) / 2;  // 540 x 9/16, centred
    for (int y : {0, top - 2, top + band + 1, 959}) EXPECT_TRUE(black(s.At(270, y))) << "row " << y;
    for (int y : {top + 2, top + band / 2, top + band - 3}) EXPECT_FALSE(black(s.At(270, y))) << "row " << y;
}

TEST(PlayCommandLine, BadArgumentSaysWhatIsWrongAndExitsWithTwo) {
    const PlayRun r = Play("--headless --scene demo --frames zero");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "play: --frames wants a whole number of frames of at least 1, got 'zero'\n");
}

TEST(PlayCommandLine, HelpListsEverySwitch) {
    const PlayRun r = Play("--help");
    EXPECT_EQ(r.status, 0);
    for (const char* s :
         {"--headless", "--scene", "--size", "--frames", "--fixed-dt", "--input", "--screenshot", "--dump",
          "--picture-cache", "--prefs", "--offline", "--seed", "--log", "--help"})
        EXPECT_NE(r.out.find(s), std::string::npos) << s;
}

// The game's chatter goes to the log at debug level: a normal run prints none of it, --log debug all
// of it. On the menu, the ads network's package line and its event lines; in the living room, the
// characters' lines as they take their seats on the sofa and when one is put down on the floor.
struct LogRun {
    const char* name;
    const char* scene;  // empty: the menu, as the game starts
    const char* level;  // empty: no --log
    std::vector<std::string> lines;
    bool debugShown;
};
void PrintTo(const LogRun& c, std::ostream* os) {
    *os << c.name;
}
class PlayLog : public ::testing::TestWithParam<LogRun> {};

TEST_P(PlayLog, DebugLinesShowOnlyWhenAskedFor) {
    const LogRun& c = GetParam();
    const std::string base = ::testing::TempDir() + "play_log_" + c.name + "_" + std::to_string(::getpid());
    const std::string prefs = base + ".txt", input = base + ".input";
    // A family that has been here before: the menu starts the ads network at once, which loads its ads
    // within 80 frames, each step a line.
    std::ofstream(prefs) << "playhouse-prefs 1 keys=3\nConsentSet=1\nIsFirstTime=1\nPolicyOff=100\n";
    // In the living room, once the entry curtain is up: Leo, on the sofa's right seat, is carried to
    // the floor in front of the table and let go there.
    std::ofstream(input) << "2.0 down 0.331 0.5\n2.1 move 0.45 0.6\n2.2 move 0.6 0.7\n2.3 up 0.6 0.7\n";
    std::string args = std::string("--headless --frames ") + (*c.scene ? "200 --fresh --scene " : "80") +
                       c.scene + " --prefs '" + prefs + "'" +
                       (*c.level ? std::string(" --log ") + c.level : std::string());
    if (*c.scene) args += " --input '" + input + "'";
    const PlayRun r = Play(args);
    std::remove(prefs.c_str());
    std::remove(input.c_str());
    EXPECT_EQ(r.status, 0) << r.err;
    for (const std::string& line : c.lines)
        EXPECT_EQ(r.err.find(line) != std::string::npos, c.debugShown) << line << " in\n" << r.err;
}

const std::vector<std::string> kMenuChatter{"Package Name IS :", "HandleAdLoaded event received"};
const std::vector<std::string> kRoomChatter{"Character Sit", "detectedGround"};

INSTANTIATE_TEST_SUITE_P(Levels, PlayLog,
                         ::testing::Values(LogRun{"Menu", "", "", kMenuChatter, false},
                                           LogRun{"MenuDebug", "", "debug", kMenuChatter, true},
                                           LogRun{"LivingRoom", "LivingRoom", "", kRoomChatter, false},
                                           LogRun{"LivingRoomDebug", "LivingRoom", "debug", kRoomChatter, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayCommandLine, AnUnknownLogLevelSaysWhichAreKnown) {
    const PlayRun r = Play("--headless --scene demo --frames 1 --log loud");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "play: --log wants one of debug, info, warning, error, got 'loud'\n");
}

TEST(PlayCommandLine, WithoutADisplayItNamesHeadless) {
    // No display variables and no forced driver; SDL's own driver probing leaks a little at exit, which
    // is not ours to report here.
    const PlayRun r = Play(
        "--frames 1", "env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=0");
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("play: no display to open a window on; use --headless to run without one\n"),
              std::string::npos)
        << r.err;
}

TEST(PlayCommandLine, UnwritableScreenshotIsABadFile) {
    const PlayRun r = Play("--headless --scene demo --frames 1 --size 64x64 --screenshot /no/such/dir/x.png");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("screenshot '/no/such/dir/x.png': could not write it"), std::string::npos) << r.err;
}

}  // namespace
