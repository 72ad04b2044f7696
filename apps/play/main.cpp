// play: the game's executable. Parses the command line, starts the app (window or headless), builds
// the first scene and runs it. Services read their switches from AppOptions in InstallRuntime, so a
// new switch needs no change here.
#include <cstdio>

#include "demo_scene.hpp"
#include "game/game_registration.hpp"
#include "runtime/app/app.hpp"
#include "runtime/app/app_options.hpp"
#include "runtime/core/log.hpp"
#include "runtime/data/scene_dumper.hpp"
#include "runtime/data/scene_manager.hpp"

namespace {

// Builds the --scene scene (a build-list name or index) now. Its one error line, if any, is printed
// as play's own; warnings go to the log as usual.
bool LoadFirstScene(rt::World& world, const std::string& scene) {
    rt::SceneManager* scenes = rt::SceneManager::Find(world);
    std::vector<rt::LogLine> lines;
    bool ok = false;
    {
        rt::LogCapture quiet(/*echo=*/false);
        ok = scenes && scenes->LoadSceneNow(scene);
        lines = quiet.Lines();
    }
    for (const rt::LogLine& l : lines)
        if (l.level != rt::LogLevel::Error) rt::Log::Write(l.level, l.text);
    if (!ok) std::fprintf(stderr, "play: %s\n", scenes ? scenes->LastError().c_str() : "no scene loader");
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    rt::ParsedOptions parsed = rt::ParseOptions(argc, argv);
    if (!parsed.Ok()) {
        std::fprintf(stderr, "play: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(rt::UsageText().c_str(), stdout);
        return 0;
    }
    rt::App app(parsed.options);
    if (int status = app.Start()) return status;
    game::RegisterGameComponents();
    game::InstallGameServices(app.GetWorld(), parsed.options.fresh);
    // --scene NAME|INDEX opens a scene of the build list; without it the game opens on the menu (build
    // index 0). "--scene demo" shows the drawing demo built in code.
    const std::string scene = parsed.options.scene.empty() ? std::string("0") : parsed.options.scene;
    const bool demo = scene == "demo";
    if (!demo && !LoadFirstScene(app.GetWorld(), scene)) return 2;
    int status = app.Run(demo ? std::function<void(rt::World&)>(demo::BuildDemoScene) : nullptr);
    if (!parsed.options.dumpFile.empty() &&
        !rt::SceneDumper::WriteFile(app.GetWorld(), parsed.options.dumpFile))
        status = 2;
    return status;
}
