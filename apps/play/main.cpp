// play: the game's executable. Parses the command line, starts the app (window or headless), builds
// the first scene and runs it. Services read their switches from AppOptions in InstallRuntime, so a
// new switch needs no change here.
#include <cstdio>

#include "demo_scene.hpp"
#include "runtime/app/app.hpp"
#include "runtime/app/app_options.hpp"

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
    if (!parsed.options.scene.empty() && parsed.options.scene != "demo") {
        std::fprintf(stderr, "play: no scene '%s' (only the built-in 'demo' exists so far)\n", parsed.options.scene.c_str());
        return 2;
    }
    rt::App app(parsed.options);
    if (int status = app.Start()) return status;
    // Until scenes load from files, every run opens the render demo.
    return app.Run(demo::BuildDemoScene);
}
