/*
 * Forwards the test panel's buttons to the MobAdsNetwork instance, looked up afresh on each call,
 * and does nothing on the network side when there is none. A rewarded ad reports back through two
 * callbacks that end in RewardSuccessfull or RewardFailed, which raise a counter and write it to
 * its text.
 */
#include "game/shell/ads_calling_script.hpp"

#include "game/shell/mob_ads_network.hpp"
#include "runtime/ui/ui_text.hpp"

namespace game {

void AdsCallingScript::Describe(rt::KindBuilder<AdsCallingScript>& k) {
    k.Field("success", &AdsCallingScript::success)
        .Field("fails", &AdsCallingScript::fails)
        .Field("successCount", &AdsCallingScript::successCount)
        .Field("failCOunt", &AdsCallingScript::failCOunt)
        .Method("InitializeAds", &AdsCallingScript::InitializeAds)
        .Method("ShowIntersitial", &AdsCallingScript::ShowIntersitial)
        .Method("ShowBanner", &AdsCallingScript::ShowBanner)
        .Method("HideBanner", &AdsCallingScript::HideBanner)
        .Method("ShowRewardedAd", &AdsCallingScript::ShowRewardedAd)
        .Method("RewardSuccessfull", &AdsCallingScript::RewardSuccessfull)
        .Method("RewardFailed", &AdsCallingScript::RewardFailed);
}

void AdsCallingScript::InitializeAds() {
    if (MobAdsNetwork* net = MobAdsNetwork::instance->Get()) net->InitializeAds();
    if (rt::UiText* t = successCount.Get()) t->text = "0";
    if (rt::UiText* t = failCOunt.Get()) t->text = "0";
}

void AdsCallingScript::ShowIntersitial() {
    if (MobAdsNetwork* net = MobAdsNetwork::instance->Get()) net->ShowInterstitial();
}

void AdsCallingScript::ShowBanner() {
    if (MobAdsNetwork* net = MobAdsNetwork::instance->Get()) net->showBanner();
}

void AdsCallingScript::HideBanner() {
    if (MobAdsNetwork* net = MobAdsNetwork::instance->Get()) net->HideBanner();
}

void AdsCallingScript::ShowRewardedAd() {
    MobAdsNetwork* net = MobAdsNetwork::instance->Get();
    if (!net) return;
    // The network keeps the callbacks and survives scene loads, so they may run after this panel
    // is gone. Capturing a handle instead of `this` lets them find that out and do nothing.
    rt::Handle<AdsCallingScript> self(this);
    // When no ad is ready, the network runs the second callback before this call returns, so the
    // failure count can rise at once.
    net->ShowRewardedAd(
        [self] {
            if (auto* s = self.Get()) s->RewardSuccessfull();
        },
        [self] {
            if (auto* s = self.Get()) s->RewardFailed();
        });
}

void AdsCallingScript::RewardSuccessfull() {
    // The number is the record and the text just mirrors it: from 2 the next reward gives 3 and
    // writes "3", and without a text the count still goes on.
    success += 1;
    if (rt::UiText* t = successCount.Get()) t->text = std::to_string(success);
}

void AdsCallingScript::RewardFailed() {
    fails += 1;
    if (rt::UiText* t = failCOunt.Get()) t->text = std::to_string(fails);
}

}  // namespace game
