// Animation events: exactly once per pass through a clip, in time order, however the frames fall.
// Times are binary fractions so no case hangs on float rounding at an event's edge.
#include <gtest/gtest.h>

#include "anim_fixture.hpp"
#include "runtime/core/log.hpp"

namespace rt::testing {
namespace {

// One playback: the clips, the length of every frame and the journal expected. An entry such as
// "f2:b" means tag b was heard in frame 2.
struct EventCase {
    std::string name;
    std::vector<std::shared_ptr<AnimationClip>> clips;
    float startAt;  // normalised time the first clip is played from; negative: entered by playOnStart
    std::vector<double> frames;
    std::vector<std::string> expected;
    std::string endState;
};

// An event whose argument names the state to change to; it shows up in the journal as "switch B".
AnimationEvent Switch(float time, std::string state) { return {time, "Switch", MethodArg{std::move(state)}}; }

// Each row can be traced by adding up its frames. In NonLoopingClipFiresItsEndOnce the time runs
// 0.375, 0.75, 1.125: "mid" at 0.5 falls in frame 2, "end" at 1.0 in frame 3, and frame 4 adds
// nothing because the clip has already ended.
std::vector<EventCase> Cases() {
    // Edges count once. An event exactly where playback starts fires in the first frame, as "b" at
    // 0.5 does when starting from 0.5. A frame landing exactly on a loop's end fires both the
    // event at the end and the one at time 0 of the next pass. In the restart row frame 2 begins
    // again from the start, so it meets the switch at 0.25 once more; without the restart it would
    // run on to 0.75 and fire "late".
    return {
        {"SeveralEventsInOneFrame",
         // Listed out of order: firing follows time, not the list.
         {MakeClip("A", 1, false, {Mark(0.75f, "d"), Mark(0.125f, "b"), Mark(0.0625f, "a"), Mark(0.25f, "c")})},
         -1,
         {0.3125, 0.25, 0.25, 0.25},
         {"f1:a", "f1:b", "f1:c", "f3:d"},
         "A"},
        {"TiesKeepListOrder",
         {MakeClip("A", 1, false, {Mark(0.25f, "x"), Mark(0.25f, "y"), Mark(0.125f, "w")})},
         -1,
         {0.25},
         {"f1:w", "f1:x", "f1:y"},
         "A"},
        {"FrameCoveringWholeLoops",
         // 0.0625 -> 0.375 in a 0.125 s loop: the rest of pass 1, passes 2 and 3 whole, pass 4 starts.
         {MakeClip("A", 0.125f, true, {Mark(0.03125f, "a"), Mark(0.09375f, "b")})},
         -1,
         {0.0625, 0.3125, 0.0625},
         {"f1:a", "f2:b", "f2:a", "f2:b", "f2:a", "f2:b", "f3:a"},
         "A"},
        {"WholePassesAreCapped",
         // A 1/64 s loop under a quarter-second frame: the rest of this pass plus four whole passes.
         {MakeClip("A", 0.015625f, true, {Mark(0.0078125f, "m")})},
         -1,
         {0.25},
         {"f1:m", "f1:m", "f1:m", "f1:m", "f1:m"},
         "A"},
        {"NonLoopingClipFiresItsEndOnce",
         {MakeClip("A", 1, false, {Mark(0.5f, "mid"), Mark(1.0f, "end")})},
         -1,
         {0.375, 0.375, 0.375, 0.375},
         {"f2:mid", "f3:end"},
         "A"},
        {"StartAtNormalisedTimeSkipsEarlierEvents",
         {MakeClip("A", 1, false, {Mark(0.25f, "a"), Mark(0.5f, "b"), Mark(0.75f, "c")})},
         0.5f,
         {0.125, 0.25, 0.25},
         {"f1:b", "f2:c"},
         "A"},
        {"EventAtTheStartFiresEachPass",
         {MakeClip("A", 0.5f, true, {Mark(0, "s"), Mark(0.25f, "h")})},
         -1,
         {0.125, 0.125, 0.125, 0.125, 0.125},
         {"f1:s", "f2:h", "f4:s"},
         "A"},
        {"EventEndingAPassAndStartingTheNext",
         {MakeClip("A", 0.5f, true, {Mark(0, "start"), Mark(0.5f, "end")})},
         -1,
         {0.25, 0.25, 0.25},
         {"f1:start", "f2:end", "f2:start"},
         "A"},
        {"SwitchFromAnEventDropsTheOldClipsLaterEvents",
         {MakeClip("A", 1, true, {Mark(0.125f, "a1"), Switch(0.25f, "B"), Mark(0.375f, "a2")}),
          MakeClip("B", 1, false, {Mark(0, "b0"), Mark(0.125f, "b1")})},
         -1,
         {0.3125, 0.25},
         {"f1:a1", "f1:switch B", "f2:b0", "f2:b1"},
         "B"},
        {"SwitchToTheSameStateRestartsIt",
         {MakeClip("A", 1, true, {Switch(0.25f, "A"), Mark(0.5f, "late")})},
         -1,
         {0.375, 0.375},
         {"f1:switch A", "f2:switch A"},
         "A"},
    };
}

class EventPassTest : public AnimTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(EventPassTest, FiresOncePerPassInOrder) {
    const EventCase& c = GetParam();
    Node* n = world.CreateNode("Hero");
    // The last argument turns playOnStart off for rows with a start time, so that Play below is
    // the only way into the clip.
    Animator* a = MakeAnimated(n, c.clips, c.startAt < 0);
    // Play takes a fraction of the clip's length, not seconds; the row that uses it has a clip of
    // length 1, where the two agree.
    if (c.startAt >= 0) a->Play(c.clips[0]->name, c.startAt);
    for (double dt : c.frames) Frame(dt);
    EXPECT_EQ(journal, c.expected);
    EXPECT_EQ(a->CurrentState(), c.endState);
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Frames, EventPassTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<EventCase>& info) { return info.param.name; });

TEST_F(AnimTest, EventThatDisablesTheAnimatorPausesItAndTheRestFireOnceAfter) {
    Node* n = world.CreateNode("Hero");
    // The stop at 0.25 sits between two marks that the first frame and a later one would reach:
    // "a" is already out, "b" at 0.375 is still ahead.
    Animator* a = MakeAnimated(
        n, {MakeClip("A", 1, false, {Mark(0.125f, "a"), {0.25f, "StopAnimator", {}}, Mark(0.375f, "b")})});
    Frame(0.3125);
    EXPECT_EQ(journal, (std::vector<std::string>{"f1:a", "f1:stop"}));
    EXPECT_FALSE(a->Enabled());
    // Frames 2 and 3 pass while the animator is disabled. They must neither fire "b" nor use up
    // its turn.
    Frames(2, 0.25);
    a->SetEnabled(true);
    // Frame 4 takes the clip past 0.375 and fires "b"; frames 5 and 6 show that it does not come
    // again.
    Frames(3, 0.25);
    EXPECT_EQ(journal, (std::vector<std::string>{"f1:a", "f1:stop", "f4:b"}));
}

TEST_F(AnimTest, EventPassesItsArgumentAndReachesEveryComponentThatHasTheMethod) {
    Node* n = world.CreateNode("Hero");
    // Waking is held back until the new recorder has its journal pointer.
    world.SuspendWaking();
    n->AddComponent<EventRecorder>()->journal = &journal;  // a second listener on the same object
    world.ResumeWaking();
    MakeAnimated(n, {MakeClip("A", 1, false, {{0.25f, "Count", MethodArg{3}}})});
    Frame(0.3125);
    // The same line twice: one from the recorder added above, one from the recorder MakeAnimated
    // puts on the node.
    EXPECT_EQ(journal, (std::vector<std::string>{"f1:count 3", "f1:count 3"}));
}

TEST_F(AnimTest, EventNobodyAnswersLogsOneErrorPerClipAndEvent) {
    LogCapture log;
    Node* n = world.CreateNode("Hero");
    MakeAnimated(n, {MakeClip("Wave", 0.25f, true, {{0.125f, "Nobody", {}}, Mark(0.1875f, "still")})});
    // Each frame is exactly one pass of the 0.25 s loop, so the unanswered event comes up four
    // times but may be logged only once.
    Frames(4, 0.25);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"Animator on 'Hero': clip 'Wave' has an event at 0.12 s calling 'Nobody', "
                                        "which no component of 'Hero' has"}));
    EXPECT_EQ(journal.size(), 4u) << "the events after it still fire every pass";
}

// Hears "Mark" and destroys its object.
class Killer : public Component {
    RT_COMPONENT(Killer)
public:
    // Borrowed from the test, which must set it before the first event and keep the vector alive
    // while frames run.
    std::vector<std::string>* seen = nullptr;
    // Events find their method by this registered name, so it has to match the one Mark() puts in
    // the clip.
    static void Describe(KindBuilder<Killer>& k) { k.Method("Mark", &Killer::Mark); }
    void Mark(const std::string& tag) {
        // Recorded before the destroy call, so the tag is kept whatever happens to this component
        // afterwards.
        seen->push_back(tag);
        GetWorld().Destroy(&GetNode());
    }
};

TEST_F(AnimTest, DestroyingTheObjectFromAnEventStopsTheClip) {
    LogCapture log;
    Node* n = world.CreateNode("Hero");
    Animator* a = MakeAnimated(n, {MakeClip("A", 1, false, {Mark(0.125f, "a"), Mark(0.25f, "b")})});
    // A handle can still be asked about the animator once it is gone; the raw pointer could not.
    Handle<Animator> handle = a;
    // Silences the ordinary recorder, leaving Killer's list as the only record.
    n->GetComponent<EventRecorder>()->journal = nullptr;
    std::vector<std::string> seen;
    ComponentRegistry::Instance().Add<Killer>();
    n->AddComponent<Killer>()->seen = &seen;
    // One frame covers both events, 0.125 and 0.25, so "b" is already due when "a" destroys the
    // object.
    Frame(0.3125);
    EXPECT_EQ(seen, (std::vector<std::string>{"a"}));
    EXPECT_EQ(log.Texts(), std::vector<std::string>{}) << "no later event may try the dying object";
    // The animator is gone by the end of the frame that destroyed its object.
    EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace rt::testing
