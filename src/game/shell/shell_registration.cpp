#include "game/shell/shell_registration.hpp"

#include "game/shell/ads_calling_script.hpp"
#include "game/shell/ads_consent.hpp"
#include "game/shell/back_button_script.hpp"
#include "game/shell/bg_sound_controller.hpp"
#include "game/shell/concent_and_policy.hpp"
#include "game/shell/gated_calls.hpp"
#include "game/shell/load_next_scene.hpp"
#include "game/shell/loading.hpp"
#include "game/shell/mainmenu.hpp"
#include "game/shell/mob_ads_network.hpp"
#include "game/shell/parental_gate.hpp"
#include "game/shell/safe_area_detection.hpp"
#include "game/shell/safe_area_panel.hpp"
#include "game/shell/selection.hpp"
#include "game/shell/setting_popup.hpp"
#include "game/shell/shell_dump.hpp"
#include "game/shell/splash_controller.hpp"
#include "game/shell/tidy_up.hpp"

#include "runtime/data/codecs.hpp"

namespace game {

void RegisterShellComponents() {
    rt::Codecs::RegisterEnum<BannerStatus>("banner status",
                                           {{"Show", BannerStatus::Show}, {"Hide", BannerStatus::Hide}});
    auto& r = rt::ComponentRegistry::Instance();
    r.Add<mainmenu>();
    r.Add<selection>();
    r.Add<loading>();
    r.Add<LoadNextScene>();
    r.Add<SplashController>();
    r.Add<BackButtonScript>();
    r.Add<SafeAreaDetection>();
    r.Add<SafeAreaPanel>();
    r.Add<SettingPopup>();
    r.Add<TidyUp>();
    r.Add<BgSoundController>();
    r.Add<AdsConsent>();
    r.Add<ConcentAndPolicy>();
    r.Add<MobAdsNetwork>();
    r.Add<AdsCallingScript>();
    r.Add<ParentalGate>();
    r.Add<GatedCalls>();
    ShellDump::Install();
}

}  // namespace game
