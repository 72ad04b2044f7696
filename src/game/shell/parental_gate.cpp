#include "game/shell/parental_gate.hpp"

#include <algorithm>

#include "game/shell/open_panels.hpp"
#include "game/shell/shell_support.hpp"
#include "runtime/ads/rate_popup.hpp"
#include "runtime/core/log.hpp"
#include "runtime/core/random.hpp"
#include "runtime/ui/ui_button.hpp"
#include "runtime/ui/ui_text.hpp"

namespace game {

namespace {
constexpr const char* kDigitWords[10] = {"zero", "one", "two",   "three", "four",
                                         "five", "six", "seven", "eight", "nine"};
}  // namespace

rt::ClassStatic<rt::Handle<ParentalGate>> ParentalGate::instance{};

void ParentalGate::Describe(rt::KindBuilder<ParentalGate>& k) {
    k.Field("panel", &ParentalGate::panel)
        .Field("question", &ParentalGate::question)
        .Field("digitButtons", &ParentalGate::digitButtons)
        .Method("Close", &ParentalGate::Close)
        .Method("PressDigit", &ParentalGate::PressDigit);
}

void ParentalGate::Awake() {
    instance = rt::Handle<ParentalGate>(this);
    // The rate popup outlives scenes; its gate looks for whichever gate is live when it is asked.
    if (rt::RatePopup* popup = rt::RatePopup::Find(GetWorld())) {
        rt::World* world = &GetWorld();
        // Captures the world and not this gate, because the popup keeps the lambda after this
        // scene's gate is gone.
        popup->SetLinkGate([world](std::function<void()> passed) { AskThen(*world, std::move(passed)); });
    }
}

void ParentalGate::Start() {
    ShellSupport::SetActive(panel.Get(), false);
}

void ParentalGate::OnDestroy() {
    // A newer gate may already have taken the slot, so only the current holder clears it.
    if (instance->Get() == this) instance = rt::Handle<ParentalGate>();
}

void ParentalGate::AskThen(rt::World&, std::function<void()> passed) {
    ParentalGate* gate = instance->Get();
    if (!gate || !gate->IsActiveAndEnabled()) {
        rt::Log::Warning("ParentalGate: no gate in this scene, so what waits behind it does not happen");
        return;
    }
    gate->Ask(std::move(passed));
}

std::string ParentalGate::QuestionFor(int first, int second) {
    return std::string("Tap ") + kDigitWords[first] + ", then " + kDigitWords[second] + ".";
}

void ParentalGate::NewQuestion() {
    rt::Random& random = rt::Random::Game();
    const std::array<int, 2> last = asked_;
    // Two different digits, and never the pair just asked: a new question every time.
    do {
        asked_[0] = random.Range(0, 10);
        do asked_[1] = random.Range(0, 10);
        while (asked_[1] == asked_[0]);
    } while (asked_ == last);
    answered_ = 0;

    // The buttons show the two asked digits among others, each digit once, in a shuffled order.
    const size_t slots = std::max<size_t>(digitButtons.size(), 2);
    std::vector<int> pool;
    for (int d = 0; d < 10; ++d)
        if (d != asked_[0] && d != asked_[1]) pool.push_back(d);
    shown_ = {asked_[0], asked_[1]};
    while (shown_.size() < std::min<size_t>(slots, 10)) {
        const auto pick = static_cast<size_t>(random.Range(0, static_cast<int>(pool.size())));
        shown_.push_back(pool[pick]);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    for (size_t i = shown_.size(); i-- > 1;)
        std::swap(shown_[i], shown_[static_cast<size_t>(random.Range(0, static_cast<int>(i) + 1))]);

    if (rt::UiText* q = question.Get()) q->text = QuestionFor(asked_[0], asked_[1]);
    for (size_t i = 0; i < digitButtons.size(); ++i)
        if (rt::UiButton* b = digitButtons[i].Get())
            if (auto* label = b->GetNode().GetComponentInChildren<rt::UiText>(true))
                label->text = i < shown_.size() ? std::to_string(shown_[i]) : std::string();
}

void ParentalGate::Ask(std::function<void()> passed) {
    pending_ = std::move(passed);
    NewQuestion();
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
    answered_ = 0;
    ShellSupport::SetActive(panel.Get(), false);
}

void ParentalGate::PressDigit(int slot) {
    if (!IsOpen() || slot < 0 || static_cast<size_t>(slot) >= shown_.size()) return;
    ShellSupport::Click();
    if (shown_[static_cast<size_t>(slot)] != asked_[static_cast<size_t>(answered_)]) {
        NewQuestion();  // a wrong tap: read the new question and start again
        return;
    }
    if (++answered_ < 2) return;
    auto passed = std::move(pending_);
    Close();
    if (passed) passed();
}

}  // namespace game
