#include "shell_room.hpp"

#include <algorithm>
#include <array>

#include "game/core/core_registration.hpp"
#include "game/interaction/interaction_registration.hpp"
#include "game/interaction/sound_manager.hpp"
#include "game/shell/bg_sound_controller.hpp"
#include "game/shell/shell_registration.hpp"
#include "runtime/anim/animator.hpp"
#include "runtime/audio/audio_clip.hpp"
#include "runtime/core/statics.hpp"
#include "runtime/render/camera.hpp"
#include "runtime/ui/canvas.hpp"
#include "runtime/ui/ui_rect.hpp"
#include "runtime/ui/ui_text.hpp"
#include "test_runtime.hpp"

namespace game::test {

void ShellTest::SetUp() {
    rt::StaticsRegistry::ResetAll();
}

void ShellTest::TearDown() {
    // The room goes first, so its components are destroyed while the statics they use are still
    // there.
    room.reset();
    rt::StaticsRegistry::ResetAll();
}

ShellRoom& ShellTest::NewRoom(const std::string& assets) {
    room.reset();
    room = std::make_unique<ShellRoom>(assets);
    return *room;
}

ShellRoom::ShellRoom(const std::string& assets) {
    RegisterCoreComponents();
    RegisterInteractionComponents();
    RegisterShellComponents();
    // A calendar the test turns.
    recording = &rt::test::InstallTestRuntime(world, [&](rt::RuntimeContext& context) {
        context.assets = assets;
        context.ratePopup.today = [this] { return today; };
    });
    input = &rt::InputService::Of(world);
    device = &rt::Device::Of(world);
    ads = dynamic_cast<rt::SimulatedAdsProvider*>(rt::AdsProvider::Find(world));
    ratePopup = dynamic_cast<rt::SimpleRatePopup*>(rt::RatePopup::Find(world));
    Hold();
}

ShellRoom::~ShellRoom() = default;

std::shared_ptr<rt::Picture> ShellRoom::Pic(const std::string& name) {
    // A tiny valid SVG, named so a test can tell pictures apart.
    return rt::Picture::FromMemory(name, "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>");
}

std::shared_ptr<rt::AudioClip> ShellRoom::Clip(const std::string& name, float seconds) {
    return rt::AudioClip::Placeholder(name, seconds);
}

rt::Node* ShellRoom::Canvas() {
    // Made on first use and then shared, so the builders can be called in differing order.
    if (!canvas_) {
        canvas_ = world.CreateNode("Canvas");
        canvas_->AddComponent<rt::Canvas>();
    }
    return canvas_;
}

rt::UiButton* ShellRoom::MakeButton(const std::string& name, rt::Vec2 pos, rt::Node* parent) {
    rt::Node* n = world.CreateNode(name, parent ? parent : Canvas());
    auto* r = n->AddComponent<rt::UiRect>();
    r->anchoredPosition = pos;
    r->sizeDelta = {160, 160};
    // The picture carries the button's name, which lets a test see whether something replaced it.
    n->AddComponent<rt::UiImage>()->picture = Pic(name + ".svg");
    return n->AddComponent<rt::UiButton>();
}

SettingPopup* ShellRoom::MakeSettings() {
    camera = world.CreateNode("Main Camera");
    camera->SetTag("MainCamera");
    camera->SetPosition({0, 0, -10});
    camera->AddComponent<rt::Camera>();
    settings = camera->AddComponent<SettingPopup>();
    settings->GooglePackage = "com.example.playhouse";

    settingsButton = MakeButton("SettingsButton", {540, 260});
    panel = world.CreateNode("SettingsPanel", Canvas());
    auto* pr = panel->AddComponent<rt::UiRect>();
    pr->Stretch();
    panel->AddComponent<rt::UiImage>();
    musicButton = MakeButton("MusicButton", {-300, 0}, panel);
    volumeButton = MakeButton("VolumeButton", {0, 0}, panel);
    vibrationButton = MakeButton("VibrationButton", {300, 0}, panel);
    nextButton = MakeButton("NextButton", {540, -260});
    nextButton->GetNode().SetActive(false);

    rt::Node* f = world.CreateNode("Filler", Canvas());
    f->AddComponent<rt::UiRect>()->Stretch();
    filler = f->AddComponent<rt::UiImage>();
    filler->raycastTarget = false;
    f->AddComponent<rt::Animator>();

    rt::Node* gatePanel = world.CreateNode("GatePanel", Canvas());
    gatePanel->AddComponent<rt::UiRect>()->Stretch();
    gatePanel->AddComponent<rt::UiImage>();
    rt::Node* words = world.CreateNode("Question", gatePanel);
    words->AddComponent<rt::UiRect>()->anchoredPosition = {0, 150};
    auto* question = words->AddComponent<rt::UiText>();
    question->raycastTarget = false;
    gate = Canvas()->AddComponent<ParentalGate>();
    gate->panel = gatePanel;
    gate->question = question;
    for (int i = 0; i < 4; ++i) {
        rt::UiButton* key = MakeButton("Digit" + std::to_string(i),
                                       {-300.0f + 200.0f * static_cast<float>(i), -100}, gatePanel);
        rt::Node* label = world.CreateNode("Label", &key->GetNode());
        label->AddComponent<rt::UiRect>()->Stretch();
        label->AddComponent<rt::UiText>()->raycastTarget = false;
        key->onClickCalls.push_back(
            {rt::Handle<rt::Node>(Canvas()), "ParentalGate", "PressDigit", rt::MethodArg(i)});
        gateDigits.push_back(key);
        gate->digitButtons.emplace_back(key);
    }

    extra = world.CreateNode("Extra");
    auto* ex = extra->AddComponent<rt::AudioSource>();
    ex->clip = Clip("extra_loop.wav", 2);
    ex->loop = true;

    settings->SettingPanelPopup = panel;
    settings->set_btn_main = &settingsButton->GetNode();
    settings->next_btn = &nextButton->GetNode();
    settings->MusicButton = musicButton;
    settings->MusicOn = Pic("music_on.svg");
    settings->MusicOff = Pic("music_off.svg");
    settings->VolumeButton = volumeButton;
    settings->VolumeOn = Pic("sound_on.svg");
    settings->VolumeOff = Pic("sound_off.svg");
    settings->VibrationButton = vibrationButton;
    settings->VibrationOn = Pic("vibration_on.svg");
    settings->VibrationOff = Pic("vibration_off.svg");
    settings->extraAudio = {extra};
    settings->filler = filler;
    return settings;
}

void ShellRoom::MakeSounds() {
    sounds = world.CreateNode("Sounds");
    auto* sm = sounds->AddComponent<SoundManager>();
    effectSource = world.CreateNode("EffectSource", sounds);
    auto* fx = effectSource->AddComponent<rt::AudioSource>();
    // Neither source may start by itself, or the play counts and volumes would include sounds
    // nobody asked for.
    fx->playOnAwake = false;
    loopSource = world.CreateNode("LoopSource", sounds);
    auto* lp = loopSource->AddComponent<rt::AudioSource>();
    lp->playOnAwake = false;
    lp->loop = true;
    sm->effectSource = fx;
    sm->loopSource = lp;
    sm->buttonClick = Clip("button_click.wav");
    sm->SelectClick = Clip("select_click.wav");
}

rt::Node* ShellRoom::MakeMusic(const std::string& name) {
    music = world.CreateNode(name);
    // The keeper first: a second copy goes before its music could start.
    music->AddComponent<BgSoundController>();
    auto* src = music->AddComponent<rt::AudioSource>();
    src->clip = Clip("music_menu_loop.wav", 16);
    src->loop = true;
    return music;
}

MobAdsNetwork* ShellRoom::MakeAds() {
    rt::Node* n = world.CreateNode("Ads");
    net = n->AddComponent<MobAdsNetwork>();
    net->PackageName = "com.example.playhouse";
    net->InterstitialIds = {"inter-a", "inter-b"};
    return net;
}

void ShellRoom::Seconds(double seconds) {
    // Rounds up to whole frames without adding one to an exact time: 0.5 s gives 30 + 0.999, cut
    // to 30, while 0.51 s gives 30.6 + 0.999, cut to 31.
    int n = static_cast<int>(seconds / kDt + 0.999);
    Frames(n);
}

static rt::Vec2 CentreOf(rt::Node* node) {
    auto* r = node->GetComponent<rt::UiRect>();
    // A node without a UiRect falls back to a default rectangle; the node itself must not be null.
    rt::Rect s = r ? r->ScreenRect() : rt::Rect{};
    return {s.x + s.w / 2, s.y + s.h / 2};
}

void ShellRoom::Tap(rt::Node* node) {
    // The point is fixed once, so the release lands where the press did even if the press moves
    // the element. The layout must be up to date before this call.
    rt::Vec2 p = CentreOf(node);
    input->InjectPointer(rt::InputService::PointerAction::Down, p);
    // The press gets a frame of its own so that the UI sees it before the release arrives.
    Frame();
    input->InjectPointer(rt::InputService::PointerAction::Up, p);
    Frame();
}

void ShellRoom::Hold(rt::Node* node, double seconds, bool keepDown) {
    rt::Vec2 p = CentreOf(node);
    input->InjectPointer(rt::InputService::PointerAction::Down, p);
    Frame();
    Seconds(seconds);
    // The pointer stays down for later frames, so the test can go on while the press lasts.
    if (keepDown) return;
    input->InjectPointer(rt::InputService::PointerAction::Up, p);
    Frame();
}

void ShellRoom::Back() {
    input->InjectBack();
    Frame();
}

float ShellRoom::Volume(rt::Node* n) const {
    auto* s = n ? n->GetComponent<rt::AudioSource>() : nullptr;
    // -1 lies outside the volume range, so a missing node or source cannot pass for a silent one.
    return s ? s->volume : -1;
}

void ShellRoom::TapGateDigit(int digit) {
    const std::vector<int>& shown = gate->Shown();
    const auto it = std::find(shown.begin(), shown.end(), digit);
    if (it != shown.end()) Tap(&gateDigits[static_cast<size_t>(it - shown.begin())]->GetNode());
}

void ShellRoom::AnswerGate() {
    const std::array<int, 2> asked = gate->Asked();
    for (int d : asked) TapGateDigit(d);
}

}  // namespace game::test
