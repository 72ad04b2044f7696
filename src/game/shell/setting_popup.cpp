#include "game/shell/setting_popup.hpp"

#include "game/core/camera_controller.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/item_mover.hpp"
#include "game/interaction/sound_manager.hpp"
#include "game/shell/bg_sound_controller.hpp"
#include "game/shell/open_panels.hpp"
#include "game/shell/parental_gate.hpp"
#include "game/shell/shell_support.hpp"
#include "runtime/ads/rate_popup.hpp"
#include "runtime/audio/audio_source.hpp"
#include "runtime/core/log.hpp"
#include "runtime/device/device.hpp"
#include "runtime/store/key_value_store.hpp"
#include "runtime/tween/tween.hpp"
#include "runtime/ui/ui_button.hpp"
#include "runtime/ui/ui_image.hpp"

namespace game {

// Class-wide copy of GooglePackage, rewritten by each popup's Start, so the latest one to start
// decides which page rate_us opens.
rt::ClassStatic<std::string> SettingPopup::GooglePackageLoc{};

void SettingPopup::Describe(rt::KindBuilder<SettingPopup>& k) {
    k.Field("SettingPanelPopup", &SettingPopup::SettingPanelPopup)
        .Field("set_btn_main", &SettingPopup::set_btn_main)
        .Field("next_btn", &SettingPopup::next_btn)
        .Field("GooglePackage", &SettingPopup::GooglePackage)
        .Field("MusicButton", &SettingPopup::MusicButton)
        .Field("MusicOn", &SettingPopup::MusicOn)
        .Field("MusicOff", &SettingPopup::MusicOff)
        .Field("VolumeButton", &SettingPopup::VolumeButton)
        .Field("VolumeOn", &SettingPopup::VolumeOn)
        .Field("VolumeOff", &SettingPopup::VolumeOff)
        .Field("VibrationButton", &SettingPopup::VibrationButton)
        .Field("VibrationOn", &SettingPopup::VibrationOn)
        .Field("VibrationOff", &SettingPopup::VibrationOff)
        .Field("extraAudio", &SettingPopup::extraAudio)
        .Field("BGSound", &SettingPopup::BGSound)
        .Field("filler", &SettingPopup::filler)
        .Method("settingPanelOpen", &SettingPopup::settingPanelOpen)
        .Method("settingPanelClose", &SettingPopup::settingPanelClose)
        .Method("MusicBtn", &SettingPopup::MusicBtn)
        .Method("VolumeBtn", &SettingPopup::VolumeBtn)
        .Method("Vibration_On", &SettingPopup::Vibration_On)
        .Method("HomeBtn", &SettingPopup::HomeBtn)
        .Method("final_home_btn", &SettingPopup::final_home_btn)
        .Method("SelectionScene", &SettingPopup::SelectionScene)
        .Method("re", &SettingPopup::re)
        .Method("next", &SettingPopup::next)
        .Method("rate_us", &SettingPopup::rate_us)
        .Method("next_active", &SettingPopup::next_active)
        .Method("SplashOn", &SettingPopup::SplashOn)
        .Method("nextforload", &SettingPopup::nextforload)
        .Method("soundcheck1", &SettingPopup::soundcheck1)
        .Method("soundcheck2", &SettingPopup::soundcheck2)
        .Method("SplashOff", &SettingPopup::SplashOff)
        .Method("waitingforSound", &SettingPopup::waitingforSound)
        .Method("waitingforSound2", &SettingPopup::waitingforSound2);
}

void SettingPopup::Awake() {
    BGSound = GetWorld().FindByName("BgS", true);
    // A scene opens unpaused and with no panel up, whatever the scene before it was left with (the
    // back key or a door may leave a scene while its settings panel holds the time scale at 0). Done
    // on waking, so every Start of the scene already sees it; a privacy step that starts later may
    // still pause the menu again.
    GetWorld().SetTimeScale(1);
    GameManager& gm = GameManager::Instance();
    gm.ForPause = false;
    gm.ForUI = false;
    gm.ForEscape = false;
}

void SettingPopup::Start() {
    GameManager& gm = GameManager::Instance();
    gm.ForUI = false;
    gm.ForMiniGame = false;
    // A mini-game tool's contact sound cut off by the scene change must not silence the next scene's.
    gm.Forsound = false;
    CameraController::stop = false;
    ItemMover::stop = false;
    GooglePackageLoc = GooglePackage;

    int index = ShellSupport::ActiveSceneIndex(GetWorld());
    if (rt::RatePopup* popup = rt::RatePopup::Find(GetWorld())) {
        // The prompt's "rate" leads to the same store page as the rate buttons.
        if (!GooglePackage.empty()) popup->SetStoreLink("market://details?id=" + GooglePackage);
        if (index == 2) {
            popup->RequestShow();
            popup->CountCustomEvent();
        }
    }
    if (index == 1) ShellSupport::SetActive(set_btn_main.Get(), false);
    ShellSupport::SetActive(SettingPanelPopup.Get(), false);

    if (ShellSupport::Pref("IsFirstTime") == 1) {
        if (ShellSupport::Pref("Volume") == 1) {
            SetEffectVolumes(kEffectsOn, kEffectsOn);
            ShowPicture(VolumeButton, VolumeOn);
            Invoke("soundcheck1", 0.2f);
        } else {
            SetEffectVolumes(0, 0);
            Invoke("soundcheck2", 0.2f);
            ShowPicture(VolumeButton, VolumeOff);
        }
        if (ShellSupport::Pref("Music") == 1) {
            SetMusicVolume(kMusicOn);
            ShowPicture(MusicButton, MusicOn);
        } else {
            SetMusicVolume(0);
            ShowPicture(MusicButton, MusicOff);
        }
        ShowPicture(VibrationButton, ShellSupport::Pref("vibration") != 0 ? VibrationOn : VibrationOff);
    } else {
        // The very first run: every setting starts on; the buttons keep the pictures the scene gives them.
        // One save for all four: a run killed in between must not leave "IsFirstTime" without the rest.
        ShellSupport::SetPrefs({{"IsFirstTime", 1}, {"Music", 1}, {"Volume", 1}, {"vibration", 1}});
        SetEffectVolumes(kEffectsOn, kEffectsOn);
        SetMusicVolume(kMusicOn);
    }

    if (index >= 3) {
        if (rt::UiImage* f = filler.Get()) {
            ShellSupport::PlayAnimation(&f->GetNode(), "splash");
            f->raycastTarget = true;
        }
        Invoke("SplashOff", 1.5f);
        gm.ForUI = true;
        gm.ForMiniGame = true;
    }
}

// Sets the two SoundManager sources separately; with no live manager, or with a source unbound,
// that part is skipped.
void SettingPopup::SetEffectVolumes(float effect, float loop) {
    SoundManager* sm = SoundManager::instance->Get();
    if (!sm) return;
    if (rt::AudioSource* s = sm->effectSource.Get()) s->SetVolume(effect);
    if (rt::AudioSource* s = sm->loopSource.Get()) s->SetVolume(loop);
}

void SettingPopup::SetMusicVolume(float v) {
    // The surviving music object; a second copy woken with this scene may still sit under the name.
    BgSoundController* live = BgSoundController::Instance();
    // The live controller wins over the node found by name, since that node may be a duplicate
    // whose volume does not matter.
    rt::Node* music = live ? &live->GetNode() : BGSound.Get();
    if (!music) return;  // no music object in this scene: nothing to set
    if (auto* src = music->GetComponent<rt::AudioSource>()) src->SetVolume(v);
}

void SettingPopup::SetExtraVolume(float v) {
    for (auto& h : extraAudio)
        if (rt::Node* n = h.Get())
            if (auto* src = n->GetComponent<rt::AudioSource>()) src->SetVolume(v);
}

// An empty picture leaves the button's current one in place, so an unbound field never blanks a
// button.
void SettingPopup::ShowPicture(const rt::Handle<rt::UiButton>& button, const Picture& picture) {
    rt::UiButton* b = button.Get();
    if (!b || !picture) return;
    if (rt::UiImage* img = b->Image()) img->picture = picture;
}

// Checks the scene index when the timer fires. Scenes 0 to 2 keep their extra audio as it is.
void SettingPopup::soundcheck1() {
    if (ShellSupport::ActiveSceneIndex(GetWorld()) > 2) SetExtraVolume(kExtraAtStart);
}

void SettingPopup::soundcheck2() {
    if (ShellSupport::ActiveSceneIndex(GetWorld()) > 2) SetExtraVolume(0);
}

// Ends the opening splash: clears the flags Start raised and stops the filler from catching
// touches, so the controls below it can be reached again.
void SettingPopup::SplashOff() {
    GameManager& gm = GameManager::Instance();
    gm.ForUI = false;
    gm.ForMiniGame = false;
    if (rt::UiImage* f = filler.Get()) f->raycastTarget = false;
    CameraController::stop = false;
    ItemMover::stop = false;
}

// Covers the scene again and sets no timer of its own. ForUI stays raised until other code lowers
// it, such as SplashOff or LeaveFlags.
void SettingPopup::SplashOn() {
    if (rt::UiImage* f = filler.Get()) {
        ShellSupport::PlayAnimation(&f->GetNode(), "splash2");
        f->raycastTarget = true;
    }
    GameManager::Instance().ForUI = true;
}

void SettingPopup::settingPanelOpen() {
    GameManager& gm = GameManager::Instance();
    if (gm.ForUI) return;
    ShellSupport::SetActive(SettingPanelPopup.Get(), true);
    if (rt::Node* panel = SettingPanelPopup.Get()) {
        rt::Handle<SettingPopup> self(this);
        OpenPanels::Opened(*panel, [self] {
            if (SettingPopup* s = self.Get()) s->settingPanelClose();
        });
    }
    ShellSupport::Click();
    gm.ForUI = true;
    gm.ForPause = true;
    gm.ForEscape = true;
    if (SoundManager* sm = SoundManager::instance->Get())
        if (rt::AudioSource* s = sm->loopSource.Get()) s->SetVolume(0);
    SetExtraVolume(0);
    rt::Log::Debug("51");
    GetWorld().SetTimeScale(0);
}

void SettingPopup::settingPanelClose() {
    GameManager& gm = GameManager::Instance();
    gm.ForPause = false;
    ShellSupport::Click();
    if (ShellSupport::Pref("Volume") == 1) {
        SetEffectVolumes(kEffectsOn, kEffectsOn);
        SetExtraVolume(kExtraAfterPanel);
    } else {
        if (SoundManager* sm = SoundManager::instance->Get())
            if (rt::AudioSource* s = sm->loopSource.Get()) s->SetVolume(0);
        SetExtraVolume(0);
    }
    gm.ForUI = false;
    gm.ForEscape = false;
    ShellSupport::SetActive(SettingPanelPopup.Get(), false);
    GetWorld().SetTimeScale(1);
}

void SettingPopup::VolumeBtn() {
    ShellSupport::Click();
    if (ShellSupport::Pref("Volume") == 1) {
        ShowPicture(VolumeButton, VolumeOff);
        ShellSupport::SetPref("Volume", 0);
        SetEffectVolumes(0, 0);
    } else {
        ShellSupport::SetPref("Volume", 1);
        SetEffectVolumes(kEffectsOn, kEffectsOn);
        ShowPicture(VolumeButton, VolumeOn);
    }
}

void SettingPopup::MusicBtn() {
    ShellSupport::Click();
    if (ShellSupport::Pref("Music") == 1) {
        ShowPicture(MusicButton, MusicOff);
        ShellSupport::SetPref("Music", 0);
        SetMusicVolume(0);
    } else {
        ShellSupport::SetPref("Music", 1);
        SetMusicVolume(kMusicOn);
        ShowPicture(MusicButton, MusicOn);
    }
}

void SettingPopup::Vibration_On() {
    ShellSupport::Click();
    if (ShellSupport::Pref("vibration") == 1) {
        ShellSupport::SetPref("vibration", 0);
        ShowPicture(VibrationButton, VibrationOff);
    } else {
        ShellSupport::SetPref("vibration", 1);
        rt::Device::Of(GetWorld()).Vibrate();
        ShowPicture(VibrationButton, VibrationOn);
    }
}

// Lowers the three flags that opening the panel raised. ForMiniGame is not among them; SplashOff
// or the next scene's Start clears it.
void SettingPopup::LeaveFlags() {
    GameManager& gm = GameManager::Instance();
    gm.ForPause = false;
    gm.ForUI = false;
    gm.ForEscape = false;
}

// Goes home by way of the loading scene: `loading` is set to 0 now, and 0.25 s later
// waitingforSound clicks and opens scene 1.
void SettingPopup::HomeBtn() {
    LeaveFlags();
    GameManager::Instance().loading = 0;
    rt::Tween::KillAll(GetWorld());
    GetWorld().SetTimeScale(1);
    Invoke("waitingforSound", 0.25f);
}

void SettingPopup::final_home_btn() {
    HomeBtn();
}

void SettingPopup::SelectionScene() {
    LeaveFlags();
    // Same route as HomeBtn, but the target is the level selection, build index 2.
    GameManager::Instance().loading = 2;
    rt::Tween::KillAll(GetWorld());
    GetWorld().SetTimeScale(1);
    Invoke("waitingforSound", 0.25f);
}

// Restarts the current scene by loading its own index directly, with no delay, no loading scene
// and no change to `loading`.
void SettingPopup::re() {
    rt::Tween::KillAll(GetWorld());
    GetWorld().SetTimeScale(1);
    LeaveFlags();
    ShellSupport::LoadScene(GetWorld(), ShellSupport::ActiveSceneIndex(GetWorld()));
}

// Leaves for the loading scene at once. It does not write `loading`, so the target index must
// already be stored there before the call.
void SettingPopup::next() {
    rt::Tween::KillAll(GetWorld());
    // Every way out of a scene leaves the game unpaused, whatever was open when it was pressed.
    GetWorld().SetTimeScale(1);
    ShellSupport::SetActive(set_btn_main.Get(), false);
    LeaveFlags();
    waitingforSound();
}

// Skips the loading scene: after 0.15 s waitingforSound2 opens the scene in `loading` itself.
void SettingPopup::nextforload() {
    rt::Tween::KillAll(GetWorld());
    GetWorld().SetTimeScale(1);
    LeaveFlags();
    Invoke("waitingforSound2", 0.15f);
}

void SettingPopup::waitingforSound() {
    ShellSupport::Click();
    ShellSupport::LoadScene(GetWorld(), 1);
}

void SettingPopup::waitingforSound2() {
    // The index is read when the timer fires, so a change to `loading` during the delay still
    // counts.
    ShellSupport::LoadScene(GetWorld(), GameManager::Instance().loading);
}

void SettingPopup::rate_us() {
    ShellSupport::Click();
    // A link out of a children's game waits behind the parental gate.
    std::string link = "market://details?id=" + *GooglePackageLoc;
    // The lambda holds the world and its own copy of the link, not this popup, so it does not
    // depend on the popup still existing when the hold is completed.
    rt::World* world = &GetWorld();
    ParentalGate::AskThen(*world, [world, link] { rt::Device::Of(*world).OpenLink(link); });
}

// Swaps the settings button for the next button; `next` hides the settings button too, for the
// case where this was not called.
void SettingPopup::next_active() {
    ShellSupport::SetActive(set_btn_main.Get(), false);
    ShellSupport::SetActive(next_btn.Get(), true);
}

}  // namespace game
