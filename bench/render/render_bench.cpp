// Drawing cost. One headless frame of 2,000 sprites from 50 SVG pictures, measured beside a bare loop
// that clears and SDL_RenderCopy's the very same textures at the very same places on the same
// software renderer, so the ratio shows what our sorting, culling and batching cost on top of SDL.
// And the time to load, rasterise and cache 100 SVG pictures.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/random.hpp"
#include "scene/allocation_counter.hpp"
#include "scene/ours_over_bare.hpp"
#include "runtime/render/camera.hpp"
#include "runtime/render/draw_list.hpp"
#include "runtime/render/picture.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/render/software_canvas.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/scene/world.hpp"

namespace {

constexpr int kScreenW = 1280, kScreenH = 720;

// A picture in the game's style: a rounded body with an outline, a highlight and an eye or two.
std::string MakeSvg(int i, int w, int h) {
    static const char* fills[] = {"#e85d5d", "#f2a93b", "#f7d84a", "#6cc46c", "#4fa3e0", "#8f6ad8", "#e57ab8", "#8b5a3c"};
    const char* fill = fills[i % 8];
    std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
                    std::to_string(h) + "\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) + "\">";
    s += "<rect x=\"4\" y=\"4\" width=\"" + std::to_string(w - 8) + "\" height=\"" + std::to_string(h - 8) +
         "\" rx=\"18\" fill=\"" + fill + "\" stroke=\"#00000055\" stroke-width=\"4\"/>";
    s += "<ellipse cx=\"" + std::to_string(w / 3) + "\" cy=\"" + std::to_string(h / 4) + "\" rx=\"" + std::to_string(w / 6) +
         "\" ry=\"" + std::to_string(h / 10) + "\" fill=\"#ffffff\" opacity=\"0.3\"/>";
    s += "<circle cx=\"" + std::to_string(w / 2) + "\" cy=\"" + std::to_string(h / 2) + "\" r=\"" + std::to_string(h / 8) +
         "\" fill=\"#222\"/>";
    s += "<path d=\"M 10 " + std::to_string(h - 20) + " Q " + std::to_string(w / 2) + " " + std::to_string(h - 4 - i % 10) + " " +
         std::to_string(w - 10) + " " + std::to_string(h - 20) + "\" stroke=\"#333\" stroke-width=\"5\" fill=\"none\" stroke-linecap=\"round\"/>";
    return s + "</svg>";
}

// Writes `count` pictures into a fresh temporary folder and returns their paths.
std::vector<std::string> WritePictures(const std::string& tag, int count) {
    const auto dir = std::filesystem::temp_directory_path() / ("playhouse_render_bench_" + tag);
    std::filesystem::create_directories(dir);
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        const std::string path = (dir / ("picture_" + std::to_string(i) + ".svg")).string();
        std::ofstream(path) << MakeSvg(i, 80 + (i * 37) % 140, 80 + (i * 53) % 120);
        paths.push_back(path);
    }
    return paths;
}

struct SdlVideo {
    SdlVideo() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        SDL_Init(SDL_INIT_VIDEO);
    }
    ~SdlVideo() { SDL_Quit(); }
};

// The scene of the frame benchmark, and the bare loop's copy list taken from what it drew.
class SpriteField {
public:
    SpriteField() : canvas_(kScreenW, kScreenH) {
        const auto paths = WritePictures("frame", 50);
        rt::PictureCache::Clear();
        std::vector<std::shared_ptr<rt::Picture>> pictures;
        for (const auto& p : paths) pictures.push_back(rt::PictureCache::Load(p));
        rt::Node* cam = world_.CreateNode("Main Camera");
        cam->SetTag("MainCamera");
        cam->SetLocalPosition({0, 0, -10});
        camera_ = cam->AddComponent<rt::Camera>();
        renderer_ = &world_.AddService<rt::Renderer>(world_, canvas_.Sdl());
        rt::Random random(2024);
        const char* layers[] = {"Default", "Character_Layer", "Minigame", "Drag_Layer"};
        for (int i = 0; i < 2000; ++i) {
            rt::Node* n = world_.CreateNode("sprite");
            n->SetLocalPosition({random.Range(-8.5f, 8.5f), random.Range(-4.7f, 4.7f), random.Range(-1.0f, 1.0f)});
            const float s = random.Range(0.6f, 1.3f);
            n->SetLocalScale({s, s, 1});
            auto* sprite = n->AddComponent<rt::SpriteRenderer>();
            sprite->picture = pictures[static_cast<size_t>(random.Range(0, 50))];
            sprite->sortingLayerName = layers[random.Range(0, 4)];
            sprite->sortingOrder = random.Range(-20, 20);
        }
        OurFrame();  // rasterise every texture once, outside the timing
        // The bare loop draws the same textures at the same rectangles in the same order.
        std::vector<rt::Drawable*> order = rt::DrawList::Of(world_).Drawables();
        rt::DrawList::SortForDrawing(order);
        const rt::CameraView view(*camera_, renderer_->ScreenSize());
        for (rt::Drawable* d : order) {
            auto* s = static_cast<rt::SpriteRenderer*>(d);
            rt::Vec3 c[4];
            s->WorldCorners(c);
            const rt::Vec2 tl = view.ToPixel(c[3]), br = view.ToPixel(c[1]);
            const float scale = s->GetNode().LocalScale().x * view.PixelsPerUnit() / s->pixelsPerUnit;
            rt::TextureSlot slot;
            copies_.push_back({renderer_->TextureAtScale(*s->picture, scale, slot).texture, {tl.x, tl.y, br.x - tl.x, br.y - tl.y}});
        }
    }

    void OurFrame() {
        world_.Frame(1.0 / 60.0);
        SDL_RenderFlush(canvas_.Sdl());
    }

    void BareFrame() {
        SDL_Renderer* r = canvas_.Sdl();
        SDL_SetRenderDrawColor(r, 43, 43, 58, 255);
        SDL_RenderClear(r);
        for (const Copy& c : copies_) SDL_RenderCopyF(r, c.texture, nullptr, &c.dest);
        SDL_RenderFlush(r);
    }

    const rt::RenderStats& Stats() const { return renderer_->Stats(); }

private:
    struct Copy {
        SDL_Texture* texture;
        SDL_FRect dest;
    };
    rt::SoftwareCanvas canvas_;
    rt::World world_;
    rt::Camera* camera_ = nullptr;
    rt::Renderer* renderer_ = nullptr;
    std::vector<Copy> copies_;
};

void Video() { static SdlVideo video; }

SpriteField& Field() {
    Video();
    static SpriteField field;
    return field;
}

void BM_Frame2000Sprites(benchmark::State& state) {
    SpriteField& f = Field();
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) f.OurFrame();
    state.counters["drawn"] = f.Stats().drawablesDrawn;
    // C++ heap allocations per steady frame (SDL's own mallocs are not counted).
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Frame2000Sprites)->Unit(benchmark::kMillisecond);

void BM_BareCopyLoop2000(benchmark::State& state) {
    SpriteField& f = Field();
    for (auto _ : state) f.BareFrame();
}
BENCHMARK(BM_BareCopyLoop2000)->Unit(benchmark::kMillisecond);

// Both in one run, interleaved so clock and cache drift hit them alike; the counter is ours / bare.
void BM_FrameOverBareLoop(benchmark::State& state) {
    SpriteField& f = Field();
    bench::TimeOursOverBare(
        state, [&] { f.OurFrame(); }, [&] { f.BareFrame(); });
}
BENCHMARK(BM_FrameOverBareLoop)->Unit(benchmark::kMillisecond);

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
