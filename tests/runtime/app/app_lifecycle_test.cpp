#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "runtime/app/app.hpp"
#include "runtime/core/log.hpp"
#include "runtime/core/statics.hpp"
#include "runtime/device/device.hpp"
#include "runtime/input/input_service.hpp"
#include "runtime/render/camera.hpp"
#include "runtime/render/picture.hpp"
#include "runtime/render/platform_events.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/store/key_value_store.hpp"
#include "../input/touch_listener.hpp"

namespace rt {
namespace {

class AppLifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        StaticsRegistry::ResetAll();
        AppOptions o;
        o.headless = true;
        o.width = 64;
        o.height = 48;
        o.fixedDt = 1.0 / 60.0;
        app = std::make_unique<App>(o);
        // A fatal failure here skips the test body, which would otherwise work on an App that
        // never started.
        ASSERT_EQ(app->Start(), 0);
        // Listeners can only be added once Start has succeeded; the counters then see just what
        // the test itself causes.
        auto& events = PlatformEvents::Of(app->GetWorld());
        events.paused.Add([this] { ++pauses; });
        events.resumed.Add([this] { ++resumes; });
    }
    void TearDown() override {
        // The store outlives the App because it is reached through a static call, so the path a
        // test gave it is cleared here to keep it out of the next test.
        app.reset();
        KeyValueStore::Game().SetPath("");
    }
    static SDL_Event Event(Uint32 type) {
        // Zeroed first, so fields a test does not set hold no leftover memory.
        SDL_Event e{};
        e.type = type;
        return e;
    }
    // SDL reports all window changes under one event type; the kind of change sits in
    // window.event.
    static SDL_Event Window(Uint8 what) {
        SDL_Event e = Event(SDL_WINDOWEVENT);
        e.window.event = what;
        return e;
    }
    std::unique_ptr<App> app;
    int pauses = 0, resumes = 0;
};

TEST_F(AppLifecycle, BackgroundPausesAndSavesTheStoreForegroundResumes) {
    const std::string prefs = ::testing::TempDir() + "app_lifecycle_prefs.txt";
    // A file left by an earlier run could already hold level=3 and let the test pass without any
    // saving.
    std::remove(prefs.c_str());
    KeyValueStore::Game().SetPath(prefs);
    KeyValueStore::Game().Set("level", 3);
    app->HandleEvent(Event(SDL_APP_WILLENTERBACKGROUND));
    // Leaving the foreground sends both events in turn, so the second must find the App already
    // paused and not signal again.
    app->HandleEvent(Event(SDL_APP_DIDENTERBACKGROUND));
    EXPECT_TRUE(app->Paused());
    EXPECT_EQ(pauses, 1) << "going away twice pauses once";
    // Read while the App is still paused, which shows that the save happens on going away and not
    // on resume or exit.
    std::ifstream saved(prefs);
    std::stringstream text;
    text << saved.rdbuf();
    EXPECT_NE(text.str().find("level=3"), std::string::npos) << text.str();
    app->HandleEvent(Event(SDL_APP_DIDENTERFOREGROUND));
    EXPECT_FALSE(app->Paused());
    EXPECT_EQ(resumes, 1);
    std::remove(prefs.c_str());
}

TEST_F(AppLifecycle, MinimisedWindowPausesLikeAPhoneInTheBackground) {
    app->HandleEvent(Window(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(app->Paused());
    app->HandleEvent(Window(SDL_WINDOWEVENT_RESTORED));
    EXPECT_FALSE(app->Paused());
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(resumes, 1);
}

TEST_F(AppLifecycle, PausedAppStepsNoFrames) {
    SDL_Event away = Event(SDL_APP_WILLENTERBACKGROUND), quit = Event(SDL_QUIT);
    SDL_PushEvent(&away);
    // Queued behind the background event, so the App is paused by the time it reads the quit that
    // lets Run return.
    SDL_PushEvent(&quit);
    app->Run(nullptr);
    EXPECT_EQ(app->GetWorld().GetTime().frameCount, 0u);
}

// A replay's background line reaches the app as the phone's events do, through SDL's queue: the app
// pauses and steps no frame until its foreground line; the script's lines after it come as much later
// as it was away. With no foreground line it stays away until it is ended.
TEST_F(AppLifecycle, AReplaySendsTheAppAwayThroughSdlAndBringsItBack) {
    struct Case {
        const char* script;
        uint64_t frames;  // stepped by the end of the run
        int resumes;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        // Away from frame 3 (0.05 s) for half a second: the press at 0.60 s is the game's 0.10 s.
        {"0.05 background\n0.55 foreground\n0.60 down 0.5 0.5\n0.65 up 0.5 0.5\n", 12, 1,
         {"6 press 32,24", "9 release"}},
        {"0.05 background\n", 3, 0, {}},
    };
    const std::string script = ::testing::TempDir() + "app_lifecycle_replay.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::ofstream(script) << c.script;
        AppOptions o;
        o.headless = true;
        o.width = 64;
        o.height = 48;
        o.fixedDt = 1.0 / 60.0;
        o.frames = 12;
        o.inputFile = script;
        app.reset();
        StaticsRegistry::ResetAll();
        app = std::make_unique<App>(o);
        ASSERT_EQ(app->Start(), 0);
        int away = 0, back = 0;
        auto& events = PlatformEvents::Of(app->GetWorld());
        events.paused.Add([&away, &c] {
            ++away;
            if (c.resumes > 0) return;
            // Never brought back: the phone ends it while it is away.
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        });
        events.resumed.Add([&back] { ++back; });
        auto* listener = app->GetWorld().CreateNode("Listener")->AddComponent<TouchListener>();
        app->Run(nullptr);
        EXPECT_EQ(away, 1);
        EXPECT_EQ(back, c.resumes);
        EXPECT_EQ(app->GetWorld().GetTime().frameCount, c.frames);
        EXPECT_EQ(listener->heard, c.heard);
    }
    std::remove(script.c_str());
}

TEST_F(AppLifecycle, LostRendererReloadsTexturesBeforeTheNextFrame) {
    World& world = app->GetWorld();
    Node* cam = world.CreateNode("cam");
    cam->AddComponent<Camera>()->orthographicSize = 1;
    auto* s = world.CreateNode("s")->AddComponent<SpriteRenderer>();
    s->picture = Picture::FromMemory("flat", "<svg width=\"100\" height=\"100\"><rect width=\"100\" height=\"100\" fill=\"#fff\"/></svg>");
    // Drawing the sprite creates its texture, giving the count of 1 that the reset then has to
    // bring to 0.
    world.Frame(1.0 / 60);
    Renderer& r = world.GetService<Renderer>();
    EXPECT_EQ(r.TextureCount(), 1u);
    int resets = 0;
    r.textureReset.Add([&] { ++resets; });
    app->HandleEvent(Event(SDL_RENDER_DEVICE_RESET));
    EXPECT_EQ(r.TextureCount(), 0u);
    // The second reset arrives with no textures left and must still tell its listeners, hence two
    // signals in all.
    app->HandleEvent(Event(SDL_RENDER_TARGETS_RESET));
    EXPECT_EQ(resets, 2);
    world.Frame(1.0 / 60);
    // The sprite was not touched, so the texture came back from its picture through drawing alone.
    EXPECT_EQ(r.TextureCount(), 1u);
}

TEST_F(AppLifecycle, EscapeIsTheBackKeyAndADeviceQuitRequestEndsTheRunAfterTheFrame) {
    int seen = 0;
    // Counts key presses only, so other events SDL may send do not disturb the expected 1.
    PlatformEvents::Of(app->GetWorld()).sdlEvent.Add([&](const SDL_Event& e) { seen += e.type == SDL_KEYDOWN ? 1 : 0; });
    SDL_Event esc = Event(SDL_KEYDOWN);
    esc.key.keysym.sym = SDLK_ESCAPE;
    esc.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    SDL_PushEvent(&esc);
    // What a menu does: the back key asks the device to quit.
    EXPECT_EQ(app->Run([](World& w) {
        // The hook runs inside the frame's input stage, so the quit request is made while frame 1
        // is under way.
        w.AddHook(Stage::Input, [&w] {
            if (InputService::Of(w).BackKeyDown()) Device::Of(w).RequestQuit();
        });
    }),
              0);
    EXPECT_EQ(seen, 1);
    // The frame that asked for the quit is finished and counted, and no second one starts.
    EXPECT_EQ(app->GetWorld().GetTime().frameCount, 1u);
}

TEST(AppRun, RunsTheFramesAskedAndWritesTheScreenshot) {
    StaticsRegistry::ResetAll();
    const std::string shot = ::testing::TempDir() + "app_run_shot.png";
    std::remove(shot.c_str());
    AppOptions o;
    o.headless = true;
    o.width = 40;
    o.height = 30;
    o.frames = 3;
    o.fixedDt = 0.05;
    o.screenshotFile = shot;
    App app(o);
    ASSERT_EQ(app.Start(), 0);
    // The camera draws nothing but its background, so every pixel of the shot should be pure
    // green.
    EXPECT_EQ(app.Run([](World& w) { w.CreateNode("cam")->AddComponent<Camera>()->backgroundColor = Color{0, 1, 0, 1}; }), 0);
    EXPECT_EQ(app.GetWorld().GetTime().frameCount, 3u);
    // Three frames of 0.05 s each, whatever the real time taken.
    EXPECT_NEAR(app.GetWorld().GetTime().time, 0.15, 1e-6);
    SDL_Surface* s = IMG_Load(shot.c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_EQ(s->w, 40);
    EXPECT_EQ(s->h, 30);
    Uint8 r = 0, g = 0, b = 0;
    // Converted to four bytes a pixel first: the file may load in another layout, and the read
    // below takes the first pixel as one Uint32.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_GetRGB(static_cast<Uint32*>(rgba->pixels)[0], rgba->format, &r, &g, &b);
    EXPECT_EQ(g, 255);
    EXPECT_EQ(r, 0);
    // Both surfaces belong to the test: the conversion makes a new one and leaves the loaded one
    // alive.
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);
    std::remove(shot.c_str());
}

TEST(AppRun, UnwritableScreenshotIsABadFile) {
    StaticsRegistry::ResetAll();
    AppOptions o;
    o.headless = true;
    o.width = 20;
    o.height = 20;
    o.frames = 1;
    o.fixedDt = 0.05;
    o.screenshotFile = "/no/such/folder/shot.png";
    App app(o);
    ASSERT_EQ(app.Start(), 0);
    // Capturing begins after Start, so the single line expected is the one from Run.
    LogCapture log;
    EXPECT_EQ(app.Run(nullptr), 2);
    ASSERT_EQ(log.Lines().size(), 1u);
    // rfind with position 0 matches only at the start of the text; whatever follows the fixed part
    // is left open.
    EXPECT_EQ(log.Lines()[0].text.rfind("screenshot '/no/such/folder/shot.png': could not write it", 0), 0u) << log.Lines()[0].text;
}

}  // namespace
}  // namespace rt
