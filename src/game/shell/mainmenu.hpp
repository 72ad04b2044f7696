#pragma once
// mainmenu: the main menu's controller (build index 0). It plays the intro (titles turn upright, the
// two characters walk in, the logo drops, the play button grows in) with every button locked until it
// ends, sends play through the loading screen to the level selection, opens and closes the privacy
// and quit panels, quits the app, and answers the back key: it closes the open panel, or opens the
// quit panel when none is open (the panel on top first: see OpenPanels).
//
// Talks to: GameManager (`loading`, ForEscape, ForTutorial), SettingPopup on the main camera (the
// back key closes its panel), the tween library, the device (keep awake, quit), the input (multi-touch
// off), the key-value store ("Level1") and SoundManager (clicks).
#include "runtime/scene/registry.hpp"
#include "runtime/time/behaviour.hpp"

namespace game {

class SettingPopup;

class mainmenu : public rt::Behaviour {
    RT_COMPONENT(mainmenu)

  public:
    rt::Handle<rt::Node> title1, title2;
    rt::Handle<rt::Node> policypanel;
    rt::Handle<rt::Node> escape_panel;
    rt::Handle<rt::Node> set_panel;
    rt::Handle<rt::Node> rate, policy, setting, play;
    rt::Handle<SettingPopup> set;
    rt::Handle<rt::Node> logo;
    rt::Handle<rt::Node> character1, character2;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Bound to buttons.
    void playfunc();
    void policy_on();
    void policy_off();
    void quit_panel();
    void noQuit();
    void Quit();
    void on_set_on();
    void play_active();
    // Called by name after a delay.
    void StartGame();
    void load();

    static void Describe(rt::KindBuilder<mainmenu>& k);
};

}  // namespace game
