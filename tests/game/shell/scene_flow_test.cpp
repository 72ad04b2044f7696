// The shell's real scene files, loaded through the scene manager and played in-process: the menu
// (with the privacy step on the first run), the loading screen, the level selection and a small play
// scene standing in for the first room, with the back key on each.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>

#include "../../support/asset_mirror.hpp"
#include "game/core/game_manager.hpp"
#include "game/shell/parental_gate.hpp"
#include "game/shell/shell_support.hpp"
#include "runtime/data/scene_manager.hpp"
#include "runtime/ui/ui_button.hpp"
#include "shell_room.hpp"

namespace game::test {
namespace {

namespace fs = std::filesystem;
using rt::KeyValueStore;

/// An asset folder with the game's pictures and sounds, the shell's scenes and templates, and a build
/// list whose play scene is the fixture.
std::string FixtureAssets() {
    static const std::string made = [] {
        fs::path root = fs::temp_directory_path() / ("shell-assets-" + std::to_string(::getpid()));
        // Made afresh once per process: a folder left by an earlier process with the same id may be
        // half made or point at another checkout's assets.
        fs::remove_all(root);
        fs::path assets = PLAYHOUSE_ASSET_DIR;
        fs::create_directories(root / "scenes");
        playhouse_test::MirrorAsset(assets / "art", root / "art");
        playhouse_test::MirrorAsset(assets / "sound", root / "sound");
        playhouse_test::MirrorAsset(assets / "scenes" / "templates", root / "scenes" / "templates");
        for (const char* s : {"MainMenu", "Loading", "LevelSelection"})
            playhouse_test::MirrorAsset(assets / "scenes" / (std::string(s) + ".json"),
                                        root / "scenes" / (std::string(s) + ".json"));
        fs::copy_file(fs::path(PLAYHOUSE_TEST_DIR) / "fixture" / "PlayFixture.json",
                      root / "scenes" / "PlayFixture.json");
        // Two broken rooms after the good one: one whose picture is missing, one with no file at all.
        std::ofstream(root / "scenes" / "NoPicture.json")
            << R"({"objects": [{"name": "Bed", "components": [{"kind": "SpriteRenderer", "fields": {"picture": "art/no_such_bed.svg"}}]}]})";
        std::ofstream(root / "scenes" / "build.json")
            << R"({"scenes": ["MainMenu", "Loading", "LevelSelection", "PlayFixture", "NoPicture", "NoFile"]})";
        return root.string();
    }();
    return made;
}

class SceneFlowTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        Start();
    }
    /// A fresh run of the app on the same preferences.
    void Start() {
        ShellRoom& r = NewRoom(FixtureAssets());
        r.Wake();
        scenes = rt::SceneManager::Find(r.world);
        ASSERT_TRUE(scenes->LoadSceneNow("MainMenu")) << scenes->LastError();
        r.Frame();
    }
    ShellRoom& R() { return *room; }
    rt::Node* Find(const char* path) {
        rt::Node* n = R().world.FindByPath(path);
        EXPECT_NE(n, nullptr) << path;
        return n;
    }
    void TapPath(const char* path) {
        if (rt::Node* n = Find(path)) R().Tap(n);
    }
    std::string Scene() const { return scenes->ActiveSceneName(); }
    /// Allows personalised ads as a grown-up does: the Allow button, then the parental gate's question
    /// answered by tapping the digit buttons it names.
    void AllowPersonalisedAds() {
        TapPath("MenuCanvas/PrivacyStep/Board/Allow");
        R().Frame();  // the gate is laid out in the frame after it opens
        ParentalGate* gate = ParentalGate::instance->Get();
        ASSERT_TRUE(gate && gate->IsOpen());
        EXPECT_EQ(KeyValueStore::Game().Get("PolicyOff"), 0) << "nothing is decided before the gate";
        const std::array<int, 2> asked = gate->Asked();
        for (int digit : asked) {
            const std::vector<int>& shown = gate->Shown();
            const auto slot = std::find(shown.begin(), shown.end(), digit) - shown.begin();
            TapPath(("SettingsCanvas/GatePanel/Board/Digit" + std::to_string(slot)).c_str());
        }
        EXPECT_FALSE(gate->IsOpen());
    }
    /// Runs frames until the active scene is `name` or `seconds` pass, then one more frame so the new
    /// scene has started and been laid out; returns the seconds it took to switch. The room steps at a
    /// fixed time, so background loads too take the same frames on any machine: no waiting on threads.
    double Until(const std::string& name, double seconds) {
        double t = 0;
        while (Scene() != name && t < seconds) {
            R().Frame();
            t += ShellRoom::kDt;
        }
        R().Frame();
        return t;
    }
    rt::SceneManager* scenes = nullptr;
};

TEST_F(SceneFlowTest, FirstRunMenuPrivacyStepThenPlayThroughLoadingToTheRoomAndBack) {
    EXPECT_EQ(Scene(), "MainMenu");
    EXPECT_EQ(scenes->ActiveSceneIndex(), 0);
    rt::Node* privacy = Find("MenuCanvas/PrivacyStep");
    ASSERT_TRUE(privacy && privacy->ActiveInHierarchy());
    EXPECT_TRUE(GameManager::Instance().ForTutorial);
    EXPECT_EQ(R().ads->InitializeCount(), 0);

    R().Seconds(2.5);  // the intro runs behind the privacy step
    R().Back();
    EXPECT_FALSE(Find("MenuCanvas/QuitPanel")->ActiveSelf()) << "the back key waits for the privacy step";

    AllowPersonalisedAds();
    EXPECT_FALSE(privacy->ActiveInHierarchy());
    EXPECT_EQ(KeyValueStore::Game().Get("ConsentSet"), 1);
    EXPECT_EQ(KeyValueStore::Game().Get("PolicyOff"), 100);
    R().Seconds(1.0);
    EXPECT_EQ(R().ads->InitializeCount(), 1);
    EXPECT_TRUE(R().ads->BannerVisible());

    TapPath("MenuCanvas/PlayHolder/Play");
    double toLoading = Until("Loading", 2);
    EXPECT_EQ(Scene(), "Loading");
    EXPECT_NEAR(toLoading, 0.6, 0.1);
    EXPECT_FALSE(Find("SettingsCanvas/SafeFrame/SettingsButton")->ActiveSelf())
        << "no settings on the loading screen";
    double toSelection = Until("LevelSelection", 6);
    EXPECT_EQ(Scene(), "LevelSelection");
    EXPECT_NEAR(toSelection, 4.15, 0.1);
    EXPECT_EQ(GameManager::Instance().ads, 1);
    EXPECT_EQ(KeyValueStore::Game().Get(rt::SimpleRatePopup::kRequestsKey), 1);

    TapPath("SelectionCanvas/Cards/LivingRoom");
    EXPECT_EQ(GameManager::Instance().loading, 3);
    EXPECT_EQ(GameManager::Instance().SelectedLevel, 3);
    Until("Loading", 2);
    Until("PlayFixture", 6);
    ASSERT_EQ(Scene(), "PlayFixture");
    EXPECT_EQ(scenes->ActiveSceneIndex(), 3);
    EXPECT_TRUE(GameManager::Instance().ForUI) << "the entry splash covers the first 1.5 s";
    R().Seconds(1.6);
    EXPECT_FALSE(GameManager::Instance().ForUI);

    // One music object all the way, and one advertising object.
    EXPECT_EQ(R().recording->PlayCount("music_menu_loop.wav"), 1);
    int ads = 0;
    for (auto& root : R().world.PersistentRoots()) ads += root->Name() == "Ads";
    EXPECT_EQ(ads, 1);

    R().Back();
    Until("LevelSelection", 1);
    EXPECT_EQ(Scene(), "LevelSelection");
    R().Back();
    Until("MainMenu", 1);
    EXPECT_EQ(Scene(), "MainMenu");
    EXPECT_FALSE(Find("MenuCanvas/PrivacyStep")->ActiveInHierarchy())
        << "the privacy step shows on the first run only";
}

// A room that cannot load takes the child back to the selection after one error line, whatever is
// wrong with it, instead of leaving the loading screen up for ever.
TEST_F(SceneFlowTest, ABrokenRoomGoesBackToTheSelectionAfterOneErrorLine) {
    struct Case {
        int index;
        std::string error;
    };
    const Case cases[] = {
        {4, FixtureAssets() +
                "/scenes/NoPicture.json: object 'Bed', component SpriteRenderer, field 'picture': no "
                "picture file 'art/no_such_bed.svg'"},
        {5, FixtureAssets() + "/scenes/NoFile.json: no such scene file"},
        {9, "no scene with build index 9 (the build list has 6)"},
    };
    TapPath("MenuCanvas/PrivacyStep/Board/NoThanks");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        ASSERT_TRUE(scenes->LoadScene(std::string_view("LevelSelection")));
        Until("LevelSelection", 1);
        rt::LogCapture log;
        GameManager::Instance().loading = c.index;  // what the selection's card writes
        ASSERT_TRUE(scenes->LoadScene(1));
        Until("Loading", 1);
        Until("LevelSelection", 6);
        EXPECT_EQ(Scene(), "LevelSelection");
        EXPECT_EQ(log.Texts(rt::LogLevel::Error), std::vector<std::string>{c.error});
        EXPECT_TRUE(ShellSupport::IsInteractable(Find("SelectionCanvas/Cards/LivingRoom")))
            << "the child can choose again";
    }
}

TEST_F(SceneFlowTest, BackFromTheLoadingScreenGivesAMenuThatListensAgain) {
    TapPath("MenuCanvas/PrivacyStep/Board/NoThanks");
    R().Seconds(2.5);
    TapPath("MenuCanvas/PlayHolder/Play");  // sets ForEscape, which only the loading screen's end clears
    Until("Loading", 2);
    R().Back();
    Until("MainMenu", 1);
    ASSERT_EQ(Scene(), "MainMenu");
    EXPECT_FALSE(GameManager::Instance().ForEscape) << "a scene starts with no panel's flags";
    R().Seconds(2.5);  // the intro is over
    TapPath("MenuCanvas/SafeFrame/Policy");
    EXPECT_TRUE(Find("MenuCanvas/PolicyPanel")->ActiveSelf());
}

TEST_F(SceneFlowTest, EverySceneStartsUnpausedWhateverTheLastOneLeftSet) {
    TapPath("MenuCanvas/PrivacyStep/Board/NoThanks");
    for (const char* next : {"LevelSelection", "PlayFixture", "Loading", "MainMenu"}) {
        R().world.SetTimeScale(0);
        GameManager& gm = GameManager::Instance();
        gm.ForPause = gm.ForUI = gm.ForEscape = true;
        ASSERT_TRUE(scenes->LoadScene(std::string_view(next)));
        R().Frame();  // the switch, at the end of the frame
        R().Frame();  // every Start of the new scene
        ASSERT_EQ(Scene(), next);
        EXPECT_EQ(R().world.TimeScale(), 1) << next;
        EXPECT_FALSE(gm.ForPause) << next;
        EXPECT_FALSE(gm.ForEscape) << next;
        // A play scene's entry curtain takes the touches again at once; every other scene leaves them free.
        EXPECT_EQ(gm.ForUI, std::string(next) == "PlayFixture") << next;
    }
}

TEST_F(SceneFlowTest, BackOnTheMenuOpensTheQuitPanelWhoseYesQuits) {
    TapPath("MenuCanvas/PrivacyStep/Board/NoThanks");
    EXPECT_EQ(KeyValueStore::Game().Get("ConsentSet"), 0);
    R().Seconds(2.5);
    R().Back();
    ASSERT_TRUE(Find("MenuCanvas/QuitPanel")->ActiveSelf());
    R().Back();
    EXPECT_FALSE(Find("MenuCanvas/QuitPanel")->ActiveSelf());
    R().Back();
    TapPath("MenuCanvas/QuitPanel/Board/Yes");
    EXPECT_TRUE(R().device->QuitRequested());
    R().Seconds(1.0);
    for (auto& q : R().ads->Requests())
        EXPECT_EQ(q.request.Extra("npa"), "1") << "declined: non-personalised";
}

TEST_F(SceneFlowTest, SettingsPanelPausesAndItsHomeButtonGoesBackThroughLoading) {
    TapPath("MenuCanvas/PrivacyStep/Board/NoThanks");
    R().Seconds(2.5);
    TapPath("MenuCanvas/PlayHolder/Play");
    Until("LevelSelection", 8);
    ASSERT_EQ(Scene(), "LevelSelection");
    TapPath("SettingsCanvas/SafeFrame/SettingsButton");
    R().Frame();  // the panel is laid out in the frame after it opens
    EXPECT_EQ(R().world.TimeScale(), 0);
    EXPECT_TRUE(Find("SettingsCanvas/SettingsPanel")->ActiveSelf());
    TapPath("SettingsCanvas/SettingsPanel/Board/Music");
    EXPECT_EQ(KeyValueStore::Game().Get("Music"), 0);
    EXPECT_FLOAT_EQ(R().Volume(R().world.FindByName("BgS")), 0);
    TapPath("SettingsCanvas/SettingsPanel/Board/Home");
    EXPECT_EQ(R().world.TimeScale(), 1);
    Until("Loading", 1);
    EXPECT_EQ(Scene(), "Loading");
    Until("MainMenu", 6);
    EXPECT_EQ(Scene(), "MainMenu");
    EXPECT_FLOAT_EQ(R().Volume(R().world.FindByName("BgS")), 0) << "music stays off in the next scene";
}

TEST_F(SceneFlowTest, TheFourthLoadingScreenShowsALoadedInterstitial) {
    TapPath("MenuCanvas/PrivacyStep/Board/NoThanks");
    R().Seconds(2.5);
    auto pass = [&](const char* from, const char* button, const char* to) {
        TapPath(button);
        Until("Loading", 2);
        EXPECT_EQ(Scene(), "Loading") << "from " << from;
        R().Seconds(2.1);
        bool shown = R().ads->FullScreenShowing();
        Until(to, 3);
        EXPECT_EQ(Scene(), to);
        return shown;
    };
    EXPECT_FALSE(pass("MainMenu", "MenuCanvas/PlayHolder/Play", "LevelSelection"));
    EXPECT_FALSE(pass("LevelSelection", "SelectionCanvas/SafeFrame/Home", "MainMenu"));
    R().Seconds(2.5);
    EXPECT_FALSE(pass("MainMenu", "MenuCanvas/PlayHolder/Play", "LevelSelection"));
    ASSERT_TRUE((*MobAdsNetwork::interstitial)->IsLoaded());
    EXPECT_TRUE(pass("LevelSelection", "SelectionCanvas/Cards/LivingRoom", "PlayFixture")) << "pass 4";
    // The ad runs on over the next scene until it is closed; then the next unit loads.
    EXPECT_TRUE(R().ads->FullScreenShowing());
    R().ads->CloseFullScreenAd();
    R().Seconds(1.0);
    EXPECT_TRUE((*MobAdsNetwork::interstitial)->IsLoaded());
    EXPECT_EQ((*MobAdsNetwork::interstitial)->UnitId(), "sim-interstitial-2");
}

TEST_F(SceneFlowTest, AnOfflineFirstStartRetriesTheNetworkAndStartsItOnceOnline) {
    R().device->SetReachability(rt::Reachability::NotReachable);
    TapPath("MenuCanvas/PrivacyStep/Board/NoThanks");
    R().Seconds(6);
    EXPECT_EQ(R().ads->InitializeCount(), 0);
    R().device->SetReachability(rt::Reachability::ViaLocalNetwork);
    R().Seconds(5.5);
    EXPECT_EQ(R().ads->InitializeCount(), 1);
}

}  // namespace
}  // namespace game::test
