#include "fuzz_scene.hpp"

#include <cstdlib>
#include <memory>
#include <string_view>

#include "game/game_registration.hpp"
#include "runtime/app/install_runtime.hpp"
#include "runtime/audio/audio_clip.hpp"
#include "runtime/audio/recording_backend.hpp"
#include "runtime/core/log.hpp"
#include "runtime/core/statics.hpp"
#include "runtime/data/data_registration.hpp"
#include "runtime/data/scene_builder.hpp"
#include "runtime/data/scene_manager.hpp"
#include "runtime/data/scene_parser.hpp"
#include "runtime/render/picture.hpp"
#include "runtime/render/software_canvas.hpp"

namespace fuzz {
namespace {

const std::string& Assets() {
    static const std::string assets = rt::AssetDirectory();
    return assets;
}

// Once per process: every kind the game knows, the real assets, and no echo of the thousands of
// error lines the inputs make.
void Setup() {
    static const bool done = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        rt::Log::SetEcho(false);
        rt::RegisterRuntimeComponents();
        game::RegisterGameComponents();
        rt::PictureCache::SetRoot(Assets());
        rt::AudioClipCache::SetRoot(Assets());
        return true;
    }();
    (void)done;
}

std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A refusal is one line: no line break in it, and not empty.
std::string CheckRefusal(const std::string& error) {
    if (error.empty()) return "the load failed without saying why";
    if (error.find('\n') != std::string::npos) return "the error spans lines: " + error.substr(0, 200);
    return {};
}

}  // namespace

std::string FuzzScene::Parse(const uint8_t* data, size_t size) {
    Setup();
    rt::SceneParser parser(Assets());
    if (!parser.ParseText(Text(data, size), "fuzz.json", Assets() + "/scenes"))
        return CheckRefusal(parser.Error());
    rt::SceneBuilder builder(std::move(parser.Result()));
    builder.BuildAll();
    if (builder.Failed() || !builder.Resolve()) return CheckRefusal(builder.Error());
    return {};
}

std::string FuzzScene::LoadAndDraw(const uint8_t* data, size_t size) {
    Setup();
    rt::StaticsRegistry::ResetAll();
    rt::SoftwareCanvas canvas(320, 180);
    std::string problem;
    {
        rt::World world;
        rt::AppOptions options;
        options.headless = true;
        options.width = 320;
        options.height = 180;
        rt::RuntimeContext context(options, canvas.Sdl());
        context.audio = std::make_unique<rt::RecordingBackend>();
        context.prefsInMemory = true;
        context.assets = Assets();
        if (std::string bad = rt::InstallRuntime(world, std::move(context)); !bad.empty())
            return "the runtime did not install: " + bad;
        game::RegisterGameComponents();
        rt::SceneManager* scenes = rt::SceneManager::Find(world);
        rt::LogCapture log;
        const bool loaded = scenes->LoadTextNow(Text(data, size), "fuzz.json", Assets() + "/scenes");
        if (!loaded) {
            problem = CheckRefusal(scenes->LastError());
            if (problem.empty() && log.Texts(rt::LogLevel::Error).size() != 1)
                problem = "a refused scene logged " + std::to_string(log.Texts(rt::LogLevel::Error).size()) +
                          " error lines";
        } else {
            for (int i = 0; i < 3; ++i) world.Frame(1.0 / 60.0);
        }
    }
    rt::StaticsRegistry::ResetAll();
    return problem;
}

}  // namespace fuzz
