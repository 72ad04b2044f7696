#pragma once
// AdsCallingScript: a test panel whose buttons call every advertising operation and count the
// rewarded ad's successes and failures in two texts.
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace rt {
class UiText;
}

namespace game {

class AdsCallingScript : public rt::Behaviour {
    RT_COMPONENT(AdsCallingScript)

  public:
    int success = 0;
    int fails = 0;
    rt::Handle<rt::UiText> successCount;
    rt::Handle<rt::UiText> failCOunt;

    void InitializeAds();
    void ShowIntersitial();
    void ShowBanner();
    void HideBanner();
    void ShowRewardedAd();
    void RewardSuccessfull();
    void RewardFailed();

    static void Describe(rt::KindBuilder<AdsCallingScript>& k);
};

}  // namespace game
