#include "game/shell/parental_gate.hpp"

#include "game/shell/open_panels.hpp"
#include "game/shell/shell_support.hpp"
#include "runtime/ads/rate_popup.hpp"
#include "runtime/core/log.hpp"
#include "runtime/ui/ui_button.hpp"
#include "runtime/ui/ui_image.hpp"

namespace game {

rt::ClassStatic<rt::Handle<ParentalGate>> ParentalGate::instance{};

void ParentalGate::Describe(rt::KindBuilder<ParentalGate>& k) {
    k.Field("panel", &ParentalGate::panel)
        .Field("holdButton", &ParentalGate::holdButton)
        .Field("progress", &ParentalGate::progress)
        .Field("holdSeconds", &ParentalGate::holdSeconds)
        .Method("Close", &ParentalGate::Close);
}

void ParentalGate::Awake() {
    instance = rt::Handle<ParentalGate>(this);
    // The rate popup outlives scenes; its gate looks for whichever gate is live when it is asked.
    if (rt::RatePopup* popup = rt::RatePopup::Find(GetWorld())) {
        rt::World* world = &GetWorld();
        popup->SetLinkGate([world](std::function<void()> passed) { AskThen(*world, std::move(passed)); });
    }
}

void ParentalGate::Start() {
    ShellSupport::SetActive(panel.Get(), false);
}

void ParentalGate::OnDestroy() {
    if (instance->Get() == this) instance = rt::Handle<ParentalGate>();
}

void ParentalGate::AskThen(rt::World&, std::function<void()> passed) {
    ParentalGate* gate = instance->Get();
    if (!gate || !gate->IsActiveAndEnabled()) {
        rt::Log::Warning("ParentalGate: no gate in this scene, so the link stays closed");
        return;
    }
    gate->Ask(std::move(passed));
}

void ParentalGate::Ask(std::function<void()> passed) {
    pending_ = std::move(passed);
    held_ = 0;
    if (rt::UiImage* p = progress.Get()) p->fillAmount = 0;
    ShellSupport::SetActive(panel.Get(), true);
    if (rt::Node* p = panel.Get()) {
        rt::Handle<ParentalGate> self(this);
        OpenPanels::Opened(*p, [self] {
            if (ParentalGate* g = self.Get()) g->Close();
        });
    }
}

bool ParentalGate::IsOpen() const {
    rt::Node* p = panel.Get();
    return pending_ && p && p->ActiveInHierarchy();
}

void ParentalGate::Close() {
    pending_ = nullptr;
    held_ = 0;
    ShellSupport::SetActive(panel.Get(), false);
}

void ParentalGate::Update() {
    if (!IsOpen()) return;
    rt::UiButton* button = holdButton.Get();
    if (button && button->IsHeld()) {
        held_ += GetTime().unscaledDeltaTime;  // real time: the settings panel may have paused the game
    } else {
        held_ = 0;  // letting go starts again
    }
    if (rt::UiImage* p = progress.Get()) p->fillAmount = std::min(1.0f, held_ / std::max(0.01f, holdSeconds));
    if (held_ >= holdSeconds) {
        auto passed = std::move(pending_);
        Close();
        if (passed) passed();
    }
}

}  // namespace game
