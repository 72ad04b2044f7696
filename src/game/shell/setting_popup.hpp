#pragma once
// SettingPopup: the settings component on the main camera of every scene. When the scene starts it
// clears the input-blocking flags, applies the persisted sound settings (writing their defaults on the
// very first run) and, in play scenes, runs the entry splash that blocks touches for 1.5 s. It opens
// and closes the settings panel (a time scale of 0 pauses the game meanwhile), toggles music, sound
// effects and vibration and persists each change, holds the scene-leaving buttons (home, selection,
// restart, next) and the rate button, and performs the loading screen's last scene change.
//
// Talks to: GameManager (flags, `loading`), SoundManager (the click, its two sources' volumes), the
// music object "BgS" (its AudioSource), the key-value store (the settings keys), the rate popup, the
// device (vibrate) and the ParentalGate, which every link out passes first.
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/statics.hpp"
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace rt {
class Picture;
class UiButton;
class UiImage;
}  // namespace rt

namespace game {

class SettingPopup : public rt::Behaviour {
    RT_COMPONENT(SettingPopup)

  public:
    using Picture = std::shared_ptr<rt::Picture>;

    rt::Handle<rt::Node> SettingPanelPopup;
    rt::Handle<rt::Node> set_btn_main;
    rt::Handle<rt::Node> next_btn;
    std::string GooglePackage;
    static rt::ClassStatic<std::string> GooglePackageLoc;
    rt::Handle<rt::UiButton> MusicButton;
    Picture MusicOn, MusicOff;
    rt::Handle<rt::UiButton> VolumeButton;
    Picture VolumeOn, VolumeOff;
    rt::Handle<rt::UiButton> VibrationButton;
    Picture VibrationOn, VibrationOff;
    std::vector<rt::Handle<rt::Node>> extraAudio;
    rt::Handle<rt::Node> BGSound;
    rt::Handle<rt::UiImage> filler;

    // Audio levels.
    static constexpr float kEffectsOn = 0.5f;
    static constexpr float kMusicOn = 0.3f;
    static constexpr float kExtraAtStart = 0.3f;
    static constexpr float kExtraAfterPanel = 1.0f;

    void Awake() override;
    void Start() override;

    // Bound to buttons and animation events.
    void settingPanelOpen();
    void settingPanelClose();
    void MusicBtn();
    void VolumeBtn();
    void Vibration_On();
    void HomeBtn();
    void final_home_btn();
    void SelectionScene();
    void re();
    void next();
    void rate_us();
    void next_active();
    void SplashOn();
    // Called by the loading screen.
    void nextforload();
    // Called by name after a delay.
    void soundcheck1();
    void soundcheck2();
    void SplashOff();
    void waitingforSound();
    void waitingforSound2();

    static void Describe(rt::KindBuilder<SettingPopup>& k);

  private:
    void SetEffectVolumes(float effect, float loop);
    void SetMusicVolume(float v);
    void SetExtraVolume(float v);
    static void ShowPicture(const rt::Handle<rt::UiButton>& button, const Picture& picture);
    void LeaveFlags();
};

}  // namespace game
