// Buttons and the pointer: what the scene hears when a finger lands on the UI, when a button fires,
// its looks, bound calls by name, blocking panels and which element is in front.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../input/touch_listener.hpp"
#include "runtime/core/log.hpp"
#include "runtime/scene/registry.hpp"
#include "runtime/ui/ui_components.hpp"
#include "ui_test_fixture.hpp"

namespace rt {
namespace {

// A scene component whose methods buttons bind by name.
class Menu : public Component {
    RT_COMPONENT(Menu)
public:
    // Both methods and listeners append here, so one list shows which calls ran, with which
    // argument and in what order.
    std::vector<std::string> journal;
    void Play() { journal.push_back("Play"); }
    void Choose(int level) { journal.push_back("Choose " + std::to_string(level)); }
    // Stands for scene code that fails during a click; its text is looked for in the logged error.
    void Broken() { throw std::runtime_error("no level"); }
    // Ties the names used in button bindings to the member functions; a name not listed here, such
    // as "Dance" below, can't be called.
    static void Describe(KindBuilder<Menu>& k) {
        k.Method("Play", &Menu::Play).Method("Choose", &Menu::Choose).Method("Broken", &Menu::Broken);
    }
};

// The drawings are all alike apart from their name. The tests compare the shared pointers, so two
// pictures are equal only when they are the same object.
std::shared_ptr<Picture> Pic(const char* name) {
    return Picture::FromMemory(name, "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>");
}

class UiButtonTest : public UiFixture {
protected:
    // The kinds are registered before the first component is created. The listener sits on a plain
    // scene node outside the canvas and records the pointer events that get through to the scene.
    UiButtonTest() {
        RegisterUiComponents();
        ComponentRegistry::Instance().Add<Menu>();
        listener = world.CreateNode("Scene")->AddComponent<TouchListener>();
    }
    /// Counts the clicks of `b` through a C++ listener.
    int* CountClicks(UiButton* b) {
        // Each counter is allocated separately because the click listener and the caller keep its
        // address, which would become invalid if the ints lay in the vector itself and it grew.
        counters.push_back(std::make_unique<int>(0));
        int* n = counters.back().get();
        b->onClick.Add([n] { ++*n; });
        return n;
    }
    TouchListener* listener = nullptr;
    std::vector<std::unique_ptr<int>> counters;
};

TEST_F(UiButtonTest, APressOnAButtonGivesNoScenePressButItsMovesAndReleaseStillReachTheScene) {
    UiButton* b = Button("Play", {0, 0}, {200, 100});
    int* clicks = CountClicks(b);
    Press(At({0, 0}));
    MoveTo(At({10, 0}));
    Lift(At({10, 0}));
    // The press took number 1 although the scene never heard it, so the record begins at 2.
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"2 move", "3 release"}));
    EXPECT_EQ(*clicks, 1);

    listener->heard.clear();
    // The button is 200 wide around the centre and so reaches to x = 100; 300 is well clear of it.
    // The canvas origin is the middle of the screen, hence 640 + 300 = 940 in the listener's
    // record.
    Tap(At({300, 0}));
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"4 press 940,360", "5 release"}))
        << "a press beside the button is the scene's";
    EXPECT_EQ(*clicks, 1);
}

TEST_F(UiButtonTest, AButtonFiresOnReleaseInsideTheButtonItWasPressedOn) {
    UiButton* b = Button("Play", {0, 0}, {200, 100});
    UiButton* other = Button("Other", {300, 0}, {200, 100});
    int* clicks = CountClicks(b);
    int* otherClicks = CountClicks(other);
    // The second point is still inside, since the button spans 100 to each side and 50 up and
    // down; the third is off both buttons.
    const Vec2 in = At({0, 0}), in2 = At({50, 20}), out = At({0, 200}), onOther = At({300, 0});
    struct Step {
        Action action;
        Vec2 at;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int clicks;
    };
    const std::vector<Case> cases = {
        {"tap", {{Action::Down, in}, {Action::Up, in}}, 1},
        {"slide within and lift", {{Action::Down, in}, {Action::Move, in2}, {Action::Up, in2}}, 1},
        {"slide off and lift outside", {{Action::Down, in}, {Action::Move, out}, {Action::Up, out}}, 0},
        {"slide off and back", {{Action::Down, in}, {Action::Move, out}, {Action::Move, in2}, {Action::Up, in2}}, 1},
        {"press outside, slide in, lift inside", {{Action::Down, out}, {Action::Move, in}, {Action::Up, in}}, 0},
        {"press on another button, lift on this one", {{Action::Down, onOther}, {Action::Move, in}, {Action::Up, in}}, 0},
        {"cancelled", {{Action::Down, in}, {Action::Cancel, in}}, 0},
    };
    for (const Case& c : cases) {
        *clicks = *otherClicks = 0;
        for (const Step& s : c.steps) {
            // Each step gets a frame of its own, so the button sees the slide as separate events
            // and not just its last state.
            input.InjectPointer(s.action, s.at);
            Frame();
        }
        // One more frame after the last event, so that a click arriving late would be counted too.
        Frame();
        EXPECT_EQ(*clicks, c.clicks) << c.name;
        EXPECT_EQ(*otherClicks, 0) << c.name;
        // The cases share the same buttons and input, so a hold left over from one, above all
        // after a cancel, would spoil the next.
        EXPECT_FALSE(b->IsHeld()) << c.name;
        EXPECT_FALSE(input.UiHoldsSelection()) << c.name;
    }
}

TEST_F(UiButtonTest, AHeldButtonHoldsTheSelectionUntilTheFingerLifts) {
    Button("Play", {0, 0}, {200, 100});
    Press(At({0, 0}));
    // The two questions differ: the first asks where the finger is now, the second whether a press
    // that began on the UI is still going on. They agree here and part once the finger slides off.
    EXPECT_TRUE(input.IsPointerOverUi());
    EXPECT_TRUE(input.UiHoldsSelection());
    MoveTo(At({0, 300}));
    EXPECT_FALSE(input.IsPointerOverUi()) << "the finger slid off";
    EXPECT_TRUE(input.UiHoldsSelection()) << "but still holds the button";
    Lift(At({0, 300}));
    EXPECT_FALSE(input.UiHoldsSelection());
}

TEST_F(UiButtonTest, PressedLookShowsWhileTheFingerIsDownOverTheButton) {
    UiButton* tint = Button("Tint", {-200, 0}, {200, 100});
    UiButton* swap = Button("Swap", {200, 0}, {200, 100});
    auto normal = Pic("normal.svg");
    auto pressed = Pic("pressed.svg");
    // Each button uses a different way of showing its state, so the test can tell that a tint
    // leaves the picture alone and a swap leaves the colour alone.
    swap->transition = ButtonTransition::SpriteSwap;
    swap->pressedPicture = pressed;
    swap->Image()->picture = normal;

    Press(At({-200, 0}));
    EXPECT_EQ(tint->Look(), ButtonLook::Pressed);
    EXPECT_EQ(tint->Image()->Tint(), tint->pressedColor);
    MoveTo(At({-200, 300}));
    EXPECT_EQ(tint->Look(), ButtonLook::Normal) << "slid off";
    EXPECT_EQ(tint->Image()->Tint(), tint->normalColor);
    Lift(At({-200, 300}));

    Press(At({200, 0}));
    // What is shown is kept apart from the image's own picture. The pressed picture only covers
    // the normal one, which is back after the lift without being assigned again.
    EXPECT_EQ(swap->Image()->ShownPicture(), pressed);
    EXPECT_EQ(swap->Image()->Tint(), Color::White()) << "a sprite swap does not tint";
    Lift(At({200, 0}));
    EXPECT_EQ(swap->Image()->ShownPicture(), normal);
    // Game code swaps the normal picture (music on / off); the button keeps showing it.
    auto off = Pic("off.svg");
    swap->Image()->picture = off;
    Frame();
    // A button that had remembered its normal picture when first pressed would go on showing the
    // old one.
    EXPECT_EQ(swap->Image()->ShownPicture(), off);
}

TEST_F(UiButtonTest, ANonInteractableButtonLooksDisabledSwallowsThePressAndNeverFires) {
    UiButton* b = Button("Play", {0, 0}, {200, 100});
    int* clicks = CountClicks(b);
    // The look is brought up to date by a frame, so one is run before it is read.
    b->interactable = false;
    Frame();
    EXPECT_EQ(b->Look(), ButtonLook::Disabled);
    EXPECT_EQ(b->Image()->Tint(), b->disabledColor);
    Tap(At({0, 0}));
    EXPECT_EQ(*clicks, 0);
    EXPECT_FALSE(b->Click()) << "not even from code";
    // The press is swallowed although nothing fires; otherwise a tap on a disabled button would
    // act on the scene behind it.
    EXPECT_TRUE(listener->heard.size() == 1 && listener->heard[0].find("release") != std::string::npos)
        << "no scene press, only the release";

    auto grey = Pic("grey.svg");
    b->transition = ButtonTransition::SpriteSwap;
    b->disabledPicture = grey;
    Frame();
    EXPECT_EQ(b->Image()->ShownPicture(), grey);

    // Made non-interactable while held: the release does not fire.
    b->interactable = true;
    Press(At({0, 0}));
    // Whether the click counts is decided at the release, so a button switched off under the
    // finger stays silent even though the press was accepted.
    b->interactable = false;
    Lift(At({0, 0}));
    EXPECT_EQ(*clicks, 0);
    b->interactable = true;
    // A click from code follows the same rule as a tap: it returns true and runs the listeners
    // only while the button is interactable.
    EXPECT_TRUE(b->Click());
    EXPECT_EQ(*clicks, 1);
}

TEST_F(UiButtonTest, PointerIsOverTheUiOnlyOverAnActiveRaycastTarget) {
    UiImage* label = Image("Label", {0, 0}, {200, 100});
    // An image may be seen without being hit, and then the press goes on to the scene as if the
    // image weren't there.
    label->raycastTarget = false;
    Press(At({0, 0}));
    EXPECT_FALSE(input.IsPointerOverUi()) << "over an image that is not a raycast target";
    Lift(At({0, 0}));
    EXPECT_EQ(listener->heard.front(), "1 press 640,360");

    label->raycastTarget = true;
    Press(At({0, 0}));
    EXPECT_TRUE(input.IsPointerOverUi());
    Lift(At({0, 0}));

    label->GetNode().SetActive(false);
    Press(At({0, 0}));
    EXPECT_FALSE(input.IsPointerOverUi()) << "inactive";
    Lift(At({0, 0}));

    label->GetNode().SetActive(true);
    // The image itself is active and a raycast target again, so only the state of its canvas can
    // explain the result.
    canvas->SetEnabled(false);
    Press(At({0, 0}));
    EXPECT_FALSE(input.IsPointerOverUi()) << "its canvas is disabled";
    Lift(At({0, 0}));
}

TEST_F(UiButtonTest, ARaycastPanelInFrontSwallowsThePressMeantForAButtonBehindIt) {
    UiButton* b = Button("Settings", {0, 0}, {200, 100});
    int* clicks = CountClicks(b);
    UiImage* cover = Image("Filler", {0, 0}, {1280, 720});  // a later sibling: in front
    cover->color = {0, 0, 0, 0};                             // see-through still blocks
    Tap(At({0, 0}));
    EXPECT_EQ(*clicks, 0);
    // The single entry is the release, which reaches the scene even when its press was swallowed.
    EXPECT_TRUE(listener->heard.size() == 1) << "the scene hears no press either";

    cover->raycastTarget = false;
    Tap(At({0, 0}));
    EXPECT_EQ(*clicks, 1) << "once the cover stops being a raycast target the button works";
}

TEST_F(UiButtonTest, TheFrontMostElementGetsThePressByCanvasOrderThenHierarchy) {
    UiButton* back = Button("Back", {0, 0}, {200, 100});
    UiButton* front = Button("Front", {0, 0}, {200, 100});
    int* backClicks = CountClicks(back);
    int* frontClicks = CountClicks(front);
    Tap(At({0, 0}));
    // Both buttons cover the same area on the same canvas, so only their order in the hierarchy
    // decides.
    EXPECT_EQ(*frontClicks, 1) << "the later sibling is drawn over the earlier one";
    EXPECT_EQ(*backClicks, 0);

    // A canvas with a higher sorting order is in front, even when it was enabled first.
    Node* popupRoot = world.CreateNode("Popup");
    // Kept inactive while it is built, so that the sorting order is already set when the canvas is
    // enabled.
    popupRoot->SetActive(false);
    popupRoot->AddComponent<Canvas>()->sortingOrder = 5;
    UiButton* popup = Button("Ok", {0, 0}, {200, 100}, popupRoot);
    int* popupClicks = CountClicks(popup);
    popupRoot->SetActive(true);
    // Switching the first canvas off and on makes it the last one enabled. The order of enabling
    // now speaks against the popup, and only its sorting order can put it in front.
    canvasNode->SetActive(false);
    canvasNode->SetActive(true);  // enabled after the popup canvas
    Tap(At({0, 0}));
    EXPECT_EQ(*popupClicks, 1);
    // Still 1 from the first tap: the press goes to one element and not to those beneath it.
    EXPECT_EQ(*frontClicks, 1);
}

TEST_F(UiButtonTest, BoundCallsRunByNameInOrderThenTheCppListeners) {
    Node* menuNode = world.CreateNode("Menu");
    Menu* menu = menuNode->AddComponent<Menu>();
    UiButton* b = Button("Level3", {0, 0}, {200, 100});
    // The first call passes 3 to Choose. The second leaves the component name empty, and Play is
    // still found on the target node.
    b->onClickCalls = {{menuNode, "Menu", "Choose", MethodArg{3}}, {menuNode, "", "Play", {}}};
    b->onClick.Add([menu] { menu->journal.push_back("listener"); });
    Tap(At({0, 0}));
    // The listener was added from C++ and runs after both bound calls.
    EXPECT_EQ(menu->journal, (std::vector<std::string>{"Choose 3", "Play", "listener"}));
}

TEST_F(UiButtonTest, ABrokenBindingIsOneLoggedErrorAndTheOtherCallsStillRun) {
    Node* menuNode = world.CreateNode("Menu");
    Menu* menu = menuNode->AddComponent<Menu>();
    Node* gone = world.CreateNode("Gone");
    UiButton* b = Button("Play", {0, 0}, {200, 100});
    b->onClickCalls = {
        {gone, "Menu", "Play", {}},           // destroyed before the click
        {nullptr, "Menu", "Play", {}},        // never set
        {menuNode, "Canvas", "Play", {}},     // no such component on the target
        {menuNode, "Menu", "Dance", {}},      // no such method
        {menuNode, "Menu", "Broken", {}},     // throws
        {menuNode, "Menu", "Play", {}},
    };
    // The frame lets the destruction take effect, and the capture starts after it, so the errors
    // counted below come from the click alone.
    world.Destroy(gone);
    Frame();
    LogCapture log;
    Tap(At({0, 0}));
    // Only the last call is sound, and it still runs after five failures, including one that
    // threw.
    EXPECT_EQ(menu->journal, (std::vector<std::string>{"Play"}));
    std::vector<std::string> errors = log.Texts(LogLevel::Error);
    // Stops the test when the count is wrong, because the lines below index into the list. The
    // errors come in the order of the calls.
    ASSERT_EQ(errors.size(), 5u);
    EXPECT_EQ(errors[0], "UiButton on 'Canvas/Play': its call Menu.Play has no target object (it was destroyed)");
    EXPECT_EQ(errors[1], "UiButton on 'Canvas/Play': its call Menu.Play has no target object (none was set)");
    EXPECT_EQ(errors[2], "UiButton on 'Canvas/Play': its call Canvas.Play finds no Canvas on 'Menu'");
    EXPECT_NE(errors[3].find("Dance"), std::string::npos) << errors[3];
    EXPECT_NE(errors[4].find("no level"), std::string::npos) << errors[4];
}

TEST_F(UiButtonTest, ACopiedButtonCallsIntoItsOwnCopy) {
    // A popup template whose button calls its own Menu, and an outside one.
    Node* outside = world.CreateNode("Outside");
    Menu* outsideMenu = outside->AddComponent<Menu>();
    Node* popup = Rectangle("Popup", {0, 0}, {400, 400});
    Menu* templateMenu = popup->AddComponent<Menu>();
    UiButton* b = Button("Ok", {0, 0}, {200, 100}, popup);
    // One target lies inside the subtree that is about to be copied and the other outside it.
    b->onClickCalls = {{popup, "Menu", "Play", {}}, {outside, "Menu", "Play", {}}};
    // The template stays hidden, so the tap can only land on the copy, which takes up the same
    // place.
    popup->SetActive(false);

    Node* copy = world.Instantiate(*popup, canvasNode);
    copy->SetActive(true);
    Tap(At({0, 0}));
    EXPECT_TRUE(templateMenu->journal.empty());
    // The copied call has to point at the copy's own Menu; left pointing at the template, it would
    // fill the template's journal, which must remain empty.
    EXPECT_EQ(copy->GetComponent<Menu>()->journal, (std::vector<std::string>{"Play"}));
    EXPECT_EQ(outsideMenu->journal, (std::vector<std::string>{"Play"})) << "references out of the copy stay";
}

}  // namespace
}  // namespace rt
