// Scene changes: by index and name at the end of the frame, in the background with progress, what
// survives a change and what goes with the old scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "runtime/audio/audio_source.hpp"
#include "runtime/core/log.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/render/software_canvas.hpp"
#include "runtime/time/scheduler.hpp"
#include "test_kinds.hpp"

namespace rt::test {
namespace {

// Each test starts in "Menu", asks the scene manager for a change and then steps the world,
// because LoadScene and LoadSceneAsync take effect only as frames run, while LoadSceneNow switches
// inside the call. Results are read from the active scene name, the progress and loading state,
// and handles that turn false once their object is gone. Loops that wait for background work yield
// after each frame and stop at a fixed limit, so a load that never finishes fails the test instead
// of hanging it.
class SceneManagerTest : public ::testing::Test, public SceneWorld {
  protected:
    void SetUp() override { ASSERT_TRUE(scenes->LoadSceneNow("Menu")); }
    // Runs frames until the active scene is `name` (or gives up); returns the frames it took.
    int FramesUntil(const std::string& name, int limit = 200000) {
        for (int i = 0; i < limit; ++i) {
            if (scenes->ActiveSceneName() == name) return i;
            world.Frame(1.0 / 60);
            std::this_thread::yield();
        }
        return -1;
    }
};

TEST_F(SceneManagerTest, LoadByIndexOrNameSwitchesAtTheEndOfTheFrame) {
    struct Case {
        const char* what;
        std::function<bool()> load;
        const char* name;
        int index;
    };
    // The cases share one world and run in order, Menu to Room to Loading to Menu, so each one
    // starts in the scene the case before it left.
    const Case cases[] = {
        {"by index", [&] { return scenes->LoadScene(2); }, "Room", 2},
        {"by name", [&] { return scenes->LoadScene("Loading"); }, "Loading", 1},
        {"index 0", [&] { return scenes->LoadScene(0); }, "Menu", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = scenes->ActiveSceneName();
        Node* oldRoot = world.SceneRoots().back().get();
        // The handle can still be asked about the node after the change, when the raw pointer
        // would dangle.
        Handle<Node> old(oldRoot);
        ASSERT_TRUE(c.load());
        EXPECT_EQ(scenes->ActiveSceneName(), before) << "nothing changes before the frame ends";
        EXPECT_TRUE(old);
        world.Frame(1.0 / 60);
        EXPECT_EQ(scenes->ActiveSceneName(), c.name);
        EXPECT_EQ(scenes->ActiveSceneIndex(), c.index);
        EXPECT_FALSE(old) << "the old scene is gone";
    }
}

TEST_F(SceneManagerTest, BackgroundLoadReachesOneBeforeTheSwitch) {
    scenes->SetBuildBudget(3);  // a few components a frame, so the build spans frames
    std::vector<std::string> loaded;
    scenes->onSceneLoaded.Add([&](const std::string& n) { loaded.push_back(n); });
    ASSERT_TRUE(scenes->LoadSceneAsync("Room"));
    EXPECT_TRUE(scenes->IsLoading());
    std::vector<float> seen;
    // Starts at a value that progress can't have, so the check after the loop fails if no sample
    // was taken.
    float lastBeforeSwitch = -1;
    for (int i = 0; i < 200000 && scenes->ActiveSceneName() == "Menu"; ++i) {
        // Progress is sampled before the frame, so the last sample shows what a loading screen
        // could draw just before the frame that switches.
        const float p = scenes->Progress();
        seen.push_back(p);
        lastBeforeSwitch = p;
        ASSERT_NE(At("Title"), nullptr) << "the menu runs on while the room loads";
        world.Frame(1.0 / 60);
        std::this_thread::yield();
    }
    ASSERT_EQ(scenes->ActiveSceneName(), "Room");
    EXPECT_EQ(lastBeforeSwitch, 1.0f) << "a loading screen sees a full bar before the switch";
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]) << "progress never goes back";
    // Samples from 0.5 up to, but not including, 1 are counted as the build phase. Three or more
    // of them mean that the small budget really split the work.
    std::vector<float> building;
    for (float p : seen)
        if (p >= 0.5f && p < 1) building.push_back(p);
    EXPECT_GE(building.size(), 3u) << "the main-thread build was spread over frames";
    EXPECT_FALSE(scenes->IsLoading());
    EXPECT_EQ(loaded, std::vector<std::string>{"Room"});
    EXPECT_NE(Get<Holder>("Room/Table"), nullptr);
}

TEST_F(SceneManagerTest, ABackgroundLoadWaitsWhileActivationIsHeld) {
    // The hold is set before the request, so the load has no chance to switch first.
    scenes->SetAllowSceneActivation(false);
    ASSERT_TRUE(scenes->LoadSceneAsync(2));
    for (int i = 0; i < 200000 && scenes->Progress() < 1; ++i) {
        world.Frame(1.0 / 60);
        std::this_thread::yield();
    }
    // Tells a finished load apart from a loop that ran into its limit.
    ASSERT_EQ(scenes->Progress(), 1.0f);
    // Ten more frames at full progress show that the hold, and not unfinished work, keeps the menu
    // active.
    for (int i = 0; i < 10; ++i) world.Frame(1.0 / 60);
    EXPECT_EQ(scenes->ActiveSceneName(), "Menu");
    EXPECT_TRUE(scenes->IsLoading());
    scenes->SetAllowSceneActivation(true);
    world.Frame(1.0 / 60);
    EXPECT_EQ(scenes->ActiveSceneName(), "Room");
}

TEST_F(SceneManagerTest, ABadBackgroundLoadKeepsTheRunningScene) {
    LogCapture log;
    // The request itself succeeds; the broken scene shows up only while frames run, as a single
    // logged error.
    ASSERT_TRUE(scenes->LoadSceneAsync("Broken"));
    // Waits on IsLoading because the active scene's name isn't expected to change here.
    for (int i = 0; i < 200000 && scenes->IsLoading(); ++i) {
        world.Frame(1.0 / 60);
        std::this_thread::yield();
    }
    EXPECT_FALSE(scenes->IsLoading());
    EXPECT_EQ(scenes->ActiveSceneName(), "Menu");
    EXPECT_NE(At("Title"), nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
}

TEST_F(SceneManagerTest, ANewRequestReplacesOneInFlight) {
    ASSERT_TRUE(scenes->LoadSceneAsync("Room"));
    // One frame lets the room's load get under way before the next request replaces it.
    world.Frame(1.0 / 60);
    ASSERT_TRUE(scenes->LoadScene("Loading"));
    world.Frame(1.0 / 60);
    EXPECT_EQ(scenes->ActiveSceneName(), "Loading");
    EXPECT_FALSE(scenes->IsLoading());
    // Half a second of further frames gives a late result of the replaced load the chance to
    // switch wrongly.
    for (int i = 0; i < 30; ++i) world.Frame(1.0 / 60);
    EXPECT_EQ(scenes->ActiveSceneName(), "Loading") << "the replaced load never switches";
    EXPECT_EQ(At("Room"), nullptr);
}

TEST_F(SceneManagerTest, MarkedObjectsSurviveAndTheRestGo) {
    // "Music" in the room is kept by scene data; "BgS" is kept from code, as the music component does.
    ASSERT_TRUE(scenes->LoadSceneNow("Room"));
    Node* bgs = world.CreateNode("BgS");
    world.KeepAcrossLoads(bgs);
    // The handles are taken before the change, because afterwards a path lookup could no longer
    // tell a destroyed object from one that was never there.
    Handle<Node> music(At("Music")), table(At("Room/Table")), keptBgs(bgs);
    Handle<Holder> holder(Get<Holder>("Room/Table"));
    ASSERT_TRUE(music);
    EXPECT_TRUE(world.IsPersistent(music.Get()));
    ASSERT_TRUE(scenes->LoadSceneNow("Menu"));
    EXPECT_TRUE(music);
    EXPECT_TRUE(keptBgs);
    EXPECT_FALSE(table);
    EXPECT_FALSE(holder);
    EXPECT_NE(At("Title"), nullptr);
    // Kept objects are counted apart from scene roots: Music and BgS make up the two persistent
    // roots checked next.
    EXPECT_EQ(world.SceneRoots().size(), 2u) << "the menu's camera and title";
    EXPECT_EQ(world.PersistentRoots().size(), 2u);
    EXPECT_TRUE(music->GetComponent<AudioSource>()->IsPlaying()) << "the music plays on through the change";
}

TEST_F(SceneManagerTest, PendingSequencesAndCallsOfTheOldSceneAreDropped) {
    Holder* title = Get<Holder>("Title");
    ASSERT_NE(title, nullptr);
    world.Frame(1.0 / 60);  // started
    int sequenceSteps = 0;
    title->StartSequence(Sequence().Wait(0.5f).Do([&] { ++sequenceSteps; }));
    // The method is found by the name that Holder::Describe registers.
    title->Invoke("Ping", 0.5f);
    // A kept object's call is not the old scene's: it still runs.
    Node* keeper = world.CreateNode("Keeper");
    world.KeepAcrossLoads(keeper);
    auto* kept = keeper->AddComponent<Holder>();
    kept->Invoke("Ping", 0.5f);
    // The three are the title's sequence, the title's call and the keeper's call.
    EXPECT_EQ(Scheduler::Of(world).PendingCount(), 3u);
    ASSERT_TRUE(scenes->LoadScene("Loading"));
    // The switch comes at the end of the first of these frames, long before the 0.5 s delays run
    // out. Sixty frames make 1 s, so anything not dropped would have fired by the end.
    Frames(60);
    EXPECT_EQ(sequenceSteps, 0);
    EXPECT_EQ(kept->pings, 1);
    EXPECT_EQ(Scheduler::Of(world).PendingCount(), 0u);
}

// The renderer finds a picture unreadable (a PNG whose header is sound and whose pixels are garbage)
// while a scene that uses the same picture loads in the background: the loader reads the cached
// picture on its thread as the main thread draws it. The picture stays as it was loaded (the failure
// is the renderer's to remember), so the two threads never share a value that changes; the
// ThreadSanitizer build runs this too.
TEST(BackgroundLoad, SharesAPictureTheRendererFindsUnreadable) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(::testing::TempDir()) / ("garbled_assets_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "art");
    fs::create_directories(root / "scenes");
    std::ofstream(root / "art" / "garbled.png", std::ios::binary)
        << std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0garbage-garbage", 41);
    const char* scene = R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"kind": "Camera", "fields": {"orthographicSize": 1}}]},
        {"name": "Sign", "components": [{"kind": "SpriteRenderer", "fields": {"picture": "art/garbled.png"}}]}]})";
    std::ofstream(root / "scenes" / "Shown.json") << scene;
    std::ofstream(root / "scenes" / "Next.json") << scene;
    std::ofstream(root / "scenes" / "build.json") << R"({"scenes": ["Shown", "Next"]})";

    StaticsRegistry::ResetAll();
    RegisterRuntimeComponents();
    PictureCache::SetRoot(root.string());
    {
        World world;
        SoftwareCanvas canvas(64, 64);
        ASSERT_TRUE(canvas.IsValid());
        world.AddService<Renderer>(world, canvas.Sdl());
        SceneManager& scenes = world.AddService<SceneManager>(world, root.string());
        LogCapture log;
        ASSERT_TRUE(scenes.LoadSceneNow("Shown")) << scenes.LastError();
        const std::shared_ptr<Picture> picture = PictureCache::Load("art/garbled.png");
        ASSERT_FALSE(picture->IsBroken()) << picture->Problem();
        for (int round = 0; round < 3; ++round) {
            ASSERT_TRUE(scenes.LoadSceneAsync(round % 2 == 0 ? "Next" : "Shown"));
            for (int i = 0; i < 100000 && scenes.IsLoading(); ++i) {
                world.Frame(1.0 / 60);  // draws the picture (and fails to) while the loader reads it
                std::this_thread::yield();
            }
            EXPECT_FALSE(scenes.IsLoading());
        }
        world.Frame(1.0 / 60);
        EXPECT_EQ(scenes.ActiveSceneName(), "Next");
        EXPECT_FALSE(picture->IsBroken()) << "the picture is as it was loaded: " << picture->Problem();
        EXPECT_EQ(PictureCache::Load("art/garbled.png"), picture);
        ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u) << "the renderer says it once";
        EXPECT_NE(log.Texts(LogLevel::Error)[0].find("art/garbled.png': SDL_image could not read it"),
                  std::string::npos)
            << log.Texts(LogLevel::Error)[0];
    }
    PictureCache::Clear();
    PictureCache::SetRoot(PLAYHOUSE_ASSET_DIR);
    fs::remove_all(root);
}

// Repeatable loads (the app turns them on for fixed-dt runs): the scene-change stage of the frame a
// background load is asked in waits for the loader thread's file work, however long it takes (a big
// scene here, whose parse outlasts many frames), and the switch comes after the same number of frames
// every time. Without them the frame count follows the loader thread.
TEST(RepeatableLoads, TheFileWorkIsDoneByTheFramesEndAndTheSwitchFrameNeverVaries) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(::testing::TempDir()) / ("repeatable_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "scenes");
    std::string big = R"({"objects": [)";
    for (int i = 0; i < 1500; ++i)
        big += std::string(i ? "," : "") + R"({"name": "Box)" + std::to_string(i) + R"(", "position": [1, 2, 0],
            "components": [{"kind": "Holder", "fields": {"count": 3, "label": "box", "numbers": [1, 2, 3]}}]})";
    std::ofstream(root / "scenes" / "Big.json") << big << "]}";
    std::ofstream(root / "scenes" / "Small.json") << R"({"objects": [{"name": "Start"}]})";
    std::ofstream(root / "scenes" / "build.json") << R"({"scenes": ["Small", "Big"]})";

    std::vector<int> switchFrames;
    for (int run = 0; run < 2; ++run) {
        SceneWorld w;
        SceneManager scenes(w.world, root.string());
        scenes.SetRepeatableLoads(true);
        scenes.SetBuildBudget(500);
        ASSERT_TRUE(scenes.LoadSceneNow("Small"));
        ASSERT_TRUE(scenes.LoadSceneAsync("Big"));
        EXPECT_EQ(scenes.Progress(), 0.0f) << "nothing of the loader thread shows before the stage";
        w.world.Frame(1.0 / 60);
        EXPECT_GE(scenes.Progress(), 0.5f) << "the file work is done by the end of the frame it was asked in";
        int frames = 1;
        while (scenes.ActiveSceneName() != "Big" && frames < 100) {
            w.world.Frame(1.0 / 60);
            ++frames;
        }
        switchFrames.push_back(frames);
    }
    EXPECT_EQ(switchFrames, (std::vector<int>{4, 4})) << "3 frames of building at 500 a frame, then the switch";
    fs::remove_all(root);
}

}  // namespace
}  // namespace rt::test
