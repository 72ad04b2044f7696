// Scene loading: a generated scene of 2,000 objects read from JSON, next to a bare nlohmann parse of the
// same text in the same run (the ratio is the loader's own cost on top of JSON); and the longest frame
// of an animated loading scene while that scene loads in the background behind it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/audio/audio_clip.hpp"
#include "runtime/core/log.hpp"
#include "runtime/data/data_registration.hpp"
#include "runtime/data/scene_manager.hpp"
#include "runtime/render/picture.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// 2,000 objects as a living room might hold them: 100 shelves, each with 19 things on it; every thing
// has a sprite, a third of them a sound, a tenth an animator, and every shelf a list of its points.
std::string GeneratedScene(int shelves = 100, int perShelf = 19) {
    const char* pictures[] = {"art/lr_cup_red.svg", "art/lr_cup_blue.svg", "art/lr_apple.svg",
                              "art/lr_ball.svg",    "art/lr_book.svg",     "art/lr_teddy.svg",
                              "art/lr_duck.svg",    "art/lr_car.svg"};
    rt::Json objects = rt::Json::array();
    for (int s = 0; s < shelves; ++s) {
        rt::Json shelf = {{"name", "Shelf" + std::to_string(s)},
                          {"position", {s * 2.0, 0.5 * (s % 7), 0}},
                          {"components",
                           {{{"kind", "SpriteRenderer"},
                             {"fields", {{"picture", "art/lr_shelf.svg"}, {"sortingOrder", 1}}}}}}};
        rt::Json kids = rt::Json::array();
        for (int k = 0; k < perShelf; ++k) {
            const int i = s * perShelf + k;
            rt::Json comps = rt::Json::array();
            comps.push_back({{"kind", "SpriteRenderer"},
                             {"fields",
                              {{"picture", pictures[i % 8]},
                               {"sortingOrder", 10 + k},
                               {"color", "#ffffffff"},
                               {"flipX", i % 2 == 0}}}});
            if (i % 3 == 0)
                comps.push_back(
                    {{"kind", "AudioSource"},
                     {"fields",
                      {{"clip", "sound/place_soft.wav"}, {"volume", 0.5}, {"playOnAwake", false}}}});
            if (i % 10 == 0)
                comps.push_back(
                    {{"kind", "Animator"},
                     {"fields",
                      {{"playOnStart", false},
                       {"clips",
                        {{{"name", "wobble"},
                          {"length", 1},
                          {"loop", true},
                          {"tracks",
                           {{{"property", "LocalEuler"},
                             {"keys", {{0, {0, 0, 0}}, {0.5, {0, 0, 10}}, {1, {0, 0, 0}}}}}}}}}}}}});
            kids.push_back({{"name", "Thing" + std::to_string(k)},
                            {"position", {0.3 * k, 0.2, 0}},
                            {"rotation", {0, 0, (k % 5) * 3.0}},
                            {"scale", {1, 1, 1}},
                            {"components", comps}});
        }
        shelf["children"] = kids;
        objects.push_back(shelf);
    }
    return rt::Json{{"name", "Big"}, {"objects", objects}}.dump();
}

// A loading screen that keeps moving: spinners turned by looping animator clips.
std::string LoadingScene() {
    rt::Json objects = rt::Json::array();
    for (int i = 0; i < 8; ++i)
        objects.push_back(
            {{"name", "Spinner" + std::to_string(i)},
             {"position", {i - 4.0, 0, 0}},
             {"components",
              {{{"kind", "SpriteRenderer"}, {"fields", {{"picture", "art/ui_loading_spinner.svg"}}}},
               {{"kind", "Animator"},
                {"fields",
                 {{"clips",
                   {{{"name", "spin"},
                     {"length", 1},
                     {"loop", true},
                     {"tracks",
                      {{{"property", "LocalEuler"}, {"keys", {{0, {0, 0, 0}}, {1, {0, 0, 359}}}}}}}}}}}}}}}});
    return rt::Json{{"name", "Loading"}, {"objects", objects}}.dump();
}

// A scratch asset folder whose scenes/ holds the two generated scenes; pictures and sounds come from
// the game's assets.
struct Assets {
    std::string root;
    Assets() {
        root = (std::filesystem::temp_directory_path() / "playhouse_data_bench").string();
        std::filesystem::create_directories(root + "/scenes");
        std::ofstream(root + "/scenes/build.json") << R"({"scenes": ["Loading", "Big"]})";
        std::ofstream(root + "/scenes/Big.json") << GeneratedScene();
        std::ofstream(root + "/scenes/Loading.json") << LoadingScene();
        rt::PictureCache::SetRoot(PLAYHOUSE_ASSET_DIR);
        rt::AudioClipCache::SetRoot(PLAYHOUSE_ASSET_DIR);
        rt::RegisterRuntimeComponents();
        rt::Log::SetEcho(false);
    }
};
Assets& Scratch() {
    static Assets a;
    return a;
}

size_t CountTree(const rt::Node& n) {
    size_t c = 1;
    for (size_t i = 0; i < n.ChildCount(); ++i) c += CountTree(*n.Child(i));
    return c;
}
size_t CountNodes(const rt::World& w) {
    size_t c = 0;
    for (const auto& r : w.SceneRoots()) c += CountTree(*r);
    return c;
}

// The whole load of the 2,000-object scene (parse, templates, decode, build, references, switch) and a
// bare parse of the same text, alternating in one loop; counters give both and their ratio.
void BM_LoadSceneVsBareParse(benchmark::State& state) {
    Scratch();
    const std::string text = GeneratedScene();
    rt::World world;
    rt::SceneManager& scenes = world.AddService<rt::SceneManager>(world, Scratch().root);
    scenes.LoadTextNow(text, "Big.json");  // warms the picture and sound caches
    double load = 0, parse = 0;
    size_t objects = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        {
            // Parsed and let go, as the loader lets go of its document once the scene is built.
            rt::Json j = rt::Json::parse(text);
            benchmark::DoNotOptimize(j);
        }
        auto t1 = Clock::now();
        if (!scenes.LoadTextNow(text, "Big.json")) state.SkipWithError("the generated scene did not load");
        auto t2 = Clock::now();
        parse += Ms(t1 - t0);
        load += Ms(t2 - t1);
        state.PauseTiming();
        objects = CountNodes(world);
        world.DestroySceneNow();  // the next load starts from an empty scene, like the first
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["load_ms"] = load / n;
    state.counters["bare_parse_ms"] = parse / n;
    state.counters["ratio"] = load / parse;
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["json_kB"] = static_cast<double>(text.size()) / 1024.0;
}
BENCHMARK(BM_LoadSceneVsBareParse)->Unit(benchmark::kMillisecond)->Iterations(20);

// The loading scene animates while the big scene loads in the background; every frame is timed, the
// switch frame included. Goal: no frame over 50 ms.
void BM_LongestFrameWhileLoadingInTheBackground(benchmark::State& state) {
    Scratch();
    double longest = 0, frames = 0, switchFrame = 0;
    for (auto _ : state) {
        rt::World world;
        rt::SceneManager& scenes = world.AddService<rt::SceneManager>(world, Scratch().root);
        scenes.LoadSceneNow("Loading");
        for (int i = 0; i < 10; ++i) world.Frame(1.0 / 60);
        scenes.LoadSceneAsync("Big");
        double worst = 0;
        int n = 0;
        while (scenes.ActiveSceneName() != "Big" && n < 100000) {
            auto t0 = Clock::now();
            world.Frame(1.0 / 60);
            const double ms = Ms(Clock::now() - t0);
            worst = std::max(worst, ms);
            if (scenes.ActiveSceneName() == "Big") switchFrame = ms;
            ++n;
        }
        longest = std::max(longest, worst);
        frames += n;
    }
    state.counters["longest_frame_ms"] = longest;
    state.counters["switch_frame_ms"] = switchFrame;
    state.counters["frames_to_switch"] = frames / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LongestFrameWhileLoadingInTheBackground)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
