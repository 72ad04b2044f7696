// The living room's costs, as a child's phone would feel them.
//  - A whole headless frame of the scene at 1280 x 720 (logic, input, tweens, the UI and the drawing on
//    the software renderer), beside the limit SDL sets for the same frame: a bare loop that clears the
//    screen and copies each picture our frame drew, from a texture of its own at its own size, to the
//    same whole-pixel rectangle, in the same order. The ratio is what the game and the runtime add on
//    top of SDL drawing that picture. Goal: 1.1 or less.
//  - The same while a toy is carried across the room (the pick-up tilt, its sparkles and the drag),
//    against the bare loop of that very frame.
//  - `play` started as a child, the way a player starts it, with the menu's pictures in the cache: the
//    time to the first frame of the menu, headless (goal: under 120 ms) and in a window when there is
//    a display (goal: under 250 ms), and the peak memory of the living room (goal: under 120 MB), read
//    from the kernel's accounting of the finished child.
//  - The menu started with an empty picture cache, frames in real time: the longest frame while its
//    pictures are rasterised in the background (goal: 50 ms at most).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "game/game_registration.hpp"
#include "runtime/app/app.hpp"
#include "runtime/core/log.hpp"
#include "runtime/data/scene_manager.hpp"
#include "runtime/input/input_service.hpp"
#include "runtime/render/camera.hpp"
#include "runtime/render/camera_view.hpp"
#include "runtime/render/picture_rasteriser.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/scene/node.hpp"
#include "scene/allocation_counter.hpp"
#include "scene/ours_over_bare.hpp"
#include "scene/room_frame.hpp"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr double kDt = 1.0 / 60.0;

std::string TempFile(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("playhouse_livingroom_bench_" + name)).string();
}

// The living room at 1280 x 720, and a finger that carries the duck round and round.
class Room : public bench::RoomFrame {
  public:
    Room() : RoomFrame("LivingRoom", kWidth, kHeight, "livingroom_bench") {}

    /// A finger on the duck, then carried in a slow circle: one move event a frame.
    void PressDuck() {
        Touch(SDL_FINGERDOWN, -3.2f, -3.4f);
        Frame();
        angle_ = 0;
    }
    void CarryStep() {
        angle_ += 0.05f;
        Touch(SDL_FINGERMOTION, 1.0f + 3.0f * std::cos(angle_), 0.5f + 2.0f * std::sin(angle_));
    }

  private:
    float angle_ = 0;
};

Room& TheRoom() {
    static Room room;
    return room;
}

void BM_RoomFrameOverBare(benchmark::State& state) {
    bench::TimeRoomFrame(state, TheRoom());
}
BENCHMARK(BM_RoomFrameOverBare)->Unit(benchmark::kMillisecond);

// A toy carried round and round: its tilt, its sparkles and one drag step a frame.
void BM_RoomFrameCarryingAToyOverBare(benchmark::State& state) {
    Room& room = TheRoom();
    room.PressDuck();
    bench::TimeRoomFrame(state, room, [&room] { room.CarryStep(); });
}
BENCHMARK(BM_RoomFrameCarryingAToyOverBare)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------------------------------
// `play` from outside: fork, exec, wait4. The wall time runs from before the fork to the child's exit;
// the peak is the child's maximum resident set. Every run keeps its pictures in a cache folder of the
// benchmark's own, never the user's.

struct ChildRun {
    double seconds = 0;
    double peakMb = 0;
    int status = -1;
};

ChildRun RunPlay(const std::vector<std::string>& args, bool window = false) {
    std::vector<char*> argv;
    std::string binary = PLAY_BINARY;
    argv.push_back(binary.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    ChildRun r;
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        if (window) unsetenv("SDL_VIDEODRIVER");  // the display's own driver, not the dummy one
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB on Linux
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

void ReportRuns(benchmark::State& state, const std::vector<std::string>& args, bool window = false) {
    double peak = 0;
    for (auto _ : state) {
        const ChildRun r = RunPlay(args, window);
        if (r.status != 0) {
            state.SkipWithError("play did not exit with 0");
            return;
        }
        state.SetIterationTime(r.seconds);
        peak = std::max(peak, r.peakMb);
    }
    state.counters["peak_rss_MB"] = peak;
}

bool HasDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

// The menu's first frame, its pictures already in the cache from an earlier run (the usual start).
std::vector<std::string> MenuFirstFrame(bool headless) {
    std::vector<std::string> args = {
        "--scene",         "MainMenu",          "--frames", "1", "--prefs", TempFile("menu_prefs.txt"),
        "--picture-cache", TempFile("pictures")};
    if (headless) args.insert(args.begin(), "--headless");
    RunPlay(args, !headless);  // fills the cache
    return args;
}

// `play --headless --scene MainMenu --frames 1`: SDL and the renderer up, the runtime installed, the
// menu scene loaded with its pictures read from the cache, one frame drawn, and the way out.
// Goal: under 120 ms.
void BM_StartToFirstMenuFrameWarmCache(benchmark::State& state) {
    ReportRuns(state, MenuFirstFrame(true));
}
BENCHMARK(BM_StartToFirstMenuFrameWarmCache)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The same in a window on the display's OpenGL renderer; skipped without a display. Goal: under 250 ms.
void BM_StartToFirstMenuFrameWarmCacheWindow(benchmark::State& state) {
    if (!HasDisplay()) {
        state.SkipWithError("no display (run bench/run --xvfb)");
        return;
    }
    ReportRuns(state, MenuFirstFrame(false), true);
}
BENCHMARK(BM_StartToFirstMenuFrameWarmCacheWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// The menu started with an empty picture cache, as play runs in a window (frames in real time, pictures
// rasterised by the workers): every frame is timed until the last picture is in. Goal: no frame over
// 50 ms.
void BM_LongestFrameWhileTheMenusPicturesAreRasterised(benchmark::State& state) {
    double longest = 0, first = 0, untilAll = 0, frames = 0;
    for (auto _ : state) {
        const std::string cache = TempFile("cold_pictures");
        std::filesystem::remove_all(cache);
        rt::AppOptions o;
        o.headless = true;
        o.width = kWidth;
        o.height = kHeight;
        o.fixedDt = 0;  // real time: frames do not wait for pictures
        o.prefsFile = TempFile("cold_prefs.txt");
        o.pictureCache = cache;
        auto app = std::make_unique<rt::App>(o);
        if (app->Start() != 0) std::abort();
        game::RegisterGameComponents();
        rt::World& w = app->GetWorld();
        const auto t0 = std::chrono::steady_clock::now();
        if (!rt::SceneManager::Find(w)->LoadSceneNow("MainMenu")) std::abort();
        rt::Renderer& renderer = *w.FindService<rt::Renderer>();
        int n = 0;
        do {
            const auto f0 = std::chrono::steady_clock::now();
            w.Frame(kDt);
            SDL_RenderFlush(renderer.Sdl());
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - f0).count();
            if (n == 0) first = ms;
            longest = std::max(longest, ms);
            ++n;
        } while ((renderer.Textures().Pending() > 0 || n < 2) && n < 1000);
        untilAll += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        frames += n;
        app.reset();
        std::filesystem::remove_all(cache);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["longest_frame_ms"] = longest;
    state.counters["first_frame_ms"] = first;
    state.counters["ms_until_every_picture"] = untilAll / runs;
    state.counters["frames_until_every_picture"] = frames / runs;
}
BENCHMARK(BM_LongestFrameWhileTheMenusPicturesAreRasterised)->Unit(benchmark::kMillisecond)->Iterations(5);

// Ten seconds of the living room on a phone-sized screen, the largest this game draws at.
void BM_PlayLivingRoomTenSecondsPhone(benchmark::State& state) {
    ReportRuns(state, {"--headless", "--scene", "LivingRoom", "--frames", "600", "--size", "2400x1080",
                       "--prefs", TempFile("room_prefs.txt"), "--picture-cache", TempFile("pictures")});
}
BENCHMARK(BM_PlayLivingRoomTenSecondsPhone)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
