// The menu, the level selection, the loading screen and the small shell pieces, in scenes built in
// code. Scene changes themselves are checked end to end with the play binary (tests/e2e/shell_*).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "game/core/game_manager.hpp"
#include "game/shell/back_button_script.hpp"
#include "game/shell/bg_sound_controller.hpp"
#include "game/shell/load_next_scene.hpp"
#include "game/shell/loading.hpp"
#include "game/shell/mainmenu.hpp"
#include "game/shell/safe_area_detection.hpp"
#include "game/shell/safe_area_panel.hpp"
#include "game/shell/selection.hpp"
#include "game/shell/splash_controller.hpp"
#include "runtime/ads/interstitial_ad.hpp"
#include "runtime/anim/animation_clip.hpp"
#include "runtime/anim/animator.hpp"
#include "runtime/ui/ui_rect.hpp"
#include "runtime/ui/ui_text.hpp"
#include "shell_room.hpp"

namespace game::test {
namespace {

using rt::KeyValueStore;

// The splash test gives the animator one clip object and the controller another with the same
// name, so the name is all that links a clip to its animator state.
std::shared_ptr<rt::AnimationClip> NamedClip(const std::string& name) {
    auto c = std::make_shared<rt::AnimationClip>();
    c->name = name;
    c->length = 1;
    return c;
}

// ---- Main menu.

class MenuTest : public ShellTest {
  protected:
    // Builds the whole menu in code, wakes it and runs one frame. The intro is therefore already
    // under way when a test gets the room, and the seconds a test then runs count from there.
    ShellRoom& Room() {
        ShellRoom& r = NewRoom();
        r.MakeSounds();
        r.MakeSettings();
        rt::Node* n = r.world.CreateNode("Menu");
        menu = n->AddComponent<mainmenu>();
        // The animator starts disabled, so AnimatorOn() turning true later shows that the menu
        // itself switched it on. The lambda returns the node because the menu's fields refer to
        // nodes, not buttons.
        auto withAnimator = [&](rt::UiButton* b) {
            b->GetNode().AddComponent<rt::Animator>()->SetEnabled(false);
            return &b->GetNode();
        };
        rt::UiButton* playButton = r.MakeButton("Play", {0, 200});
        // The click is bound by component and method name as strings, which the compiler does not
        // check: renaming playfunc means changing this line too.
        playButton->onClickCalls.push_back({rt::Handle<rt::Node>(n), "mainmenu", "playfunc", {}});
        menu->play = withAnimator(playButton);
        menu->policy = withAnimator(r.MakeButton("Policy", {-500, -250}));
        menu->rate = withAnimator(r.MakeButton("Rate", {-300, -250}));
        menu->setting = &r.MakeButton("Setting", {500, 250})->GetNode();
        policyPanel = r.world.CreateNode("PolicyPanel", r.Canvas());
        quitPanel = r.world.CreateNode("QuitPanel", r.Canvas());
        policyPanel->SetActive(false);
        quitPanel->SetActive(false);
        menu->policypanel = policyPanel;
        menu->escape_panel = quitPanel;
        menu->set_panel = r.panel;
        for (const char* name : {"Title1", "Title2"}) {
            rt::Node* t = r.world.CreateNode(name);
            // Turned away from its resting angle, so that reading 0 degrees after the intro proves
            // the title was really rotated. The characters and the logo below likewise start away
            // from where they end: x goes from -12 to -5.4 and from 12 to 3.2, the logo's y from 8
            // to 1.
            t->SetEuler({0, 0, 40});
            (name[5] == '1' ? menu->title1 : menu->title2) = t;
        }
        menu->character1 = r.world.CreateNode("Character1");
        menu->character1->SetPosition({-12, -2, 0});
        menu->character2 = r.world.CreateNode("Character2");
        menu->character2->SetPosition({12, -2, 0});
        menu->logo = r.world.CreateNode("Logo");
        menu->logo->SetPosition({0, 8, 0});
        menu->logo->AddComponent<rt::Animator>()->SetEnabled(false);
        r.Wake();
        r.Frame();
        return r;
    }
    // Counts from the start of the recording, intro included, so a test notes the value first and
    // compares the difference.
    int Clicks() const { return room->recording->PlayCount("button_click.wav"); }
    // The node must carry a UiButton, since the result of the lookup is used without a check.
    bool Interactable(const rt::Handle<rt::Node>& n) const {
        return n->GetComponent<rt::UiButton>()->interactable;
    }
    bool AnimatorOn(const rt::Handle<rt::Node>& n) const {
        return n->GetComponent<rt::Animator>()->Enabled();
    }

    // These three are filled in by Room(), so a test has to call it before using them.
    mainmenu* menu = nullptr;
    rt::Node* policyPanel = nullptr;
    rt::Node* quitPanel = nullptr;
};

TEST_F(MenuTest, IntroKeepsEveryButtonLockedUntilPlayHasGrown) {
    ShellRoom& r = Room();
    EXPECT_EQ(KeyValueStore::Game().Get("Level1"), 1);
    // This is the build index the loading screen goes to next. In the build list of
    // scene_flow_test.cpp MainMenu is 0, Loading 1 and LevelSelection 2, so play leads to the
    // level selection.
    EXPECT_EQ(GameManager::Instance().loading, 2);
    EXPECT_TRUE(r.device->KeepAwake());
    EXPECT_FALSE(r.input->MultiTouch());
    EXPECT_EQ(menu->set.Get(), r.settings);
    for (auto* n : {&menu->play, &menu->policy, &menu->rate, &menu->setting}) EXPECT_FALSE(Interactable(*n));

    r.Seconds(1.05);  // titles, characters and logo are in place; play starts to grow
    EXPECT_NEAR(menu->title1->Euler().z, 0, 0.01);
    EXPECT_NEAR(menu->character1->Position().x, -5.4, 1e-4);
    EXPECT_NEAR(menu->character2->Position().x, 3.2, 1e-4);
    EXPECT_NEAR(menu->logo->Position().y, 1, 1e-4);
    EXPECT_TRUE(AnimatorOn(menu->logo));
    EXPECT_FALSE(Interactable(menu->play)) << "pressing play during the intro is impossible";

    // About 2.05 s into the intro: play has reached its full scale of 1.2 and is unlocked, while
    // the setting button is still locked. The unlocking comes in two steps, and this check falls
    // between them.
    r.Seconds(1.0);
    EXPECT_TRUE(Interactable(menu->play));
    EXPECT_TRUE(AnimatorOn(menu->play));
    EXPECT_NEAR(menu->play->LocalScale().x, 1.2, 1e-4);
    EXPECT_NEAR(menu->play->GetComponent<rt::UiRect>()->anchoredPosition.y, -300, 1e-3);
    EXPECT_FALSE(Interactable(menu->setting));
    // At about 2.2 s the remaining buttons are free as well. The other menu tests run 2.5 s first
    // for this reason; a shorter wait could tap a button that is still locked.
    r.Seconds(0.15);
    for (auto* n : {&menu->policy, &menu->rate, &menu->setting}) EXPECT_TRUE(Interactable(*n));
    EXPECT_TRUE(AnimatorOn(menu->policy));
    EXPECT_TRUE(AnimatorOn(menu->rate));
}

TEST_F(MenuTest, BackKeyClosesWhatIsOpenOrOpensTheQuitPanel) {
    ShellRoom& r = Room();
    r.Seconds(2.5);
    int clicks = Clicks();

    r.Back();  // nothing open: the quit panel
    EXPECT_TRUE(quitPanel->ActiveSelf());
    EXPECT_EQ(Clicks(), clicks + 2) << "the step's click and one more";
    r.Back();  // again: closes it
    EXPECT_FALSE(quitPanel->ActiveSelf());

    // With the policy panel open, one press must have one effect: the panel closes and the quit
    // panel stays shut. Checking both catches a press that is handled twice.
    menu->policy_on();
    ASSERT_TRUE(policyPanel->ActiveSelf());
    r.Back();
    EXPECT_FALSE(policyPanel->ActiveSelf());
    EXPECT_FALSE(quitPanel->ActiveSelf());

    r.settings->settingPanelOpen();  // sets ForEscape and pauses
    ASSERT_TRUE(GameManager::Instance().ForEscape);
    // ForEscape is set here too, yet the press still has to work: it closes the settings panel and
    // lets time run again, without going on to open the quit panel.
    r.Back();
    EXPECT_FALSE(r.panel->ActiveSelf());
    EXPECT_EQ(r.world.TimeScale(), 1);
    EXPECT_FALSE(quitPanel->ActiveSelf());
}

TEST_F(MenuTest, QuitPanelReallyQuits) {
    ShellRoom& r = Room();
    r.Seconds(2.5);
    r.Back();
    EXPECT_FALSE(r.device->QuitRequested());
    // Called directly because the quit panel here is a bare node with no buttons. The wired Yes
    // button is tapped in scene_flow_test.cpp.
    menu->Quit();
    EXPECT_TRUE(r.device->QuitRequested());
}

TEST_F(MenuTest, AfterPlayTheBackKeyAndThePolicyButtonDoNothing) {
    ShellRoom& r = Room();
    r.Seconds(2.5);
    // A real tap, so it depends on the click binding made in Room() and on the intro being over.
    r.Tap(menu->play.Get());
    GameManager& gm = GameManager::Instance();
    EXPECT_TRUE(gm.ForTutorial);
    EXPECT_TRUE(gm.ForEscape);
    EXPECT_FALSE(Interactable(menu->play));
    EXPECT_FALSE(menu->setting->ActiveSelf());
    EXPECT_FALSE(menu->policy->ActiveSelf());
    EXPECT_FALSE(menu->rate->ActiveSelf());
    r.Back();
    EXPECT_FALSE(quitPanel->ActiveSelf());
    menu->policy_on();
    EXPECT_FALSE(policyPanel->ActiveSelf());
    // The press pulse (0.2 s out, 0.2 s back), then the load 0.2 s later.
    EXPECT_FALSE(menu->IsInvoking("load"));
    // The pulse ends at 0.4 s and the load is due at 0.6 s, so 0.45 s falls in the gap where the
    // call is pending but has not run. The pulse leaves the button at scale 1.0, not at the 1.2
    // the intro gave it.
    r.Seconds(0.45);
    EXPECT_TRUE(menu->IsInvoking("load"));
    EXPECT_NEAR(menu->play->LocalScale().x, 1.0, 1e-4);
}

TEST_F(MenuTest, PrivacyPendingBlocksTheBackKey) {
    ShellRoom& r = Room();
    r.Seconds(2.5);
    // Set alone, without ForEscape, to show that this flag by itself is enough to stop the back
    // key from opening the quit panel.
    GameManager::Instance().ForTutorial = true;  // what the privacy popup sets while it waits
    r.Back();
    EXPECT_FALSE(quitPanel->ActiveSelf());
}

// ---- Level selection.

TEST_F(ShellTest, TwoQuickTapsOnTwoLevelsChooseTheFirst) {
    ShellRoom& r = NewRoom();
    r.MakeSounds();
    rt::Node* n = r.world.CreateNode("Selection");
    auto* sel = n->AddComponent<selection>();
    rt::UiButton* a = r.MakeButton("Level3", {-200, 0});
    rt::UiButton* b = r.MakeButton("Level4", {200, 0});
    int level = 3;
    for (rt::UiButton* button : {a, b}) {
        // The level is read here before the increment below, so both parts of a button agree: the
        // first gets 3 for OnSelect and for SceneToLoad, the second gets 4 for both.
        button->onClickCalls.push_back(
            {rt::Handle<rt::Node>(n), "selection", "OnSelect", rt::MethodArg{level}});
        auto* lns = button->GetNode().AddComponent<LoadNextScene>();
        lns->SceneToLoad = level++;
        lns->IsSetting = true;
        sel->btns.push_back(button);
    }
    r.Wake();
    r.Frame();
    r.Tap(&a->GetNode());
    // The first tap has locked both buttons, so this one must change nothing. Had it got through,
    // the level would read 4 and the select sound would have played twice.
    r.Tap(&b->GetNode());
    EXPECT_EQ(GameManager::Instance().loading, 3);
    EXPECT_EQ(GameManager::Instance().SelectedLevel, 3);
    EXPECT_FALSE(a->interactable);
    EXPECT_FALSE(b->interactable);
    EXPECT_EQ(r.recording->PlayCount("select_click.wav"), 1);
    EXPECT_EQ(r.recording->PlayCount("button_click.wav"), 1);
    EXPECT_TRUE(sel->IsInvoking("next"));
}

// ---- Loading screen.

class LoadingTest : public ShellTest {
  protected:
    // What the screen showed about 2.1 s in, copied out before the pass runs on to its end.
    struct Result {
        std::string caption;
        bool adShown;
    };
    /// One pass of the loading screen with the pass counter at `passes`.
    Result Pass(int passes, bool online, bool loaded) {
        ShellRoom& r = NewRoom();
        r.MakeSounds();
        r.MakeSettings();
        r.MakeAds();
        // Writing the counter directly lets any pass be tested without playing the ones before it.
        GameManager::Instance().ads = passes;
        if (!online) r.device->SetReachability(rt::Reachability::NotReachable);
        // This member is not part of the room, so each pass points it at an advertisement from its
        // own room's network.
        MobAdsNetwork::interstitial = r.ads->CreateInterstitial("inter-a");
        if (loaded) {
            // An advertisement needs the network to load, so the connection is opened for the load
            // and cut again afterwards. That is how the offline case comes to hold a loaded one.
            // It happens before the screen exists, so the 0.6 s do not count towards its timing.
            r.device->SetReachability(rt::Reachability::ViaLocalNetwork);
            (*MobAdsNetwork::interstitial)->LoadAd({});
            r.Seconds(0.6);
            if (!online) r.device->SetReachability(rt::Reachability::NotReachable);
        }
        rt::Node* screen = r.world.CreateNode("LoadingScreen");
        auto* l = screen->AddComponent<loading>();
        rt::Node* caption = r.world.CreateNode("Caption", r.Canvas());
        caption->AddComponent<rt::UiRect>();
        // A third picture, different from both captions the screen can set, so that a caption left
        // untouched can be told from one that was written.
        caption->AddComponent<rt::UiImage>()->picture = ShellRoom::Pic("as_drawn.svg");
        l->Loading = caption;
        l->LoadingText = ShellRoom::Pic("loading.svg");
        l->loadingadtext = ShellRoom::Pic("loading_ad.svg");
        r.world.SetTimeScale(0);  // left paused by the scene before
        r.Wake();
        r.Frame();
        EXPECT_EQ(r.world.TimeScale(), 1);
        r.Seconds(2.1);
        Result out{caption->GetComponent<rt::UiImage>()->picture->Path(), r.ads->FullScreenShowing()};
        r.Seconds(2.0);
        EXPECT_EQ(GameManager::Instance().ads, passes + 1) << "every pass counts when it moves on";
        return out;
    }
};

TEST_F(LoadingTest, AnAdvertisementIsOfferedOnEveryThirdPassFromTheFourthOn) {
    for (int passes = 0; passes < 10; ++passes) {
        Result r = Pass(passes, true, true);
        // Passes 3, 6 and 9 on the counter are turns, which are the 4th, 7th and 10th screens
        // shown. The check for more than 0 is needed because 0 % 3 is also 0, and the first screen
        // must not be a turn.
        bool adTurn = passes > 0 && passes % 3 == 0;
        EXPECT_EQ(r.caption, adTurn ? "loading_ad.svg" : "loading.svg") << "pass " << passes + 1;
        EXPECT_EQ(r.adShown, adTurn) << "pass " << passes + 1;
    }
}

TEST_F(LoadingTest, OnAnAdTurnOnlyALoadedAdAndANetworkBringTheAd) {
    // Both cases use counter 3, which is a turn, so the missing load or the missing network alone
    // accounts for the result.
    Result notLoaded = Pass(3, true, false);
    EXPECT_EQ(notLoaded.caption, "loading.svg");
    EXPECT_FALSE(notLoaded.adShown);
    Result offline = Pass(3, false, true);
    EXPECT_EQ(offline.caption, "as_drawn.svg") << "offline, the caption stays as the scene has it";
    EXPECT_FALSE(offline.adShown);
}

TEST_F(LoadingTest, WithoutAnyAdvertisingTheScreenStillMovesOn) {
    ShellRoom& r = NewRoom();
    r.MakeSettings();
    // A counter of 3 makes this an advertisement turn, and the caption node and both caption
    // pictures are left unset. The screen still has to move on after its usual time and count the
    // pass.
    GameManager::Instance().ads = 3;
    rt::Node* screen = r.world.CreateNode("LoadingScreen");
    screen->AddComponent<loading>();
    r.Wake();
    r.Seconds(4.1);
    EXPECT_EQ(GameManager::Instance().ads, 4);
}

// ---- Small pieces.

TEST_F(ShellTest, BackButtonWorksOncePerScene) {
    ShellRoom& r = NewRoom();
    auto* back = r.world.CreateNode("Back")->AddComponent<BackButtonScript>();
    back->goToSceneName = "MainMenu";
    r.Wake();
    r.Frame();
    r.Frames(3);
    EXPECT_FALSE(back->stop) << "no key, nothing happens";
    // The capture spans both presses, so a second request that logged anything would add a second
    // line.
    rt::LogCapture capture;
    r.Back();
    EXPECT_TRUE(back->stop);
    r.Back();
    EXPECT_LE(capture.Lines().size(), 1u) << "a second press asks for nothing more";
}

TEST_F(ShellTest, SafeAreaPanelsFollowTheSafeAreaInTheFrameItChanges) {
    ShellRoom& r = NewRoom();
    r.world.CreateNode("SafeArea")->AddComponent<SafeAreaDetection>();
    auto make = [&](const char* name) {
        rt::Node* n = r.world.CreateNode(name, r.Canvas());
        n->AddComponent<rt::UiRect>()->Stretch();
        return n->AddComponent<SafeAreaPanel>();
    };
    SafeAreaPanel* a = make("PanelA");
    SafeAreaPanel* b = make("PanelB");
    r.Wake();
    r.Frame();
    EXPECT_EQ(a->_rectTransform->anchorMin, (rt::Vec2{0, 0}));
    EXPECT_EQ(a->_rectTransform->anchorMax, (rt::Vec2{1, 1}));
    // Disabled after the first layout, so it keeps the full-screen anchors it already had while
    // the other panel moves.
    b->SetEnabled(false);
    // On a 1280 by 720 screen the anchors are the edges divided by the size: 128/1280 = 0.1 and
    // 36/720 = 0.05 for the minimum, (128+1024)/1280 = 0.9 and (36+648)/720 = 0.95 for the
    // maximum. A single frame follows, so detection and panel must both act within it.
    r.device->SetSafeArea({128, 36, 1024, 648});
    r.Frame();
    EXPECT_EQ(a->_rectTransform->anchorMin, (rt::Vec2{0.1f, 0.05f}));
    EXPECT_EQ(a->_rectTransform->anchorMax, (rt::Vec2{0.9f, 0.95f}));
    EXPECT_EQ(b->_rectTransform->anchorMax, (rt::Vec2{1, 1})) << "a disabled panel does not follow";
}

TEST_F(ShellTest, TheFirstMusicObjectSurvivesAndLaterCopiesGo) {
    ShellRoom& r = NewRoom();
    rt::Node* first = r.MakeMusic();
    r.Wake();
    r.Frame();
    EXPECT_TRUE(r.world.IsPersistent(first));
    r.Hold();
    rt::Node* second = r.MakeMusic();
    // The handle becomes empty when the node is destroyed. The raw pointer would dangle after the
    // next frame and could not be tested.
    rt::Handle<rt::Node> secondHandle(second);
    r.Wake();
    EXPECT_EQ(r.world.FindByName("BgS"), first) << "the copy is not found by the name even before it goes";
    r.Frame();
    EXPECT_FALSE(secondHandle);
    EXPECT_EQ(BgSoundController::Instance(), first->GetComponent<BgSoundController>());
    EXPECT_EQ(r.recording->PlayCount("music_menu_loop.wav"), 1) << "one music, not two";
}

TEST_F(ShellTest, SplashPlaysItsOpeningAndClosingStates) {
    ShellRoom& r = NewRoom();
    rt::Node* n = r.world.CreateNode("Splash");
    auto* anim = n->AddComponent<rt::Animator>();
    // Idle comes first in the list, so ending up in SplashOpen is not just a matter of taking the
    // first clip.
    anim->clips = {NamedClip("Idle"), NamedClip("SplashOpen"), NamedClip("SplashClose")};
    auto* splash = n->AddComponent<SplashController>();
    splash->openingAnimation = NamedClip("SplashOpen");
    splash->closingAnimation = NamedClip("SplashClose");
    r.Wake();
    r.Frame();
    EXPECT_EQ(SplashController::instance->Get(), splash);
    EXPECT_EQ(anim->CurrentState(), "SplashOpen");
    // No frame runs between this call and the check, so the state has to change within the call
    // itself.
    splash->CloseSplash();
    EXPECT_EQ(anim->CurrentState(), "SplashClose");
}

// ---- The parental gate.

class GateTest : public ShellTest {
  protected:
    ShellRoom& Room() {
        ShellRoom& r = NewRoom();
        r.MakeSounds();
        r.MakeSettings();
        r.Wake();
        r.Frame();
        return r;
    }
};

TEST_F(GateTest, RateLinkOpensOnlyOnceTheQuestionIsAnsweredEvenWhilePaused) {
    ShellRoom& r = Room();
    r.settings->settingPanelOpen();  // time scale 0
    r.settings->rate_us();
    r.Frame();
    ASSERT_TRUE(r.gate->IsOpen());
    const std::array<int, 2> asked = r.gate->Asked();
    EXPECT_EQ(r.gate->question->text, ParentalGate::QuestionFor(asked[0], asked[1]));
    // The old way in, a long hold, is one press like any other: here on the first key asked for.
    const std::vector<int>& shown = r.gate->Shown();
    const auto first = std::find(shown.begin(), shown.end(), asked[0]) - shown.begin();
    r.Hold(&r.gateDigits[static_cast<size_t>(first)]->GetNode(), 3.5);
    EXPECT_TRUE(r.device->OpenedLinks().empty()) << "half an answer";
    EXPECT_TRUE(r.gate->IsOpen());
    r.TapGateDigit(asked[1]);
    EXPECT_EQ(r.device->OpenedLinks(), std::vector<std::string>{"market://details?id=com.example.playhouse"});
    EXPECT_FALSE(r.gate->IsOpen());
}

TEST_F(GateTest, AWrongTapAsksANewQuestionAndOpensNothing) {
    ShellRoom& r = Room();
    r.settings->rate_us();
    r.Frame();
    const std::array<int, 2> asked = r.gate->Asked();
    r.TapGateDigit(asked[1]);  // the right digits in the wrong order
    EXPECT_TRUE(r.gate->IsOpen());
    EXPECT_NE(r.gate->Asked(), asked);
    r.TapGateDigit(asked[0]);
    r.TapGateDigit(asked[1]);
    EXPECT_TRUE(r.device->OpenedLinks().empty()) << "the old question no longer counts";
    r.AnswerGate();
    EXPECT_EQ(r.device->OpenedLinks().size(), 1u);
}

// Every question names two different digits in words; the keys show both, once each, among others;
// no question comes twice in a row, and over many openings the digits and their places all vary.
TEST_F(GateTest, EveryOpeningAsksANewQuestion) {
    ShellRoom& r = Room();
    std::array<int, 2> last{-1, -1};
    std::set<int> firsts, places;
    for (int i = 0; i < 40; ++i) {
        r.settings->rate_us();
        const std::array<int, 2> asked = r.gate->Asked();
        const std::vector<int>& shown = r.gate->Shown();
        EXPECT_NE(asked[0], asked[1]);
        EXPECT_NE(asked, last);
        ASSERT_EQ(shown.size(), 4u);
        EXPECT_EQ(std::set<int>(shown.begin(), shown.end()).size(), 4u) << "each digit once";
        for (int d : asked) EXPECT_EQ(std::count(shown.begin(), shown.end(), d), 1);
        EXPECT_EQ(r.gateDigits[0]->GetNode().GetComponentInChildren<rt::UiText>(true)->text,
                  std::to_string(shown[0]));
        firsts.insert(asked[0]);
        places.insert(static_cast<int>(std::find(shown.begin(), shown.end(), asked[0]) - shown.begin()));
        last = asked;
        r.gate->Close();
    }
    EXPECT_GE(firsts.size(), 6u);
    EXPECT_EQ(places.size(), 4u);
    EXPECT_EQ(ParentalGate::QuestionFor(4, 7), "Tap four, then seven.");
}

TEST_F(GateTest, ClosingTheGateOpensNothing) {
    ShellRoom& r = Room();
    r.settings->rate_us();
    const std::array<int, 2> asked = r.gate->Asked();
    r.gate->Close();
    r.TapGateDigit(asked[0]);
    r.TapGateDigit(asked[1]);
    EXPECT_TRUE(r.device->OpenedLinks().empty());
}

TEST_F(GateTest, WithoutAGateNoLinkOpens) {
    ShellRoom& r = NewRoom();
    rt::Node* cam = r.world.CreateNode("Main Camera");
    auto* s = cam->AddComponent<SettingPopup>();
    r.Wake();
    r.Frame();
    rt::LogCapture capture;
    s->rate_us();
    EXPECT_TRUE(r.device->OpenedLinks().empty());
    EXPECT_EQ(capture.Texts(rt::LogLevel::Warning),
              std::vector<std::string>{
                  "ParentalGate: no gate in this scene, so what waits behind it does not happen"});
}

TEST_F(GateTest, TheRatePopupsRateGoesThroughTheGate) {
    ShellRoom& r = Room();
    EXPECT_EQ(r.ratePopup->StoreLink(), "market://details?id=com.example.playhouse") << "set by the settings popup";
    KeyValueStore::Game().Set(rt::SimpleRatePopup::kRequestsKey, 5);
    ASSERT_TRUE(r.ratePopup->RequestShow());
    r.ratePopup->Choose(rt::RatePopup::Choice::Rate);
    r.Frame();
    EXPECT_TRUE(r.gate->IsOpen());
    EXPECT_TRUE(r.device->OpenedLinks().empty());
    r.AnswerGate();
    EXPECT_EQ(r.device->OpenedLinks(), std::vector<std::string>{"market://details?id=com.example.playhouse"});
}

}  // namespace
}  // namespace game::test
