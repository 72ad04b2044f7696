#pragma once
// ShellRoom: a world with every service of the game, installed as play installs them (audio on the
// recording backend, preferences in memory, the simulated ads and the rate popup on the test's
// calendar), stepped at a fixed 1/60 s, and builders for the objects the shell's scenes hold:
//
//   Main Camera (tag MainCamera): Camera, SettingPopup
//   Canvas: SettingsButton, SettingsPanel { MusicButton, VolumeButton, VibrationButton }, NextButton,
//           Filler (full-screen cover with an Animator), GatePanel { Question, Digit0..Digit3 }
//   Sounds: SoundManager with EffectSource and LoopSource children (click: button_click.wav)
//   BgS: the music's AudioSource (music_menu_loop.wav, loop) and BgSoundController
//   Ads: MobAdsNetwork (package "com.example.playhouse", interstitial units "inter-a", "inter-b")
//   Extra: one extra scene sound (extra_loop.wav) listed in SettingPopup.extraAudio
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "game/shell/mob_ads_network.hpp"
#include "game/shell/parental_gate.hpp"
#include "game/shell/setting_popup.hpp"
#include "runtime/ads/simple_rate_popup.hpp"
#include "runtime/ads/simulated_ads_provider.hpp"
#include "runtime/audio/audio_source.hpp"
#include "runtime/audio/recording_backend.hpp"
#include "runtime/core/log.hpp"
#include "runtime/device/device.hpp"
#include "runtime/input/input_service.hpp"
#include "runtime/render/picture.hpp"
#include "runtime/scene/world.hpp"
#include "runtime/store/key_value_store.hpp"
#include "runtime/ui/ui_button.hpp"
#include "runtime/ui/ui_image.hpp"

namespace game::test {

class ShellRoom {
  public:
    static constexpr double kDt = 1.0 / 60;

    /// `assets`: the folder the scene loader, pictures and sounds read from (empty: the game's own).
    explicit ShellRoom(const std::string& assets = {});
    ~ShellRoom();

    // ---- Building (waking is held until Wake()).
    void Hold() { world.SuspendWaking(); }
    void Wake() { world.ResumeWaking(); }
    /// The camera with its SettingPopup and the settings UI; returns the SettingPopup.
    SettingPopup* MakeSettings();
    /// The sound manager with its two sources.
    void MakeSounds();
    /// The music object "BgS".
    rt::Node* MakeMusic(const std::string& name = "BgS");
    /// The advertising object.
    MobAdsNetwork* MakeAds();
    /// A UI button under the canvas (made on first use), 160 x 160 canvas units at `pos` from the centre.
    rt::UiButton* MakeButton(const std::string& name, rt::Vec2 pos, rt::Node* parent = nullptr);
    rt::Node* Canvas();

    // ---- Playing.
    void Frame() { world.Frame(kDt); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    /// Runs whole frames covering `seconds` of real time.
    void Seconds(double seconds);
    /// A pointer press and release on a UI element's rectangle centre, a frame apart.
    void Tap(rt::Node* node);
    /// Holds a pointer on a UI element's centre for `seconds`, then lifts it (unless keepDown).
    void Hold(rt::Node* node, double seconds, bool keepDown = false);
    void Back();

    // ---- Reading.
    float Volume(rt::Node* n) const;
    static std::shared_ptr<rt::Picture> Pic(const std::string& name);
    static std::shared_ptr<rt::AudioClip> Clip(const std::string& name, float seconds = 0.2f);

    rt::World world;
    rt::InputService* input = nullptr;
    rt::RecordingBackend* recording = nullptr;
    rt::Device* device = nullptr;
    rt::SimulatedAdsProvider* ads = nullptr;
    rt::SimpleRatePopup* ratePopup = nullptr;
    int64_t today = 20000;

    SettingPopup* settings = nullptr;
    rt::Node* camera = nullptr;
    rt::Node* panel = nullptr;
    rt::UiButton* settingsButton = nullptr;
    rt::UiButton* musicButton = nullptr;
    rt::UiButton* volumeButton = nullptr;
    rt::UiButton* vibrationButton = nullptr;
    rt::UiButton* nextButton = nullptr;
    rt::UiImage* filler = nullptr;
    ParentalGate* gate = nullptr;
    /// The gate's digit buttons, in the order the gate lists them.
    std::vector<rt::UiButton*> gateDigits;
    /// Taps the gate's button that shows `digit` (none: nothing).
    void TapGateDigit(int digit);
    /// Answers the gate's question as a reader does.
    void AnswerGate();
    rt::Node* sounds = nullptr;
    rt::Node* effectSource = nullptr;
    rt::Node* loopSource = nullptr;
    rt::Node* music = nullptr;
    rt::Node* extra = nullptr;
    MobAdsNetwork* net = nullptr;

  private:
    rt::Node* canvas_ = nullptr;
};

/// Every shell test starts from clean class-wide statics and an empty, memory-only store.
class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    /// A fresh room (the old one goes first, as a restart of the app would).
    ShellRoom& NewRoom(const std::string& assets = {});
    std::unique_ptr<ShellRoom> room;
};

}  // namespace game::test
