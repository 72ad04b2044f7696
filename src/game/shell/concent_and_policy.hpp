#pragma once
// ConcentAndPolicy: the consent panel (accept / decline personalised ads) and the privacy-policy
// panel. It records the person's choice once in "ConsentSet" (1 accept, 0 decline) and starts
// advertising; once a choice exists the panel stays hidden.
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace game {

class ConcentAndPolicy : public rt::Behaviour {
    RT_COMPONENT(ConcentAndPolicy)

  public:
    rt::Handle<rt::Node> consentPanel;
    rt::Handle<rt::Node> privacyPanel;

    void Start() override;
    void Accept();
    void Decline();
    void ShowPrivacy();
    void PrivacyOkay();
    void InitializeAds();

    static void Describe(rt::KindBuilder<ConcentAndPolicy>& k);
};

}  // namespace game
