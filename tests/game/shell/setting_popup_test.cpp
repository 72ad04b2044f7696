#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "game/core/game_manager.hpp"
#include "runtime/scene/registry.hpp"
#include "shell_room.hpp"

namespace game::test {
namespace {

using rt::KeyValueStore;

class SettingPopupTest : public ShellTest {
  protected:
    /// A room with the settings popup, the sound manager, the music and the toggles bound by name.
    ShellRoom& Room() {
        // NewRoom() hands over a room whose waking is held. Nothing starts until Wake(), when the
        // sounds, the music and the popup's fields are all in place.
        ShellRoom& r = NewRoom();
        r.MakeSounds();
        r.MakeMusic();
        r.MakeSettings();
        Bind(r.settingsButton, "settingPanelOpen");
        Bind(r.musicButton, "MusicBtn");
        Bind(r.volumeButton, "VolumeBtn");
        Bind(r.vibrationButton, "Vibration_On");
        r.Wake();
        r.Frame();
        return r;
    }
    // The click goes through the names of the component and the method, as a scene's stored
    // binding would, and not through a direct call. It aims at the camera node, so MakeSettings()
    // has to run first: that sets both the camera and the buttons.
    void Bind(rt::UiButton* b, const char* method) {
        b->onClickCalls.push_back({rt::Handle<rt::Node>(room->camera), "SettingPopup", method, {}});
    }
    // MakeButton() names a picture after its button, while the popup's own pictures have names
    // such as "music_on.svg". The path therefore tells whether the popup has swapped the picture.
    static std::string PictureOf(rt::UiButton* b) { return b->Image()->picture->Path(); }
    std::string TempPrefs() {
        // The process id and the test's name keep test runs side by side from sharing a file.
        auto dir = std::filesystem::temp_directory_path() / ("shell-prefs-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        auto path =
            dir / (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".txt");
        // A file left by an earlier run with the same id would otherwise be loaded as stored
        // settings.
        std::filesystem::remove(path);
        return path.string();
    }
    /// What a fresh start of the app does with the preferences file.
    static void Restart(const std::string& prefs) {
        // The reset comes first because it clears the store too; the path must then be set before
        // Load() can read from it. Callers drop their room beforehand, so no live component sits
        // on cleared statics.
        rt::StaticsRegistry::ResetAll();
        KeyValueStore::Game().SetPath(prefs);
        KeyValueStore::Game().Load();
    }
};

TEST_F(SettingPopupTest, FirstRunTurnsEverythingOnAndKeepsTheScenesPictures) {
    ShellRoom& r = Room();
    KeyValueStore& prefs = KeyValueStore::Game();
    // The store is empty here, so these values can only come from the popup's first start.
    for (const char* key : {"IsFirstTime", "Music", "Volume", "vibration"})
        EXPECT_EQ(prefs.Get(key), 1) << key;
    EXPECT_FLOAT_EQ(r.Volume(r.effectSource), 0.5f);
    EXPECT_FLOAT_EQ(r.Volume(r.loopSource), 0.5f);
    EXPECT_FLOAT_EQ(r.Volume(r.music), 0.3f);
    // The first run leaves the pictures made with the buttons; a later run with the same settings
    // shows "music_on.svg" instead.
    EXPECT_EQ(PictureOf(r.musicButton), "MusicButton.svg");
    EXPECT_EQ(PictureOf(r.volumeButton), "VolumeButton.svg");
    EXPECT_FALSE(r.panel->ActiveSelf()) << "the panel starts hidden";
}

// One row holds the three stored switches (0 or 1) and what a start should make of them. The
// effects volume is expected on both the effect source and the loop source.
struct StoredCase {
    int music, volume, vibration;
    float effects, musicVolume;
    const char *musicPicture, *volumePicture, *vibrationPicture;
};

class SettingPopupStored : public SettingPopupTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(SettingPopupStored, ALaterRunAppliesTheStoredSettings) {
    const StoredCase& c = GetParam();
    KeyValueStore& prefs = KeyValueStore::Game();
    // This marks the first run as done. Without it the start would switch everything on and the
    // rows with a 0 would fail.
    prefs.Set("IsFirstTime", 1);
    prefs.Set("Music", c.music);
    prefs.Set("Volume", c.volume);
    prefs.Set("vibration", c.vibration);
    ShellRoom& r = Room();
    EXPECT_FLOAT_EQ(r.Volume(r.effectSource), c.effects);
    EXPECT_FLOAT_EQ(r.Volume(r.loopSource), c.effects);
    EXPECT_FLOAT_EQ(r.Volume(r.music), c.musicVolume);
    EXPECT_EQ(PictureOf(r.musicButton), c.musicPicture);
    EXPECT_EQ(PictureOf(r.volumeButton), c.volumePicture);
    EXPECT_EQ(PictureOf(r.vibrationButton), c.vibrationPicture);
    EXPECT_EQ(prefs.Get("Music"), c.music) << "a later start never rewrites the settings";
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SettingPopupStored,
    ::testing::Values(StoredCase{1, 1, 1, 0.5f, 0.3f, "music_on.svg", "sound_on.svg", "vibration_on.svg"},
                      StoredCase{0, 0, 0, 0, 0, "music_off.svg", "sound_off.svg", "vibration_off.svg"},
                      StoredCase{0, 1, 0, 0.5f, 0, "music_off.svg", "sound_on.svg", "vibration_off.svg"},
                      StoredCase{1, 0, 1, 0, 0.3f, "music_on.svg", "sound_off.svg", "vibration_on.svg"}));

TEST_F(SettingPopupTest, TogglesChangeWhatPlaysAtOnceAndSurviveARestart) {
    std::string file = TempPrefs();
    Restart(file);
    {
        ShellRoom& r = Room();
        // The toggles are children of the panel, which starts hidden, so the panel has to be
        // opened before they can be tapped.
        r.Tap(&r.settingsButton->GetNode());
        // Start-up may record volume lines as well; clearing them means that the line found below
        // comes from the tap.
        r.recording->ClearEvents();
        r.Tap(&r.musicButton->GetNode());
        EXPECT_FLOAT_EQ(r.Volume(r.music), 0);
        // The source's volume field alone would not show that the sound already playing was
        // changed; the recorded line shows that the change reached the backend.
        auto lines = r.recording->Lines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), "volume music_menu_loop.wav 0"), lines.end())
            << "the playing music is turned down at once";
        EXPECT_EQ(PictureOf(r.musicButton), "music_off.svg");
        r.Tap(&r.volumeButton->GetNode());
        EXPECT_FLOAT_EQ(r.Volume(r.effectSource), 0);
        EXPECT_FLOAT_EQ(r.Volume(r.loopSource), 0);
        EXPECT_EQ(PictureOf(r.volumeButton), "sound_off.svg");
        r.Tap(&r.vibrationButton->GetNode());
        EXPECT_EQ(PictureOf(r.vibrationButton), "vibration_off.svg");
        EXPECT_EQ(r.device->VibrateCount(), 0);
    }
    // The old room must be gone before the statics are reset. The inner scope has ended the
    // reference to it.
    room.reset();
    Restart(file);
    {
        ShellRoom& r = Room();
        EXPECT_FLOAT_EQ(r.Volume(r.music), 0);
        EXPECT_FLOAT_EQ(r.Volume(r.effectSource), 0);
        EXPECT_EQ(PictureOf(r.musicButton), "music_off.svg");
        EXPECT_EQ(PictureOf(r.volumeButton), "sound_off.svg");
        EXPECT_EQ(PictureOf(r.vibrationButton), "vibration_off.svg");
        // And back on: vibration on vibrates once.
        r.Tap(&r.settingsButton->GetNode());
        // All three switches were stored as off. Only music and vibration are tapped, so the file
        // should end with 1, 0 and 1, which the last three checks read back.
        r.Tap(&r.musicButton->GetNode());
        r.Tap(&r.vibrationButton->GetNode());
        EXPECT_FLOAT_EQ(r.Volume(r.music), 0.3f);
        // The device belongs to the new room, so its count started again from zero.
        EXPECT_EQ(r.device->VibrateCount(), 1);
    }
    room.reset();
    // No room is built after this load, so no popup can fill in values: what the store holds came
    // from the file.
    Restart(file);
    EXPECT_EQ(KeyValueStore::Game().Get("Music"), 1);
    EXPECT_EQ(KeyValueStore::Game().Get("Volume"), 0);
    EXPECT_EQ(KeyValueStore::Game().Get("vibration"), 1);
}

TEST_F(SettingPopupTest, ADamagedPreferencesFileStartsWithDefaultsAndSaysSoOnce) {
    std::string file = TempPrefs();
    std::ofstream(file) << "this is not a preferences file\n\x01\x02";
    rt::LogCapture capture;
    Restart(file);
    ShellRoom& r = Room();
    r.Frames(10);
    auto problems = capture.Texts(rt::LogLevel::Warning);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(file), std::string::npos) << problems[0];
    EXPECT_TRUE(capture.Texts(rt::LogLevel::Error).empty());
    EXPECT_EQ(KeyValueStore::Game().Get("IsFirstTime"), 1);
    EXPECT_FLOAT_EQ(r.Volume(r.music), 0.3f);
    room.reset();
    Restart(file);
    EXPECT_EQ(KeyValueStore::Game().Get("Music"), 1) << "the defaults were written to a fresh file";
}

// What a run leaves in the file decides the next one's sound: settings that read well are kept even
// beside a damaged line, and settings that are missing read as on, never as off.
TEST_F(SettingPopupTest, TheNextRunHearsWhatTheFileKeeps) {
    struct Case {
        const char* what;
        std::string file;
        float music, effects;
    };
    const Case cases[] = {
        {"music off, with one damaged line",
         "playhouse-prefs 1 keys=4\nIsFirstTime=1\nMusic=0\n#%$\nVolume=1\nvibration=1\n", 0.0f, 0.5f},
        {"sound off, Windows line ends",
         "playhouse-prefs 1 keys=4\r\nIsFirstTime=1\r\nMusic=1\r\nVolume=0\r\nvibration=1\r\n", 0.3f, 0.0f},
        {"a first run killed after its first save", "playhouse-prefs 1 keys=1\nIsFirstTime=1\n", 0.3f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = TempPrefs();
        std::ofstream(file, std::ios::binary) << c.file;
        {
            rt::LogCapture quiet;
            Restart(file);
        }
        ShellRoom& r = Room();
        EXPECT_FLOAT_EQ(r.Volume(r.music), c.music);
        EXPECT_FLOAT_EQ(r.Volume(r.effectSource), c.effects);
        room.reset();
    }
}

// The four first-run settings reach the disk in one rename of the file: a run killed at any moment
// leaves all four or none.
TEST_F(SettingPopupTest, TheFirstRunWritesItsSettingsInOneSave) {
    const std::string file = TempPrefs();
    Restart(file);
    KeyValueStore::Game().SetAutoSave(true);
    const int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, std::filesystem::path(file).parent_path().c_str(), IN_MOVED_TO), 0);
    Room();
    int renames = 0;
    alignas(inotify_event) char buf[4096];
    for (ssize_t n; (n = read(watch, buf, sizeof buf)) > 0;)
        for (char* p = buf; p < buf + n;
             p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len)
            ++renames;
    close(watch);
    EXPECT_EQ(renames, 1);
    room.reset();
    Restart(file);
    for (const char* key : {"IsFirstTime", "Music", "Volume", "vibration"})
        EXPECT_EQ(KeyValueStore::Game().Get(key), 1) << key;
}

TEST_F(SettingPopupTest, OpeningThePanelPausesAndSilencesLoopsButNotTheMusic) {
    ShellRoom& r = Room();
    rt::LogCapture capture;
    // Counting from a baseline keeps clicks played earlier out of the result.
    int clicks = r.recording->PlayCount("button_click.wav");
    r.Tap(&r.settingsButton->GetNode());
    GameManager& gm = GameManager::Instance();
    EXPECT_TRUE(r.panel->ActiveSelf());
    EXPECT_TRUE(gm.ForUI && gm.ForPause && gm.ForEscape);
    EXPECT_EQ(r.world.TimeScale(), 0);
    EXPECT_FLOAT_EQ(r.Volume(r.loopSource), 0);
    EXPECT_FLOAT_EQ(r.Volume(r.extra), 0);
    EXPECT_FLOAT_EQ(r.Volume(r.music), 0.3f);
    EXPECT_EQ(r.recording->PlayCount("button_click.wav"), clicks + 1);
    EXPECT_TRUE(capture.Contains("51"));
}

TEST_F(SettingPopupTest, ClosingBringsExtraSoundsBackAtFullVolumeOnlyWithSoundOn) {
    for (int volume : {1, 0}) {
        // Both passes share one store, so the settings left by the first pass are removed before
        // the next.
        KeyValueStore::Game().DeleteAll();
        KeyValueStore::Game().Set("IsFirstTime", 1);
        KeyValueStore::Game().Set("Music", 1);
        KeyValueStore::Game().Set("Volume", volume);
        ShellRoom& r = Room();
        r.settings->settingPanelOpen();
        r.settings->settingPanelClose();
        // Extra sounds return to 1.0, not to the 0.5 of the loop source, and with Volume 0 both
        // stay silent.
        EXPECT_FLOAT_EQ(r.Volume(r.extra), volume ? 1.0f : 0.0f) << "Volume " << volume;
        EXPECT_FLOAT_EQ(r.Volume(r.loopSource), volume ? 0.5f : 0.0f);
        EXPECT_EQ(r.world.TimeScale(), 1);
        EXPECT_FALSE(r.panel->ActiveSelf());
    }
}

TEST_F(SettingPopupTest, EveryButtonThatLeavesThePanelRestoresTimeAndFlags) {
    struct Case {
        const char* method;
        int loading;  // -1: left as it was
    };
    for (Case c : {Case{"settingPanelClose", -1}, Case{"HomeBtn", 0}, Case{"final_home_btn", 0},
                   Case{"SelectionScene", 2}, Case{"re", -1}, Case{"next", -1}, Case{"nextforload", -1}}) {
        ShellRoom& r = Room();
        GameManager& gm = GameManager::Instance();
        // No row expects 7, so it shows whether a method wrote the field: "HomeBtn" must turn it
        // into 0, while "re" must leave it at 7.
        gm.loading = 7;
        r.settings->settingPanelOpen();
        // If opening had not stopped time, finding a scale of 1 afterwards would prove nothing.
        ASSERT_EQ(r.world.TimeScale(), 0);
        // Calling by name also checks that the method is registered under the name a scene button
        // would use.
        EXPECT_TRUE(rt::ComponentRegistry::Instance().Call(*r.settings, c.method)) << c.method;
        EXPECT_EQ(r.world.TimeScale(), 1) << c.method << " restores the time scale";
        EXPECT_FALSE(gm.ForUI || gm.ForPause || gm.ForEscape) << c.method;
        EXPECT_EQ(gm.loading, c.loading == -1 ? 7 : c.loading) << c.method;
    }
}

TEST_F(SettingPopupTest, PanelStaysShutWhileTheSplashCoversTheScene) {
    ShellRoom& r = Room();
    // The flag is set after Room(), because the popup's start clears it.
    GameManager::Instance().ForUI = true;
    r.settings->settingPanelOpen();
    EXPECT_FALSE(r.panel->ActiveSelf());
    EXPECT_EQ(r.world.TimeScale(), 1);
}

TEST_F(SettingPopupTest, MusicToggleWithoutAMusicObjectStillFlipsAndPersists) {
    // Built by hand instead of with Room(), which would add the music object.
    ShellRoom& r = NewRoom();
    r.MakeSounds();
    r.MakeSettings();
    r.Wake();
    r.Frame();
    EXPECT_FALSE(r.settings->BGSound);
    // The first run stored Music as 1, so two toggles go from 1 to 0 and back to 1.
    r.settings->MusicBtn();
    EXPECT_EQ(KeyValueStore::Game().Get("Music"), 0);
    r.settings->MusicBtn();
    EXPECT_EQ(KeyValueStore::Game().Get("Music"), 1);
}

TEST_F(SettingPopupTest, StartClearsTheFlagsAScenesLeftSet) {
    GameManager::Instance().ForUI = true;
    GameManager::Instance().ForMiniGame = true;
    GameManager::Instance().Forsound = true;  // a tool's contact sound was cut off by the scene change
    Room();
    EXPECT_FALSE(GameManager::Instance().ForUI);
    EXPECT_FALSE(GameManager::Instance().ForMiniGame);
    EXPECT_FALSE(GameManager::Instance().Forsound) << "the new scene's tools must be heard";
}

}  // namespace
}  // namespace game::test
