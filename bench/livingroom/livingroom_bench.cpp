// The living room's costs, as a child's phone would feel them.
//  - A whole headless frame of the scene at 1280 x 720 (logic, input, tweens, the UI and the drawing on
//    the software renderer), beside a bare loop that clears the screen and SDL_RenderCopy's the very
//    same textures to the very same rectangles, in the same order. The ratio is what the game and the
//    runtime add on top of SDL drawing the same picture. Goal: 1.1 or less.
//  - The same frame while a toy is carried across the room (the pick-up tilt, its sparkles and the
//    drag), against the same bare loop.
//  - `play` started as a child, the way a player starts it: the time to the first frame of the menu
//    (goal: under 300 ms) and the peak memory of the menu and of the living room (goal: under 120 MB),
//    read from the kernel's accounting of the finished child.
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
#include <string>
#include <vector>

#include "game/core/core_registration.hpp"
#include "game/interaction/interaction_registration.hpp"
#include "game/shell/shell_registration.hpp"
#include "runtime/app/app.hpp"
#include "runtime/core/log.hpp"
#include "runtime/data/scene_manager.hpp"
#include "runtime/input/input_service.hpp"
#include "runtime/render/camera.hpp"
#include "runtime/render/camera_view.hpp"
#include "runtime/render/draw_list.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/render/texture_slot.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/ui/ui_image.hpp"
#include "runtime/ui/ui_rect.hpp"
#include "runtime/ui/ui_service.hpp"
#include "scene/allocation_counter.hpp"
#include "scene/ours_over_bare.hpp"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr double kDt = 1.0 / 60.0;

std::string TempFile(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("playhouse_livingroom_bench_" + name)).string();
}

// The living room in a headless app, past its entry curtain, and the bare loop's list of copies taken
// from what the frame drew.
class Room {
public:
    Room() {
        rt::AppOptions o;
        o.headless = true;
        o.scene = "LivingRoom";
        o.width = kWidth;
        o.height = kHeight;
        o.fixedDt = kDt;
        o.prefsFile = TempFile("prefs.txt");
        std::remove(o.prefsFile.c_str());
        app_ = std::make_unique<rt::App>(o);
        if (app_->Start() != 0) std::abort();
        game::RegisterCoreComponents();
        game::RegisterInteractionComponents();
        game::RegisterShellComponents();
        rt::World& w = app_->GetWorld();
        if (!rt::SceneManager::Find(w)->LoadSceneNow("LivingRoom")) std::abort();
        renderer_ = w.FindService<rt::Renderer>();
        for (int i = 0; i < 150; ++i) Frame();  // the entry curtain lifts at 1.5 s; every texture is made
        TakeCopies();
    }

    rt::World& World() { return app_->GetWorld(); }

    void Frame() {
        World().Frame(kDt);
        SDL_RenderFlush(renderer_->Sdl());
    }

    void BareFrame() {
        SDL_Renderer* r = renderer_->Sdl();
        SDL_SetRenderDrawColor(r, 199, 233, 251, 255);
        SDL_RenderClear(r);
        for (const Copy& c : copies_) SDL_RenderCopyF(r, c.texture, nullptr, &c.dest);
        SDL_RenderFlush(r);
    }

    size_t CopyCount() const { return copies_.size(); }
    const rt::RenderStats& Stats() const { return renderer_->Stats(); }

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
    struct Copy {
        SDL_Texture* texture;
        SDL_FRect dest;
    };

    void Touch(Uint32 type, float x, float y) {
        // The camera sits at x 0 and shows 10 units of height: world to the finger's screen fractions.
        const float half = 5.0f * kWidth / kHeight;
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = 0;
        e.tfinger.x = 0.5f + x / (2 * half);
        e.tfinger.y = 0.5f - y / 10.0f;
        rt::InputService::Of(World()).HandleEvent(e);
    }

    void TakeCopies() {
        rt::World& w = World();
        rt::Camera* camera = rt::Camera::Main(w);
        const rt::CameraView view(*camera, renderer_->ScreenSize());
        std::vector<rt::Drawable*> order = rt::DrawList::Of(w).Drawables();
        rt::DrawList::SortForDrawing(order);
        for (rt::Drawable* d : order) {
            auto* s = dynamic_cast<rt::SpriteRenderer*>(d);
            if (!s || !s->picture || !s->Enabled() || !s->GetNode().ActiveInHierarchy() || !view.Sees(s->Bounds())) continue;
            rt::Vec3 c[4];
            s->WorldCorners(c);
            const rt::Vec2 tl = view.ToPixel(c[3]), br = view.ToPixel(c[1]);
            const rt::Vec3 ls = s->GetNode().LossyScale();
            const float scale = std::max(std::fabs(ls.x), std::fabs(ls.y)) * view.PixelsPerUnit() / s->pixelsPerUnit;
            rt::TextureSlot slot;
            copies_.push_back({renderer_->TextureAtScale(*s->picture, scale, slot).texture, {tl.x, tl.y, br.x - tl.x, br.y - tl.y}});
        }
        // The UI draws last: the pictures it shows (the settings button; the covers are clear or hidden).
        for (rt::UiGraphic* g : rt::UiService::Of(w).DrawList()) {
            auto* image = dynamic_cast<rt::UiImage*>(g);
            if (!image || !image->ShownPicture() || !image->GetNode().ActiveInHierarchy()) continue;
            auto* rect = image->GetNode().GetComponent<rt::UiRect>();
            if (!rect) continue;
            const rt::Rect sr = rect->ScreenRect();
            if (sr.w <= 0 || sr.h <= 0) continue;
            rt::TextureSlot slot;
            const float scale = sr.w / image->ShownPicture()->Size().x;
            copies_.push_back({renderer_->TextureAtScale(*image->ShownPicture(), scale, slot).texture,
                               {sr.x, static_cast<float>(kHeight) - sr.y - sr.h, sr.w, sr.h}});
        }
    }

    std::unique_ptr<rt::App> app_;
    rt::Renderer* renderer_ = nullptr;
    std::vector<Copy> copies_;
    float angle_ = 0;
};

Room& TheRoom() {
    static Room room;
    return room;
}

void BM_RoomFrame(benchmark::State& state) {
    Room& room = TheRoom();
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) room.Frame();
    const uint64_t allocations = bench::AllocationCount() - before;  // read before the counters allocate
    state.counters["drawn"] = room.Stats().drawablesDrawn;
    // C++ heap allocations per steady frame (SDL's own mallocs are not counted).
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RoomFrame)->Unit(benchmark::kMillisecond);

void BM_RoomBareCopyLoop(benchmark::State& state) {
    Room& room = TheRoom();
    for (auto _ : state) room.BareFrame();
    state.counters["copies"] = static_cast<double>(room.CopyCount());
}
BENCHMARK(BM_RoomBareCopyLoop)->Unit(benchmark::kMillisecond);

// Both in one run, interleaved so that clock and cache drift hit them alike; `ratio` is ours / bare.
void BM_RoomFrameOverBareLoop(benchmark::State& state) {
    Room& room = TheRoom();
    bench::TimeOursOverBare(
        state, [&] { room.Frame(); }, [&] { room.BareFrame(); });
}
BENCHMARK(BM_RoomFrameOverBareLoop)->Unit(benchmark::kMillisecond);

// A toy carried round and round: its tilt, its sparkles and one drag step a frame, against the bare
// loop of the resting room (the carried toy is one more copy in either).
void BM_RoomFrameCarryingAToyOverBareLoop(benchmark::State& state) {
    Room& room = TheRoom();
    room.PressDuck();
    bench::TimeOursOverBare(
        state, [&] { room.CarryStep(); room.Frame(); }, [&] { room.BareFrame(); });
}
BENCHMARK(BM_RoomFrameCarryingAToyOverBareLoop)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------------------------------
// `play` from outside: fork, exec, wait4. The wall time runs from before the fork to the child's exit;
// the peak is the child's maximum resident set.

struct ChildRun {
    double seconds = 0;
    double peakMb = 0;
    int status = -1;
};

ChildRun RunPlay(const std::vector<std::string>& args) {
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

void ReportRuns(benchmark::State& state, const std::vector<std::string>& args) {
    double peak = 0;
    for (auto _ : state) {
        const ChildRun r = RunPlay(args);
        if (r.status != 0) {
            state.SkipWithError("play did not exit with 0");
            return;
        }
        state.SetIterationTime(r.seconds);
        peak = std::max(peak, r.peakMb);
    }
    state.counters["peak_rss_MB"] = peak;
}

// `play --headless --scene MainMenu --frames 1`: SDL and the renderer up, the runtime installed, the
// menu scene loaded with its pictures rasterised, one frame drawn, and the way out.
void BM_PlayStartToFirstMenuFrame(benchmark::State& state) {
    ReportRuns(state, {"--headless", "--scene", "MainMenu", "--frames", "1", "--prefs", TempFile("menu_prefs.txt")});
}
BENCHMARK(BM_PlayStartToFirstMenuFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Ten seconds of the living room on a phone-sized screen, the largest this game draws at.
void BM_PlayLivingRoomTenSecondsPhone(benchmark::State& state) {
    ReportRuns(state, {"--headless", "--scene", "LivingRoom", "--frames", "600", "--size", "2400x1080", "--prefs",
                       TempFile("room_prefs.txt")});
}
BENCHMARK(BM_PlayLivingRoomTenSecondsPhone)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
