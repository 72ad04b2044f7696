#pragma once
// AdsConsent: the privacy-policy popup of the menu. Until its button has been tapped once, the popup
// holds the menu (pause and tutorial flags) and advertising is not started; after that it never
// shows again and starts advertising at once.
//
// It records no consent of its own: "ConsentSet" is written only by a person's choice
// (ConcentAndPolicy), so without one every ad request stays non-personalised.
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace rt {
class UiButton;
}

namespace game {

class AdsConsent : public rt::Behaviour {
    RT_COMPONENT(AdsConsent)

  public:
    rt::Handle<rt::UiButton> PolicyButton;

    void Start() override;
    void OnDestroy() override;
    void ButtonTapped();
    void InitializeAds();

    static void Describe(rt::KindBuilder<AdsConsent>& k);
};

}  // namespace game
