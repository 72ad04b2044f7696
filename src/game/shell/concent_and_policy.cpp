#include "game/shell/concent_and_policy.hpp"

#include "game/shell/mob_ads_network.hpp"
#include "game/shell/open_panels.hpp"
#include "game/shell/shell_support.hpp"
#include "runtime/store/key_value_store.hpp"

namespace game {

void ConcentAndPolicy::Describe(rt::KindBuilder<ConcentAndPolicy>& k) {
    k.Field("consentPanel", &ConcentAndPolicy::consentPanel)
        .Field("privacyPanel", &ConcentAndPolicy::privacyPanel)
        .Method("Accept", &ConcentAndPolicy::Accept)
        .Method("Decline", &ConcentAndPolicy::Decline)
        .Method("ShowPrivacy", &ConcentAndPolicy::ShowPrivacy)
        .Method("PrivacyOkay", &ConcentAndPolicy::PrivacyOkay)
        .Method("InitializeAds", &ConcentAndPolicy::InitializeAds);
}

void ConcentAndPolicy::Start() {
    // Tests for presence, not value: a stored 0 is a made choice (declined) and must not bring the
    // panel back.
    if (ShellSupport::Prefs().Has("ConsentSet")) {
        InitializeAds();
        ShellSupport::SetActive(consentPanel.Get(), false);
    } else {
        ShellSupport::SetActive(consentPanel.Get(), true);
    }
}

void ConcentAndPolicy::Accept() {
    // Stored before InitializeAds, which passes the choice on to the provider as it starts the
    // network.
    ShellSupport::SetPref("ConsentSet", 1);
    ShellSupport::SetActive(consentPanel.Get(), false);
    InitializeAds();
}

void ConcentAndPolicy::Decline() {
    ShellSupport::SetPref("ConsentSet", 0);
    ShellSupport::SetActive(consentPanel.Get(), false);
    InitializeAds();
}

void ConcentAndPolicy::ShowPrivacy() {
    ShellSupport::SetActive(privacyPanel.Get(), true);
    if (rt::Node* p = privacyPanel.Get()) {
        rt::Handle<ConcentAndPolicy> self(this);
        OpenPanels::Opened(*p, [self] {
            if (ConcentAndPolicy* c = self.Get()) c->PrivacyOkay();
        });
    }
}

void ConcentAndPolicy::PrivacyOkay() {
    ShellSupport::SetActive(privacyPanel.Get(), false);
}

void ConcentAndPolicy::InitializeAds() {
    if (MobAdsNetwork* net = MobAdsNetwork::instance->Get()) net->InitializeAds();
}

}  // namespace game
