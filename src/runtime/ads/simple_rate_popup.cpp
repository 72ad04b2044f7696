#include "runtime/ads/simple_rate_popup.hpp"

#include <chrono>
#include <ctime>

#include "runtime/core/log.hpp"
#include "runtime/device/device.hpp"
#include "runtime/render/picture.hpp"
#include "runtime/store/key_value_store.hpp"
#include "runtime/ui/canvas.hpp"
#include "runtime/ui/ui_button.hpp"
#include "runtime/ui/ui_image.hpp"
#include "runtime/ui/ui_rect.hpp"
#include "runtime/ui/ui_service.hpp"
#include "runtime/ui/ui_text.hpp"

namespace rt {
namespace {

const Color kInk = Color::FromHex(0x3D2C3E);

UiRect* Rectangle(Node* n, Vec2 pos, Vec2 size) {
    auto* r = n->AddComponent<UiRect>();
    r->anchoredPosition = pos;
    r->sizeDelta = size;
    return r;
}

void Label(World& world, Node* parent, const char* name, const char* words, Vec2 pos, Vec2 size,
           int fontSize) {
    Node* n = world.CreateNode(name, parent);
    Rectangle(n, pos, size);
    auto* t = n->AddComponent<UiText>();
    t->text = words;
    t->fontSize = fontSize;
    t->color = kInk;
    // Text takes no pointer hits, so it cannot catch a tap meant for something beneath it.
    t->raycastTarget = false;
}

}  // namespace

SimpleRatePopup::SimpleRatePopup(World& world, KeyValueStore& store, Options options)
    : world_(world), store_(store), options_(std::move(options)) {
    if (!options_.today) options_.today = &SimpleRatePopup::DeviceToday;
}

int64_t SimpleRatePopup::DeviceToday() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    using namespace std::chrono;
    // tm counts years from 1900 and months from 0, so 70 and 0 mean January 1970. Treating the
    // local date as sys_days gives a number that changes at local midnight: 2 January 1970 yields
    // 1.
    year_month_day date{year(local.tm_year + 1900), month(static_cast<unsigned>(local.tm_mon + 1)),
                        day(static_cast<unsigned>(local.tm_mday))};
    return sys_days(date).time_since_epoch().count();
}

void SimpleRatePopup::NoteAppStart() {
    // Counted on the first use of a run: the store is loaded by then, whatever order the app set up in.
    if (countedStart_) return;
    countedStart_ = true;
    store_.Set(kAppStartsKey, store_.Get(kAppStartsKey) + 1);
}

void SimpleRatePopup::CountCustomEvent() {
    NoteAppStart();
    store_.Set(kEventsKey, store_.Get(kEventsKey) + 1);
}

bool SimpleRatePopup::RequestShow() {
    NoteAppStart();
    // Asking again while the prompt is open is not counted as a request.
    if (showing_) return true;
    // Refused requests count too: with the default of 3, the first two calls store 1 and 2 and
    // return false, and the third gets past this rule.
    int requests = store_.Get(kRequestsKey) + 1;
    store_.Set(kRequestsKey, requests);
    if (store_.Get(kDoneKey) != 0) return false;
    if (requests < options_.requestsBeforeFirstShow) return false;
    int64_t today = options_.today();
    // Has tells "never shown" apart from a stored day. Only an equal day number refuses.
    if (store_.Has(kLastDayKey) && store_.Get(kLastDayKey) == static_cast<int>(today)) return false;
    store_.Set(kLastDayKey, static_cast<int>(today));
    store_.Set(kShownKey, store_.Get(kShownKey) + 1);
    showing_ = true;
    ShowPrompt(true);
    Log::Info("rate popup: shown");
    return true;
}

void SimpleRatePopup::Choose(Choice choice) {
    if (!showing_) return;
    // Cleared first, so a second answer to the same prompt stops at the check above.
    showing_ = false;
    ShowPrompt(false);
    switch (choice) {
        // Stores nothing, so the prompt may come back on another day.
        case Choice::Later:
            Log::Info("rate popup: later");
            return;
        case Choice::Never:
            Log::Info("rate popup: never");
            store_.Set(kDoneKey, 2);
            return;
        case Choice::Rate:
            break;
    }
    Log::Info("rate popup: rate");
    if (!gate_) {
        Log::Warning("rate popup: no parental gate is installed, so the store link stays closed");
        return;
    }
    if (storeLink_.empty()) {
        Log::Warning("rate popup: the game gave no store link, so there is nothing to open");
        return;
    }
    // The callback captures the world, the store and a copy of the link instead of this, so a gate
    // that answers late does not depend on the popup. The done mark is set only inside it, so a
    // gate that is not passed leaves future prompts possible.
    World* world = &world_;
    KeyValueStore* store = &store_;
    std::string link = storeLink_;
    gate_([world, store, link] {
        store->Set(kDoneKey, 1);
        Device::Of(*world).OpenLink(link);
    });
}

Node* SimpleRatePopup::Button(Choice choice) const {
    return buttons_[static_cast<int>(choice)].Get();
}

void SimpleRatePopup::ShowPrompt(bool show) {
    // Hiding never builds the prompt. Without UI the handle stays empty, and the next show tries
    // again.
    if (show && !prompt_) MakePrompt();
    if (Node* p = prompt_.Get()) p->SetActive(show);
}

void SimpleRatePopup::MakePrompt() {
    if (!world_.FindService<UiService>()) return;  // no UI in this world: the rules still run
    Node* root = world_.CreateNode("RatePrompt");
    root->SetActive(false);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = kSortingOrder;
    canvas->expand = true;  // the whole prompt on any screen shape
    // The dimmer covers the screen and catches every tap that misses the buttons.
    Node* dim = world_.CreateNode("Dim", root);
    dim->AddComponent<UiRect>()->Stretch();
    dim->AddComponent<UiImage>()->color = Color{0, 0, 0, 0.55f};
    Node* panel = world_.CreateNode("Panel", root);
    Rectangle(panel, {0, 0}, {820, 460});
    panel->AddComponent<UiImage>()->picture = PictureCache::Load("art/ui_panel.svg");
    Label(world_, panel, "Question", "Do you enjoy the game?\nA rating in the store helps us make more.",
          {0, 120}, {720, 120}, 30);
    struct Spec {
        const char* name;
        const char* picture;
        const char* label;
        float x;
        Choice choice;
    };
    const Spec specs[3] = {{"Rate", "art/ui_btn_rate.svg", "Rate", -250, Choice::Rate},
                           {"Later", "art/ui_btn_later.svg", "Later", 0, Choice::Later},
                           {"Never", "art/ui_btn_no.svg", "Never", 250, Choice::Never}};
    for (const Spec& s : specs) {
        Node* b = world_.CreateNode(s.name, panel);
        Rectangle(b, {s.x, -40}, {170, 170});
        b->AddComponent<UiImage>()->picture = PictureCache::Load(s.picture);
        Choice choice = s.choice;
        b->AddComponent<UiButton>()->onClick.Add([this, choice] { Choose(choice); });
        Label(world_, panel, (std::string(s.name) + "Label").c_str(), s.label, {s.x, -160}, {220, 50}, 28);
        buttons_[static_cast<int>(s.choice)] = b;
    }
    world_.KeepAcrossLoads(root);
    prompt_ = root;
}

}  // namespace rt
