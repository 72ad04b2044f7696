#include "game/shell/mainmenu.hpp"

#include "game/core/game_manager.hpp"
#include "game/shell/open_panels.hpp"
#include "game/shell/setting_popup.hpp"
#include "game/shell/shell_support.hpp"
#include "runtime/device/device.hpp"
#include "runtime/input/input_service.hpp"
#include "runtime/render/camera.hpp"
#include "runtime/tween/tween.hpp"
#include "runtime/ui/ui_rect.hpp"
#include "runtime/ui/ui_tween.hpp"

namespace game {

void mainmenu::Describe(rt::KindBuilder<mainmenu>& k) {
    k.Field("title1", &mainmenu::title1)
        .Field("title2", &mainmenu::title2)
        .Field("policypanel", &mainmenu::policypanel)
        .Field("escape_panel", &mainmenu::escape_panel)
        .Field("set_panel", &mainmenu::set_panel)
        .Field("rate", &mainmenu::rate)
        .Field("policy", &mainmenu::policy)
        .Field("setting", &mainmenu::setting)
        .Field("play", &mainmenu::play)
        .Field("set", &mainmenu::set)
        .Field("logo", &mainmenu::logo)
        .Field("character1", &mainmenu::character1)
        .Field("character2", &mainmenu::character2)
        .Method("playfunc", &mainmenu::playfunc)
        .Method("policy_on", &mainmenu::policy_on)
        .Method("policy_off", &mainmenu::policy_off)
        .Method("quit_panel", &mainmenu::quit_panel)
        .Method("noQuit", &mainmenu::noQuit)
        .Method("Quit", &mainmenu::Quit)
        .Method("on_set_on", &mainmenu::on_set_on)
        .Method("play_active", &mainmenu::play_active)
        .Method("StartGame", &mainmenu::StartGame)
        .Method("load", &mainmenu::load);
}

void mainmenu::Awake() {
    // Every visit of the menu answers the back key: the hold the play button put on it belonged to the
    // visit that pressed it. A privacy step still waiting sets it again when it starts.
    GameManager::Instance().ForTutorial = false;
}

void mainmenu::Start() {
    ShellSupport::SetPref("Level1", 1);
    if (rt::Camera* cam = rt::Camera::Main(GetWorld()))
        set = rt::Handle<SettingPopup>(cam->GetNode().GetComponent<SettingPopup>());
    if (auto* input = GetWorld().FindService<rt::InputService>()) input->SetMultiTouch(false);
    rt::Device::Of(GetWorld()).SetKeepAwake(true);
    // The destination that the loading screen opens later; load itself goes to scene 1.
    GameManager::Instance().loading = 2;
    // The buttons stay locked during the intro: play is released when it has finished growing, the
    // other three in StartGame.
    for (auto* n : {setting.Get(), rate.Get(), policy.Get(), play.Get()})
        ShellSupport::SetInteractable(n, false);

    // The intro: everything moves together for 1 s.
    if (title1) rt::Tween::Rotate(title1, rt::Vec3{0, 0, 0}, 1.0f);
    if (title2) rt::Tween::Rotate(title2, rt::Vec3{0, 0, 0}, 1.0f);
    if (character1) rt::Tween::MoveX(character1, -5.4f, 1.0f);
    if (character2) rt::Tween::MoveX(character2, 3.2f, 1.0f);
    if (!logo) return;
    // The tweens may finish after the menu is gone, so the callbacks hold a handle and check it at
    // each step.
    rt::Handle<mainmenu> self(this);
    // The steps run one after another: the logo drops for 1 s, play moves and grows for 1 s, and
    // StartGame follows 0.1 s later, about 2.1 s after the start.
    rt::Tween::MoveY(logo, 1.0f, 1.0f).OnComplete([self] {
        mainmenu* m = self.Get();
        if (!m) return;
        ShellSupport::EnableAnimator(m->logo.Get());
        rt::Node* p = m->play.Get();
        if (!p) return;
        // A UI button moves through its anchored position; anything else through its node.
        if (auto* r = p->GetComponent<rt::UiRect>())
            rt::UiTween::AnchorPosY(*r, -300, 1.0f);
        else
            rt::Tween::LocalMoveY(p, -300, 1.0f);
        // Starts together with the move above and lasts as long, so its completion also marks the
        // end of the move.
        rt::Tween::Scale(p, 1.2f, 1.0f).OnComplete([self] {
            mainmenu* m = self.Get();
            if (!m) return;
            ShellSupport::SetInteractable(m->play.Get(), true);
            ShellSupport::EnableAnimator(m->play.Get());
            m->Invoke("StartGame", 0.1f);
        });
    });
}

// Ends the intro by releasing the three side buttons; play is already usable by now.
void mainmenu::StartGame() {
    for (auto* n : {setting.Get(), rate.Get(), policy.Get()}) ShellSupport::SetInteractable(n, true);
    ShellSupport::EnableAnimator(policy.Get());
    ShellSupport::EnableAnimator(rate.Get());
}

void mainmenu::playfunc() {
    GameManager& gm = GameManager::Instance();
    gm.loading = 2;
    // Locked at once so that a second tap cannot start another chain of tweens and loads.
    ShellSupport::SetInteractable(play.Get(), false);
    ShellSupport::Click();
    for (auto* n : {setting.Get(), policy.Get(), rate.Get()}) ShellSupport::SetActive(n, false);
    // From here Update ignores the back key, and ForEscape makes policy_on return early, so no
    // panel opens while the scene is about to change.
    gm.ForTutorial = true;
    gm.ForEscape = true;
    // With no play button there is nothing to animate, so the load is scheduled directly.
    if (!play) {
        Invoke("load", 0.2f);
        return;
    }
    rt::Handle<mainmenu> self(this);
    // The button swells to 1.05 for 0.2 s and returns to 1.0 for 0.2 s; with the final delay, the
    // load comes about 0.6 s after the tap.
    rt::Tween::Scale(play, 1.05f, 0.2f).OnComplete([self] {
        mainmenu* m = self.Get();
        if (!m || !m->play) return;
        rt::Tween::Scale(m->play, 1.0f, 0.2f).OnComplete([self] {
            mainmenu* m = self.Get();
            if (!m) return;
            // Stops the tweens still running in this world before the scene is replaced; the load
            // is an Invoke, not a tween, and is scheduled afterwards.
            rt::Tween::KillAll(m->GetWorld());
            m->Invoke("load", 0.2f);
        });
    });
}

void mainmenu::load() {
    ShellSupport::LoadScene(GetWorld(), 1);
}

void mainmenu::policy_on() {
    if (GameManager::Instance().ForEscape) return;
    ShellSupport::Click();
    ShellSupport::SetActive(policypanel.Get(), true);
    if (rt::Node* p = policypanel.Get()) {
        rt::Handle<mainmenu> self(this);
        OpenPanels::Opened(*p, [self] {
            if (mainmenu* m = self.Get()) m->policy_off();
        });
    }
}

void mainmenu::policy_off() {
    GameManager::Instance().ForEscape = false;
    ShellSupport::Click();
    ShellSupport::SetActive(policypanel.Get(), false);
}

void mainmenu::quit_panel() {
    ShellSupport::SetActive(escape_panel.Get(), true);
    if (rt::Node* p = escape_panel.Get()) {
        rt::Handle<mainmenu> self(this);
        OpenPanels::Opened(*p, [self] {
            if (mainmenu* m = self.Get()) m->noQuit();
        });
    }
    ShellSupport::Click();
}

void mainmenu::noQuit() {
    ShellSupport::SetActive(escape_panel.Get(), false);
    // Lowered along with the panel, otherwise policy_on would go on refusing to open.
    GameManager::Instance().ForEscape = false;
    ShellSupport::Click();
}

void mainmenu::Quit() {
    rt::Device::Of(GetWorld()).RequestQuit();
    ShellSupport::Click();
}

void mainmenu::on_set_on() {
    GameManager::Instance().ForEscape = false;
}

void mainmenu::play_active() {
    ShellSupport::SetInteractable(play.Get(), true);
}

void mainmenu::Update() {
    auto* input = GetWorld().FindService<rt::InputService>();
    if (!input || !input->BackKeyDown()) return;
    // The panel on top goes first, whichever it is (the parental gate over the settings, a policy text
    // over the privacy step): the back key never reaches what lies under an open panel.
    if (OpenPanels::CloseTopmost(GetWorld())) {
        ShellSupport::Click();
        return;
    }
    if (GameManager::Instance().ForTutorial) return;
    rt::Node* sp = set_panel.Get();
    rt::Node* pp = policypanel.Get();
    rt::Node* ep = escape_panel.Get();
    if (sp && sp->ActiveInHierarchy() && GameManager::Instance().ForEscape) {
        if (SettingPopup* s = set.Get()) s->settingPanelClose();
    } else if (pp && pp->ActiveInHierarchy()) {
        policy_off();
    } else if (ep && ep->ActiveInHierarchy()) {
        noQuit();
    } else {
        quit_panel();
    }
    ShellSupport::Click();
}

}  // namespace game
