/*
 * Holds the menu through two GameManager flags until the policy button is tapped, then stores that
 * fact and starts advertising. Start reads the stored value back, so a later run skips the popup
 * and releases the flags itself.
 */
#include "game/shell/ads_consent.hpp"

#include "game/core/game_manager.hpp"
#include "game/shell/mob_ads_network.hpp"
#include "game/shell/shell_support.hpp"
#include "runtime/store/key_value_store.hpp"
#include "runtime/ui/ui_button.hpp"

namespace game {

void AdsConsent::Describe(rt::KindBuilder<AdsConsent>& k) {
    k.Field("PolicyButton", &AdsConsent::PolicyButton)
        .Method("ButtonTapped", &AdsConsent::ButtonTapped)
        .Method("InitializeAds", &AdsConsent::InitializeAds);
}

void AdsConsent::Start() {
    if (rt::UiButton* b = PolicyButton.Get()) b->onClick.Add(this, &AdsConsent::ButtonTapped);
    GameManager& gm = GameManager::Instance();
    // 100 is the value ButtonTapped stores; anything else keeps the menu held.
    if (ShellSupport::Prefs().Get("PolicyOff") == 100) {
        GetNode().SetActive(false);
        InitializeAds();
        gm.ForPause = false;
        gm.ForTutorial = false;
    } else {
        gm.ForPause = true;
        gm.ForTutorial = true;
    }
}

void AdsConsent::OnDestroy() {
    // Pairs with the Add in Start, so the button does not keep a listener that no longer exists.
    if (rt::UiButton* b = PolicyButton.Get()) b->onClick.Remove(this, &AdsConsent::ButtonTapped);
}

void AdsConsent::ButtonTapped() {
    // After the first tap the stored value is 100, so a further tap changes nothing.
    if (ShellSupport::Prefs().Get("PolicyOff") != 0) return;
    ShellSupport::SetPref("PolicyOff", 100);
    GetNode().SetActive(false);
    GameManager& gm = GameManager::Instance();
    gm.ForPause = false;
    gm.ForTutorial = false;
    InitializeAds();
}

void AdsConsent::InitializeAds() {
    if (MobAdsNetwork* net = MobAdsNetwork::instance->Get()) net->InitializeAds();
}

}  // namespace game
