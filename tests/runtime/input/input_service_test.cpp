// The pointer model: phases frame by frame, the mouse and fingers as one, multi-touch, cancels and
// the back key, all through the same queue the app feeds from SDL.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/log.hpp"
#include "runtime/input/input_service.hpp"
#include "runtime/scene/world.hpp"
#include "touch_listener.hpp"

namespace rt {
namespace {

using Action = InputService::PointerAction;
// The tests here count frames, not seconds: a phase is checked by how many times the world has run
// since the event was queued.
constexpr double kDt = 1.0 / 60;

// "Began@10,20 Moved@..." for every touch of the frame, so one string shows a frame.
std::string Describe(const InputService& in) {
    std::string s;
    // Touches are written in list order, not sorted by id, so comparing the string also checks the
    // order of the list.
    for (int i = 0; i < in.TouchCount(); ++i) {
        const Touch& t = in.GetTouch(i);
        if (!s.empty()) s += ' ';
        // The casts drop the fraction, so a position of 250.9 would read as 250; exact positions
        // are compared as Vec2 where they matter.
        s += std::to_string(t.fingerId) + ":" + TouchPhaseName(t.phase) + "@" +
             std::to_string(static_cast<int>(t.position.x)) + "," + std::to_string(static_cast<int>(t.position.y));
    }
    // A frame without touches gives "-", so a test can expect it by name and a failure message
    // shows more than an empty string.
    return s.empty() ? "-" : s;
}

// SDL gives finger positions as fractions of the window, 0 to 1 with y growing downwards, not as
// pixels. The default finger id 7 differs from the touch id 0 the tests expect, which shows that
// the service hands out its own ids.
SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID finger = 7, SDL_TouchID device = 3) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Positions are in window points with y growing downwards. The default device 0 stands for a real
// mouse; passing SDL_TOUCH_MOUSEID makes the event look like one SDL derived from a finger.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    // Motion and button events are different members of the SDL_Event union with different
    // layouts, so the fields must be written through the member that belongs to the type.
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

SDL_Event Key(SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    // SDL marks the key-down events sent while a key is held with a non-zero repeat, which is how
    // a held key is told from a new press.
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

class InputServiceTest : public ::testing::Test {
protected:
    // The 1000x500 screen keeps the sums easy: a finger at x 0.25 lands at 250, and y is flipped
    // against a height of 500.
    InputServiceTest() : input(world.AddService<InputService>(world, Vec2{1000, 500})) {}
    // Runs one whole world frame and then reads the touches, so events queued before the call are
    // what the returned string shows.
    std::string Frame() {
        world.Frame(kDt);
        return Describe(input);
    }
    // Must stay declared above input: members are initialised in declaration order, and input is
    // bound to a service that this world creates and owns.
    World world;
    InputService& input;
};

// Each step queues some pointer events for finger 0, runs one frame and checks what it shows.
struct PhaseCase {
    const char* name;
    // One inner list per frame, holding the events queued before that frame runs. An empty inner
    // list runs a frame with no new input, which is how resting and the frame after a lift are
    // tested.
    std::vector<std::vector<std::pair<Action, Vec2>>> frames;
    // Needs one entry per entry of frames, because the loop indexes both with the same f.
    std::vector<std::string> expected;
};

// A touch shows one landing or lift per frame, and what does not fit waits. Down and Up queued
// together give Began, then Ended a frame later; Up and Down queued together give Ended, then
// Began. Moves do merge: Down at 10, Move to 12 and Move to 14 in one frame show a single Began at
// 14.
TEST_F(InputServiceTest, PhasesFollowTheFingerFrameByFrame) {
    const std::vector<PhaseCase> cases = {
        {"tap", {{{Action::Down, {10, 20}}}, {{Action::Up, {10, 20}}}, {}}, {"0:Began@10,20", "0:Ended@10,20", "-"}},
        {"drag then rest then lift",
         {{{Action::Down, {10, 20}}}, {{Action::Move, {15, 20}}}, {}, {{Action::Up, {15, 20}}}},
         {"0:Began@10,20", "0:Moved@15,20", "0:Stationary@15,20", "0:Ended@15,20"}},
        {"a move to the same spot is no move", {{{Action::Down, {10, 20}}}, {{Action::Move, {10, 20}}}},
         {"0:Began@10,20", "0:Stationary@10,20"}},
        {"moves within the landing frame keep Began at the last spot",
         {{{Action::Down, {10, 20}}, {Action::Move, {12, 20}}, {Action::Move, {14, 20}}}},
         {"0:Began@14,20"}},
        {"press and lift between two frames are both seen", {{{Action::Down, {10, 20}}, {Action::Up, {11, 20}}}, {}, {}},
         {"0:Began@10,20", "0:Ended@11,20", "-"}},
        {"lift and press again between two frames", {{{Action::Down, {1, 1}}}, {{Action::Up, {1, 1}}, {Action::Down, {5, 5}}}, {}},
         {"0:Began@1,1", "0:Ended@1,1", "0:Began@5,5"}},
        {"cancel gives no Ended", {{{Action::Down, {10, 20}}}, {{Action::Cancel, {10, 20}}}, {}},
         {"0:Began@10,20", "0:Cancelled@10,20", "-"}},
        {"a lift with no finger down is ignored", {{{Action::Up, {10, 20}}}}, {"-"}},
    };
    for (const PhaseCase& c : cases) {
        // A new world per case, instead of the fixture's, because some cases end with the finger
        // still down and would otherwise spill into the next one.
        World w;
        auto& in = w.AddService<InputService>(w, Vec2{1000, 500});
        for (size_t f = 0; f < c.frames.size(); ++f) {
            // The whole list goes into the queue before the single frame below, so the service has
            // to sort out several events at once.
            for (auto& [action, pos] : c.frames[f]) in.InjectPointer(action, pos);
            w.Frame(kDt);
            EXPECT_EQ(Describe(in), c.expected[f]) << c.name << ", frame " << f;
        }
    }
}

// Stationary has to be worked out anew in frames that bring no event. The button stays held
// throughout, while MouseButtonDown belongs to the landing frame alone.
TEST_F(InputServiceTest, AFingerHeldStillReportsStationaryEveryFrameAndNeverMoved) {
    input.InjectPointer(Action::Down, {300, 200});
    EXPECT_EQ(Frame(), "0:Began@300,200");
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(Frame(), "0:Stationary@300,200") << "frame " << i;
        EXPECT_TRUE(input.MouseButton());
        EXPECT_FALSE(input.MouseButtonDown());
    }
}

TEST_F(InputServiceTest, TheFirstFingerDrivesMouseButtonZero) {
    input.InjectPointer(Action::Down, {100, 50});
    Frame();
    EXPECT_TRUE(input.MouseButtonDown());
    EXPECT_TRUE(input.MouseButton());
    EXPECT_FALSE(input.MouseButtonUp());
    EXPECT_EQ(input.MousePosition(), (Vec2{100, 50}));
    EXPECT_FALSE(input.MouseButtonDown(1)) << "only button 0 exists";

    input.InjectPointer(Action::Move, {110, 60});
    Frame();
    EXPECT_FALSE(input.MouseButtonDown());
    EXPECT_TRUE(input.MouseButton());
    EXPECT_EQ(input.MousePosition(), (Vec2{110, 60}));

    // The lift carries its own position, 10 further on than the last move, and the mouse position
    // must take it over instead of staying at 110,60.
    input.InjectPointer(Action::Up, {120, 70});
    Frame();
    EXPECT_TRUE(input.MouseButtonUp());
    EXPECT_FALSE(input.MouseButton());
    EXPECT_EQ(input.MousePosition(), (Vec2{120, 70}));

    // Without new events the release must be gone again: it is an edge that lasts one frame, like
    // the press.
    Frame();
    EXPECT_FALSE(input.MouseButtonUp());
}

// The mouse calls have no word for a cancel, so code that reads only the button sees an ordinary
// release. Code that must tell the two apart has to look at the touch phase.
TEST_F(InputServiceTest, ACancelledFingerLetsGoOfTheMouseButtonButIsReportedAsCancelled) {
    input.InjectPointer(Action::Down, {100, 50});
    Frame();
    input.InjectPointer(Action::Cancel, {100, 50});
    EXPECT_EQ(Frame(), "0:Cancelled@100,50");
    EXPECT_TRUE(input.MouseButtonUp());
    EXPECT_FALSE(input.MouseButton());
}

// x is scaled by 1000 and y by 500 after flipping: y 0.2 from the top is 0.8 from the bottom, so
// 400. A y of 1.0 is the bottom edge, 0.
TEST_F(InputServiceTest, SdlFingersAreScaledToTheScreenWithTheOriginBottomLeft) {
    input.HandleEvent(Finger(SDL_FINGERDOWN, 0.25f, 0.2f));
    EXPECT_EQ(Frame(), "0:Began@250,400");
    input.HandleEvent(Finger(SDL_FINGERMOTION, 0.5f, 1.0f));
    EXPECT_EQ(Frame(), "0:Moved@500,0");
    // The delta is this frame's position minus the last one's: 500 - 250 and 0 - 400.
    EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vec2{250, -400}));
    input.HandleEvent(Finger(SDL_FINGERUP, 0.5f, 1.0f));
    EXPECT_EQ(Frame(), "0:Ended@500,0");
}

TEST_F(InputServiceTest, TheMouseReadsAsTouchZeroAndHoversWhenUp) {
    input.SetPixelsPerPoint({2, 2});  // a high-DPI window: 500x250 points on 1000x500 pixels
    // Points are doubled to pixels before the flip: (10, 20) becomes (20, 40), and 500 - 40 gives
    // y 460. No button is down, so the position moves but no touch appears.
    input.HandleEvent(Mouse(SDL_MOUSEMOTION, 10, 20));
    EXPECT_EQ(Frame(), "-");
    EXPECT_EQ(input.MousePosition(), (Vec2{20, 460}));
    input.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 100, 50));
    EXPECT_EQ(Frame(), "0:Began@200,400");
    EXPECT_TRUE(input.MouseButtonDown());
    input.HandleEvent(Mouse(SDL_MOUSEMOTION, 101, 50));
    EXPECT_EQ(Frame(), "0:Moved@202,400");
    input.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 101, 50));
    EXPECT_EQ(Frame(), "0:Ended@202,400");
    EXPECT_EQ(Frame(), "-");
    // After the release the position stays where the mouse was last seen, although the touch is
    // gone.
    EXPECT_EQ(input.MousePosition(), (Vec2{202, 400}));
}

// SDL can send a mouse event for a finger and a finger event for the mouse, marked by special
// device ids. Were the marked finger at (0.1, 0.1) taken too, a second touch at 100,450 would be
// listed.
TEST_F(InputServiceTest, EventsSdlMakesUpFromTheOtherDeviceAreNotCountedTwice) {
    input.HandleEvent(Finger(SDL_FINGERDOWN, 0.5f, 0.5f));
    input.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 500, 250, SDL_TOUCH_MOUSEID));
    input.HandleEvent(Finger(SDL_FINGERDOWN, 0.1f, 0.1f, 0, SDL_MOUSE_TOUCHID));
    EXPECT_EQ(Frame(), "0:Began@500,250");
}

TEST_F(InputServiceTest, MultiTouchOffHidesTheSecondFingerUntilItLifts) {
    input.SetMultiTouch(false);
    input.HandleEvent(Finger(SDL_FINGERDOWN, 0.1f, 0.5f, 1));
    EXPECT_EQ(Frame(), "0:Began@100,250");
    input.HandleEvent(Finger(SDL_FINGERDOWN, 0.9f, 0.5f, 2));
    EXPECT_EQ(Frame(), "0:Stationary@100,250");
    // The first finger lifts and the hidden one moves before the same frame, the moment when a
    // hidden finger could wrongly be promoted to first.
    input.HandleEvent(Finger(SDL_FINGERUP, 0.1f, 0.5f, 1));
    input.HandleEvent(Finger(SDL_FINGERMOTION, 0.8f, 0.5f, 2));
    EXPECT_EQ(Frame(), "0:Ended@100,250");
    EXPECT_EQ(Frame(), "-") << "the second finger landed while the first was down: it never shows";
    input.HandleEvent(Finger(SDL_FINGERUP, 0.8f, 0.5f, 2));
    input.HandleEvent(Finger(SDL_FINGERDOWN, 0.3f, 0.5f, 3));
    EXPECT_EQ(Frame(), "0:Began@300,250") << "a new finger after all are up is the first again";
}

// SDL fingers 11 and 12 get ids 0 and 1. Once 11 has ended, 13 takes the freed id 0 but goes to
// the end of the list, so an index into GetTouch is not a finger id.
TEST_F(InputServiceTest, MultiTouchOnListsFingersInLandingOrderWithTheLowestFreeId) {
    input.HandleEvent(Finger(SDL_FINGERDOWN, 0.1f, 0.5f, 11));
    input.HandleEvent(Finger(SDL_FINGERDOWN, 0.2f, 0.5f, 12));
    EXPECT_EQ(Frame(), "0:Began@100,250 1:Began@200,250");
    input.HandleEvent(Finger(SDL_FINGERUP, 0.1f, 0.5f, 11));
    EXPECT_EQ(Frame(), "0:Ended@100,250 1:Stationary@200,250");
    input.HandleEvent(Finger(SDL_FINGERDOWN, 0.3f, 0.5f, 13));
    EXPECT_EQ(Frame(), "1:Stationary@200,250 0:Began@300,250");
    EXPECT_FALSE(input.MouseButtonDown()) << "touch 0 of the list is the primary, and it did not just land";
}

// The leading numbers are the listener's frame counts: press in frame 1, move in frame 2. The two
// frames after CancelAll add nothing, as the listener has no case for Cancelled.
TEST_F(InputServiceTest, ACancelledTouchGivesTheSceneNoRelease) {
    auto* listener = world.CreateNode("Listener")->AddComponent<TouchListener>();
    input.InjectPointer(Action::Down, {100, 100});
    Frame();
    input.InjectPointer(Action::Move, {120, 100});
    Frame();
    input.CancelAll();
    Frame();
    Frame();
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"1 press 100,100", "2 move"}));
}

TEST_F(InputServiceTest, LosingFocusOrGoingToTheBackgroundCancelsHeldFingers) {
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    // Both rounds share one service, so the second also relies on the first leaving no finger
    // held. The cancel arrives before the landing was shown and therefore waits one frame.
    for (const SDL_Event& e : {focus, background}) {
        input.HandleEvent(Finger(SDL_FINGERDOWN, 0.5f, 0.5f));
        input.HandleEvent(e);
        EXPECT_EQ(Frame(), "0:Began@500,250") << "the landing frame is seen first";
        EXPECT_EQ(Frame(), "0:Cancelled@500,250");
        input.HandleEvent(Finger(SDL_FINGERUP, 0.5f, 0.5f));
        EXPECT_EQ(Frame(), "-") << "the platform's late lift of a cancelled finger is ignored";
    }
}

TEST_F(InputServiceTest, BackKeyIsEscapeOrTheAndroidBackButtonOncePerPress) {
    Frame();
    EXPECT_FALSE(input.BackKeyDown());
    input.HandleEvent(Key(SDL_SCANCODE_ESCAPE));
    Frame();
    EXPECT_TRUE(input.BackKeyDown());
    Frame();
    EXPECT_FALSE(input.BackKeyDown()) << "down for one frame only";

    // Three events but two presses: the repeat is dropped, while the key and InjectBack count one
    // each and are reported in two frames running.
    input.HandleEvent(Key(SDL_SCANCODE_AC_BACK));
    input.HandleEvent(Key(SDL_SCANCODE_AC_BACK, /*repeat=*/true));
    input.InjectBack();
    Frame();
    EXPECT_TRUE(input.BackKeyDown());
    Frame();
    EXPECT_TRUE(input.BackKeyDown()) << "a second press in the same frame comes a frame later";
    Frame();
    EXPECT_FALSE(input.BackKeyDown()) << "key repeats are not presses";

    input.HandleEvent(Key(SDL_SCANCODE_A));
    Frame();
    EXPECT_FALSE(input.BackKeyDown());
}

TEST_F(InputServiceTest, BadRequestsAreLoggedAndChangeNothing) {
    LogCapture log;
    input.InjectPointer(Action::Down, {std::nanf(""), 3});
    EXPECT_EQ(Frame(), "-");
    // Reading past the end still returns a touch, in phase Cancelled, so a caller that skips the
    // count check sees neither a press nor a release; the error is logged as well.
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Cancelled);
    // One side that is not positive is enough to refuse the size, and the old one stays in force.
    input.SetScreenSize({0, 100});
    EXPECT_EQ(input.ScreenSize(), (Vec2{1000, 500}));
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "InputService: pointer event for finger 0 refused: its position is not a finite number",
                  "InputService: GetTouch(0) is out of range; there are 0 touches this frame",
                  "InputService: screen size 0.000000x100.000000 refused: it must be positive"}));
}

TEST_F(InputServiceTest, PointerHandlersRunAfterTheStateIsBuiltInTheirOrder) {
    std::vector<std::string> seen;
    // Added first but with the higher number, so running second proves that the number decides and
    // not the order of adding. The handlers refer to the local list seen, so no frame may run once
    // the test body has ended.
    input.AddPointerHandler(100, [&] { seen.push_back("late " + Describe(input)); });
    int early = input.AddPointerHandler(0, [&] { seen.push_back("early " + Describe(input)); });
    // Runs in both frames below, injecting from inside the frame. The handlers of the same frame
    // already see the touch, and the second Down for a held finger reads as Stationary, not as a
    // new landing.
    input.AddEventSource([&] { input.InjectPointer(Action::Down, {1, 2}); });
    Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"early 0:Began@1,2", "late 0:Began@1,2"}));
    input.RemoveHandler(early);
    seen.clear();
    Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"late 0:Stationary@1,2"}));
}

}  // namespace
}  // namespace rt
