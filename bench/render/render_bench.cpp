// Drawing cost against the limit SDL sets, and the cost of making pictures.
//  - BM_SpritesOverBare/N: the standard sprite scene (see sprite_scene.hpp) on the software renderer,
//    our frame against the bare loop of each picture copied at its own size to whole pixels.
//    Goal: ratio 1.1 or less at 500, 2,000 and 8,000 sprites.
//  - BM_GlSpritesOverBare/N: the same on the OpenGL renderer of a window, when there is a display
//    (bench/run --xvfb gives one); skipped without. Every frame ends by reading one pixel back, so the
//    GPU's work is inside the timing; each side draws sixteen frames in a row. Goal: ratio 0.8 or less
//    at 2,000 and 8,000 (batched beats a copy per sprite).
//  Both also draw one frame of ours and of the bare loop at the same moment and count the pixels that
//  differ (pixels_unlike_bare): the bare loop is the picture to draw, so it must be 0.
//  - BM_RasteriseAndCache100Svg: loading, rasterising and uploading 100 SVG pictures.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "render/sprite_scene.hpp"
#include "runtime/render/picture.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/render/software_canvas.hpp"
#include "scene/allocation_counter.hpp"
#include "scene/ours_over_bare.hpp"

namespace {

// SDL's video, on the window system when there is one (for the OpenGL benchmarks), else its dummy
// driver; the software canvas needs neither.
struct SdlVideo {
    SdlVideo() {
        const char* display = std::getenv("DISPLAY");
        if (display && *display)
            setenv("SDL_VIDEODRIVER", "x11", 1);
        else
            setenv("SDL_VIDEODRIVER", "dummy", 0);
        SDL_Init(SDL_INIT_VIDEO);
    }
    ~SdlVideo() { SDL_Quit(); }
};
void Video() {
    static SdlVideo video;
}

// A 1280 x 720 window drawn by SDL's OpenGL renderer without vsync; Sdl() is null when there is no
// display or no OpenGL.
class GlWindow {
  public:
    GlWindow() {
        Video();
        if (std::strcmp(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "", "x11") != 0) return;
        int driver = -1;
        for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
            SDL_RendererInfo info;
            if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, "opengl") == 0) driver = i;
        }
        if (driver < 0) return;
        // As the game's window runs it: SDL queues commands and sends them in batches (naming a driver
        // would otherwise turn that off).
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        window_ = SDL_CreateWindow("bench", 0, 0, bench::kSceneWidth, bench::kSceneHeight, SDL_WINDOW_SHOWN);
        if (window_) renderer_ = SDL_CreateRenderer(window_, driver, SDL_RENDERER_ACCELERATED);
    }
    ~GlWindow() {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
    }
    SDL_Renderer* Sdl() const { return renderer_; }
    /// Waits for the GPU: reading a pixel back cannot finish before every queued draw has.
    void Finish() const {
        Uint32 pixel = 0;
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    }

  private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

GlWindow& Gl() {
    static GlWindow gl;
    return gl;
}

rt::SoftwareCanvas& Canvas() {
    Video();
    static rt::SoftwareCanvas canvas(bench::kSceneWidth, bench::kSceneHeight);
    return canvas;
}

// One scene per renderer and size, made on first use. The scenes go before the renderers they draw
// with: each new scene registers an exit handler that clears them all, and a handler registered after
// a renderer was made runs before that renderer's static is destroyed.
std::map<std::pair<SDL_Renderer*, int>, std::unique_ptr<bench::SpriteScene>>& Scenes() {
    static auto* scenes = new std::map<std::pair<SDL_Renderer*, int>, std::unique_ptr<bench::SpriteScene>>();
    return *scenes;
}
// By the time a game draws a room it has let go of blocks of megabytes (the rooms' pictures, drawn and
// uploaded), and only then does glibc let that much lie free at the top of its heap. Before, it hands
// the top back to the system after each frame and faults it in again in the next: the bare OpenGL
// loop, whose thousands of draws leave Mesa's buffers there, took twice as long at 2,000 sprites as
// it does in a game. So every scene here is timed as in a game.
void AsInAGame() {
    static const bool done = [] {
        std::vector<uint32_t> background(2400 * 1080);  // a room's background, drawn and let go
        benchmark::DoNotOptimize(background.data());
        return true;
    }();
    (void)done;
}

bench::SpriteScene& Scene(SDL_Renderer* sdl, int count) {
    AsInAGame();
    auto& s = Scenes()[{sdl, count}];
    if (!s) {
        s = std::make_unique<bench::SpriteScene>(sdl, count);
        std::atexit([] { Scenes().clear(); });
    }
    return *s;
}

// Our frame against the bare loop; `finish` ends each of them (waiting for the GPU, where there is one).
// Each side draws `run` frames in a row per iteration; the times are per frame. Allocations are C++
// heap allocations of our frames (SDL's own mallocs are not counted), read before the counters
// allocate.
template <class Finish>
void TimeScene(benchmark::State& state, bench::SpriteScene& scene, int run, Finish&& finish) {
    const int unlike = scene.PixelsUnlikeBare();
    uint64_t allocations = 0;
    bench::TimeOursOverBare(
        state,
        [&] {
            for (int i = 0; i < run; ++i) {
                const uint64_t before = bench::AllocationCount();
                scene.OurFrame();
                allocations += bench::AllocationCount() - before;
                finish();
            }
        },
        [&] {
            for (int i = 0; i < run; ++i) {
                scene.BareFrame();
                finish();
            }
        });
    const double frames = static_cast<double>(state.iterations()) * run;
    state.counters["ours_ms"] = state.counters["ours_ms"] / run;
    state.counters["bare_ms"] = state.counters["bare_ms"] / run;
    const rt::RenderStats& stats = scene.Renderer().Stats();
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["sdl_calls"] = stats.copyCalls + stats.geometryCalls;
    state.counters["pixels_unlike_bare"] = unlike;
}

void BM_SpritesOverBare(benchmark::State& state) {
    TimeScene(state, Scene(Canvas().Sdl(), static_cast<int>(state.range(0))), 1, [] {});
}
BENCHMARK(BM_SpritesOverBare)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_GlSpritesOverBare(benchmark::State& state) {
    GlWindow& gl = Gl();
    if (!gl.Sdl()) {
        state.SkipWithError("no display with OpenGL (run bench/run --xvfb)");
        return;
    }
    // In runs of frames: Mesa's rasteriser draws a frame that follows one of the other loop's up to a
    // sixth slower than one that follows its own (the bare loop at 8,000 sprites took 43-49 ms after
    // ours against 38-40 ms alone), which would flatter the ratio.
    TimeScene(state, Scene(gl.Sdl(), static_cast<int>(state.range(0))), 16, [&] { gl.Finish(); });
}
BENCHMARK(BM_GlSpritesOverBare)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

// Writes `count` pictures into a fresh temporary folder and returns their paths.
std::vector<std::string> WritePictures(const std::string& tag, int count) {
    const auto dir = std::filesystem::temp_directory_path() / ("playhouse_render_bench_" + tag);
    std::filesystem::create_directories(dir);
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        const std::string path = (dir / ("picture_" + std::to_string(i) + ".svg")).string();
        std::ofstream(path) << bench::GameStyleSvg(i, 80 + (i * 37) % 140, 80 + (i * 53) % 120);
        paths.push_back(path);
    }
    return paths;
}

// Load 100 SVG files through the cache and rasterise each at its natural size into a texture.
void BM_RasteriseAndCache100Svg(benchmark::State& state) {
    Video();
    const auto paths = WritePictures("raster", 100);
    rt::SoftwareCanvas canvas(64, 64);
    rt::World world;
    auto& renderer = world.AddService<rt::Renderer>(world, canvas.Sdl());
    for (auto _ : state) {
        rt::PictureCache::Clear();
        renderer.ReloadTextures();
        for (const auto& p : paths) {
            auto picture = rt::PictureCache::Load(p);
            rt::TextureSlot slot;
            benchmark::DoNotOptimize(renderer.TextureAtScale(*picture, 1.0f, slot).texture);
        }
    }
    state.SetItemsProcessed(100 * state.iterations());  // pictures per second
}
BENCHMARK(BM_RasteriseAndCache100Svg)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
