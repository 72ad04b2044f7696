#include "game/shell/loading.hpp"

#include "game/core/game_manager.hpp"
#include "game/shell/mob_ads_network.hpp"
#include "game/shell/setting_popup.hpp"
#include "game/shell/shell_support.hpp"
#include "runtime/ads/interstitial_ad.hpp"
#include "runtime/core/log.hpp"
#include "runtime/data/scene_manager.hpp"
#include "runtime/device/device.hpp"
#include "runtime/render/camera.hpp"

namespace game {

void loading::Describe(rt::KindBuilder<loading>& k) {
    k.Field("Loading", &loading::Loading)
        .Field("LoadingText", &loading::LoadingText)
        .Field("loadingadtext", &loading::loadingadtext)
        .Method("nextactive", &loading::nextactive)
        .Method("ads", &loading::ads);
}

void loading::Start() {
    GetWorld().SetTimeScale(1);
    GameManager& gm = GameManager::Instance();
    gm.ForPause = false;
    // Scheduled before the advertising checks, so the early returns below cannot keep the screen
    // from moving on.
    Invoke("nextactive", 4.0f);
    // The first test keeps 0 out, since 0 % 3 is also 0: counts 3 and 6 qualify, 0, 4 and 5 do
    // not.
    if (gm.ads > 0 && gm.ads % 3 == 0) {
        if (rt::Device::Of(GetWorld()).InternetReachability() == rt::Reachability::NotReachable) return;
        // No advertising component or no interstitial yet counts as not loaded.
        auto ad = MobAdsNetwork::interstitial.Get();
        if (ad && ad->IsLoaded()) {
            ShellSupport::SetPicture(Loading.Get(), loadingadtext);
            Invoke("ads", 2.0f);
        } else {
            ShellSupport::SetPicture(Loading.Get(), LoadingText);
        }
        return;
    }
    ShellSupport::SetPicture(Loading.Get(), LoadingText);
}

void loading::OnEnable() {
    if (rt::SceneManager* scenes = rt::SceneManager::Find(GetWorld()))
        scenes->onSceneLoadFailed.Add(this, &loading::DestinationFailed);
}

void loading::OnDisable() {
    if (rt::SceneManager* scenes = rt::SceneManager::Find(GetWorld()))
        scenes->onSceneLoadFailed.Remove(this, &loading::DestinationFailed);
}

void loading::DestinationFailed(const std::string& name, int buildIndex) {
    // A play scene is chosen on the selection, the selection on the menu; the menu has nowhere else to
    // go, and each step back is a smaller scene, so a chain of failures ends.
    if (buildIndex == 0) return;
    const int back = buildIndex == 2 ? 0 : 2;
    rt::Log::Info("loading: '" + name + "' could not be loaded; going back to build index " +
                  std::to_string(back));
    ShellSupport::LoadScene(GetWorld(), back);
}

void loading::ads() {
    // ShowInterstitial tests readiness again; if the ad is no longer loaded, it may request
    // another instead of showing one.
    if (MobAdsNetwork* net = MobAdsNetwork::instance->Get()) net->ShowInterstitial();
}

void loading::nextactive() {
    GameManager::Instance().ads += 1;
    rt::Camera* cam = rt::Camera::Main(GetWorld());
    if (SettingPopup* s = cam ? cam->GetNode().GetComponent<SettingPopup>() : nullptr) s->nextforload();
}

}  // namespace game
