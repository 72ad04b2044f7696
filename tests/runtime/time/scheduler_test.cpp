// Frame time, timed sequences and calls by name: what components may rely on when they wait.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/core/log.hpp"
#include "runtime/scene/registry.hpp"
#include "runtime/scene/world.hpp"
#include "runtime/time/behaviour.hpp"

namespace rt {
namespace {

// Counts its calls and notes the frame of each, so a test can check when a call by name arrived
// and not just that it did.
class Ticker : public Behaviour {
    RT_COMPONENT(Ticker)
public:
    int ticks = 0;
    std::vector<uint64_t> tickFrames;
    void Tick() {
        ++ticks;
        tickFrames.push_back(GetTime().frameCount);
    }
    // Registering the method under its name is what lets Invoke find it.
    static void Describe(KindBuilder<Ticker>& k) { k.Method("Tick", &Ticker::Tick); }
};

constexpr double kDt = 0.1;

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before a test calls Invoke, which looks methods up by name.
        ComponentRegistry::Instance().Add<Ticker>();
        node = world.CreateNode("N");
        ticker = node->AddComponent<Ticker>();
    }
    // With the default step and a time scale of 1, the clock stands at n * 0.1 s in frame n; the
    // expected frame numbers in the tests below follow from that.
    void Frames(int n, double dt = kDt) {
        for (int i = 0; i < n; ++i) world.Frame(dt);
    }
    uint64_t FrameNo() const { return world.GetTime().frameCount; }
    // A Do step that notes the frame it ran in.
    std::function<void()> Mark() {
        // The returned function holds a pointer to the fixture, so it may be used only while the
        // fixture lives.
        return [this] { marks.push_back(FrameNo()); };
    }
    World world;
    Node* node = nullptr;
    Ticker* ticker = nullptr;
    std::vector<uint64_t> marks;
};

// ---------------------------------------------------------------------------------------- frame time

TEST(FrameTimeTest, ScaledTimeIsCappedAndRealTimeIsNot) {
    // One elapsed time and scale, with the scaled and unscaled frame times they should give.
    struct Case {
        double elapsed;
        float scale;
        float delta, unscaled;
    };
    const Case cases[] = {
        {0.05, 1.0f, 0.05f, 0.05f},
        {0.05, 0.5f, 0.025f, 0.05f},
        {2.0, 1.0f, 1.0f / 3.0f, 1.0f / 3.0f},  // a long hitch is capped at 1/3 s
        {2.0, 0.0f, 0.0f, 1.0f / 3.0f},
        {-1.0, 1.0f, 0.0f, 0.0f},  // a clock going backwards is no time at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "elapsed " << c.elapsed << " scale " << c.scale);
        // Each case has its own world, so the running totals start from zero and equal the first
        // frame's values.
        World w;
        w.SetTimeScale(c.scale);
        w.Frame(c.elapsed);
        const Time& t = w.GetTime();
        EXPECT_FLOAT_EQ(t.deltaTime, c.delta);
        EXPECT_FLOAT_EQ(t.unscaledDeltaTime, c.unscaled);
        EXPECT_DOUBLE_EQ(t.time, c.delta);
        // Real time takes the full 2 s of a hitch that the frame times cap, but a negative step
        // still counts as 0.
        EXPECT_DOUBLE_EQ(t.realtime, c.elapsed < 0 ? 0 : c.elapsed);
    }
}

// Records the frame time as seen from inside a fixed step.
class FixedProbe : public Behaviour {
    RT_COMPONENT(FixedProbe)
public:
    std::vector<float> seen;
    void FixedUpdate() override { seen.push_back(DeltaTime()); }
};

TEST(FrameTimeTest, DeltaTimeInAFixedStepIsTheFixedStep) {
    World w;
    auto* p = w.CreateNode("N")->AddComponent<FixedProbe>();
    w.Frame(0.05);  // starts
    w.Frame(0.05);
    // Without this an empty list would let the loop below pass with nothing checked.
    ASSERT_FALSE(p->seen.empty());
    for (float dt : p->seen) EXPECT_FLOAT_EQ(dt, 0.02f);
    EXPECT_FLOAT_EQ(p->DeltaTime(), 0.05f) << "outside the fixed step it is the frame's time again";
}

// --------------------------------------------------------------------------------- timed sequences

TEST_F(SchedulerTest, WaitsEndInTheFirstFrameWhoseClockHasPassed) {
    // Started before frame 1; the wait begins at frame 1's clock (0.1 s).
    struct Case {
        const char* name;
        std::function<void(Sequence&)> wait;
        uint64_t expectedFrame;
    };
    // Waiting exactly until a frame means 0.1 + 0.3 = 0.4 s, and that must end in frame 4, not 5,
    // although 0.3f is slightly more than 0.3. A wait of 0 behaves like WaitFrame: the next step
    // runs one frame later, never in the same one.
    const Case cases[] = {
        {"Wait 0.25", [](Sequence& s) { s.Wait(0.25f); }, 4},              // 0.1 + 0.25 <= 0.4
        {"Wait 0.3 exactly on a frame", [](Sequence& s) { s.Wait(0.3f); }, 4},
        {"WaitRealtime 0.25", [](Sequence& s) { s.WaitRealtime(0.25f); }, 4},
        {"Wait 0 still yields a frame", [](Sequence& s) { s.Wait(0); }, 2},
        {"WaitFrame", [](Sequence& s) { s.WaitFrame(); }, 2},
        {"two WaitFrames", [](Sequence& s) { s.WaitFrame().WaitFrame(); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        auto* t = w.CreateNode("N")->AddComponent<Ticker>();
        std::vector<uint64_t> ran;
        Sequence s;
        // The first step marks the frame in which the sequence begins and the last one the frame
        // in which the wait has ended, so ran should hold those two numbers.
        s.Do([&] { ran.push_back(w.GetTime().frameCount); });
        c.wait(s);
        s.Do([&] { ran.push_back(w.GetTime().frameCount); });
        // The sequence is moved into the component, so s must not be used after this line.
        t->StartSequence(std::move(s));
        for (int i = 0; i < 6; ++i) w.Frame(kDt);
        EXPECT_EQ(ran, (std::vector<uint64_t>{1, c.expectedFrame}));
    }
}

TEST_F(SchedulerTest, WaitUntilIsCheckedOnceAFrameAfterUpdates) {
    bool open = false;
    int checks = 0;
    ticker->StartSequence(Sequence().WaitUntil([&] { ++checks; return open; }).Do(Mark()));
    Frames(3);
    // One check per frame, beginning with the frame in which the sequence starts.
    EXPECT_EQ(checks, 3);
    EXPECT_TRUE(marks.empty());
    open = true;
    Frames(2);
    EXPECT_EQ(marks, (std::vector<uint64_t>{4}));
    // Frame 4 finds the condition true and runs the next step at once. Frame 5 adds no check,
    // because the sequence has ended.
    EXPECT_EQ(checks, 4);
}

TEST_F(SchedulerTest, TimeScaleZeroHaltsScaledWaitsButNotRealTimeWaits) {
    std::vector<std::string> done;
    ticker->StartSequence(Sequence().Wait(0.2f).Do([&] { done.push_back("scaled"); }));
    ticker->StartSequence(Sequence().WaitRealtime(0.2f).Do([&] { done.push_back("real"); }));
    world.SetTimeScale(0);
    Frames(10);
    // Ten frames bring 1 s of real time while the scaled clock stays at 0, so the scaled wait has
    // not moved.
    EXPECT_EQ(done, (std::vector<std::string>{"real"}));
    world.SetTimeScale(1);
    // The scaled wait still needs its full 0.2 s, which three frames of 0.1 s cover.
    Frames(3);
    EXPECT_EQ(done, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(SchedulerTest, SequenceStopsForGoodWhenItsOwnerGoesAway) {
    // Pairs a way for the owner to go away with the way back, if there is one.
    struct Case {
        const char* name;
        std::function<void(World&, Node&, Ticker&)> leave;
        std::function<void(World&, Node&, Ticker&)> comeBack;
    };
    auto nothing = [](World&, Node&, Ticker&) {};
    const Case cases[] = {
        {"disabled", [](World&, Node&, Ticker& t) { t.SetEnabled(false); },
         [](World&, Node&, Ticker& t) { t.SetEnabled(true); }},
        {"disabled and enabled in the same frame",
         [](World&, Node&, Ticker& t) { t.SetEnabled(false); t.SetEnabled(true); }, nothing},
        {"object deactivated", [](World&, Node& n, Ticker&) { n.SetActive(false); },
         [](World&, Node& n, Ticker&) { n.SetActive(true); }},
        {"parent deactivated", [](World&, Node& n, Ticker&) { n.Parent()->SetActive(false); },
         [](World&, Node& n, Ticker&) { n.Parent()->SetActive(true); }},
        {"component destroyed", [](World& w, Node&, Ticker& t) { w.Destroy(&t); }, nothing},
        {"object destroyed", [](World& w, Node& n, Ticker&) { w.Destroy(&n); }, nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Node* parent = w.CreateNode("P");
        Node* n = w.CreateNode("N", parent);
        auto* t = n->AddComponent<Ticker>();
        // Tells later whether the component still exists, which the raw pointer cannot.
        Handle<Ticker> h = t;
        int steps = 0;
        // Begins at 0.1 s and is due at 0.25 s, so it would run in frame 3. The owner leaves after
        // frame 1 and returns after frame 2, both while the wait is still open.
        SequenceId id = t->StartSequence(Sequence().Wait(0.15f).Do([&] { ++steps; }));
        w.Frame(kDt);
        c.leave(w, *n, *t);
        w.Frame(kDt);
        // After a destroy the component is gone, so t must not be dereferenced for a way back.
        if (h) c.comeBack(w, *n, *t);
        for (int i = 0; i < 5; ++i) w.Frame(kDt);
        EXPECT_EQ(steps, 0);
        EXPECT_FALSE(Scheduler::Of(w).IsRunning(id));
        // Nothing is left in the scheduler, so the sequence was dropped and not merely paused.
        EXPECT_EQ(Scheduler::Of(w).PendingCount(), 0u);
    }
}

TEST_F(SchedulerTest, StopByHandleAndStopAllOfAComponent) {
    int a = 0, b = 0, other = 0;
    auto* second = world.CreateNode("M")->AddComponent<Ticker>();
    SequenceId ia = ticker->StartSequence(Sequence().Wait(0.15f).Do([&] { ++a; }));
    SequenceId ib = ticker->StartSequence(Sequence().Wait(0.15f).Do([&] { ++b; }));
    second->StartSequence(Sequence().Wait(0.15f).Do([&] { ++other; }));
    // A sequence counts as running from the moment it is started, before any frame.
    EXPECT_TRUE(Scheduler::Of(world).IsRunning(ia));
    ticker->StopSequence(ia);
    // Stopping by id takes effect at once and leaves the owner's other sequence running.
    EXPECT_FALSE(Scheduler::Of(world).IsRunning(ia));
    EXPECT_TRUE(Scheduler::Of(world).IsRunning(ib));
    Frames(1);
    // Comes at 0.1 s, before the remaining sequences are due at 0.25 s, so b never runs.
    ticker->StopAllSequences();
    Frames(4);
    EXPECT_EQ(a + b, 0);
    EXPECT_EQ(other, 1) << "another component's sequence is not touched";
}

TEST_F(SchedulerTest, SequenceStartedByADoStepRunsItsFirstStepsInTheSamePass) {
    ticker->StartSequence(Sequence().Wait(0.15f).Do([&] {
        marks.push_back(FrameNo());
        // The inner sequence begins in the pass that is already under way: its first step also
        // runs in frame 3, and its WaitFrame ends in frame 4.
        ticker->StartSequence(Sequence().Do(Mark()).WaitFrame().Do(Mark()));
    }));
    Frames(4);
    EXPECT_EQ(marks, (std::vector<uint64_t>{3, 3, 4}));  // 0.1 + 0.15 is passed at frame 3
}

TEST_F(SchedulerTest, DoStepThatStopsItsOwnerEndsTheSequence) {
    int after = 0;
    // No wait stands between the two steps, so the second would run in the same pass unless the
    // owner's state is looked at after the first.
    ticker->StartSequence(Sequence().Do([&] { ticker->SetEnabled(false); }).Do([&] { ++after; }));
    Frames(2);
    EXPECT_EQ(after, 0);
}

TEST_F(SchedulerTest, ThrowInAStepIsLoggedAndTheSequenceGoesOn) {
    LogCapture log;
    int after = 0;
    // The exception ends its own step and no more; the wait and the last step follow, which takes
    // the second frame.
    ticker->StartSequence(Sequence().Do([] { throw std::runtime_error("boom"); }).WaitFrame().Do([&] { ++after; }));
    Frames(2);
    EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>{"timed sequence of Ticker on 'N' threw: boom"}));
    EXPECT_EQ(after, 1);
}

TEST_F(SchedulerTest, StartingOnAnInactiveComponentIsRefusedWithAWarning) {
    LogCapture log;
    ticker->SetEnabled(false);
    // The refusal shows in the returned id, which is not valid. The frames that follow make sure
    // nothing was queued all the same.
    SequenceId id = ticker->StartSequence(Sequence().Do(Mark()));
    Frames(2);
    EXPECT_FALSE(id.Valid());
    EXPECT_TRUE(marks.empty());
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"a timed sequence was not started: Ticker on 'N' is not active and enabled"}));
}

// ------------------------------------------------------------------------------------ calls by name

TEST_F(SchedulerTest, InvokeRunsOnceAfterItsDelayAndIsPendingUntilThen) {
    // The delay counts from the clock at the call, here 0, so 0.25 s is passed in frame 3. A
    // sequence that waits equally long begins in frame 1 and ends in frame 4.
    ticker->Invoke("Tick", 0.25f);
    EXPECT_TRUE(ticker->IsInvoking("Tick"));
    EXPECT_TRUE(ticker->IsInvoking());
    EXPECT_FALSE(ticker->IsInvoking("Other"));
    Frames(6);
    EXPECT_EQ(ticker->tickFrames, (std::vector<uint64_t>{3}));  // 0.25 s after the clock at 0
    // A single call is no longer pending once it has run.
    EXPECT_FALSE(ticker->IsInvoking("Tick"));
}

TEST_F(SchedulerTest, InvokeRepeatingKeepsItsRateUntilCancelled) {
    // The first number is the delay before the first call, the second the time between calls.
    ticker->InvokeRepeating("Tick", 0.1f, 0.2f);
    Frames(6);  // clock 0.1 .. 0.6: due at 0.1, 0.3, 0.5
    EXPECT_EQ(ticker->tickFrames, (std::vector<uint64_t>{1, 3, 5}));
    // Drops the call that would have been due at 0.7 s, so the four further frames leave the count
    // at 3.
    ticker->CancelInvoke("Tick");
    EXPECT_FALSE(ticker->IsInvoking("Tick"));
    Frames(4);
    EXPECT_EQ(ticker->ticks, 3);
}

TEST_F(SchedulerTest, CancelAllInvokesOfAComponent) {
    ticker->Invoke("Tick", 0.1f);
    ticker->InvokeRepeating("Tick", 0.2f, 0.1f);
    // Without a name it drops both pending calls, the single one and the repeating one.
    ticker->CancelInvoke();
    EXPECT_FALSE(ticker->IsInvoking());
    Frames(4);
    EXPECT_EQ(ticker->ticks, 0);
}

TEST_F(SchedulerTest, RealtimeInvokeGoesOnAtTimeScaleZero) {
    world.SetTimeScale(0);
    ticker->Invoke("Tick", 0.2f);
    ticker->InvokeRealtime("Tick", 0.2f);
    Frames(5);
    // Both calls bear the same name. The real-time one has run by now, while the other waits on a
    // clock that stands still.
    EXPECT_EQ(ticker->ticks, 1);
    EXPECT_TRUE(ticker->IsInvoking("Tick")) << "the scaled one still waits";
}

TEST_F(SchedulerTest, InvokeOfAnUnknownMethodLogsOneErrorAndSchedulesNothing) {
    LogCapture log;
    // An unknown name leaves nothing pending, so the frames that follow add no second line to the
    // log.
    ticker->Invoke("Nope", 0.1f);
    EXPECT_FALSE(ticker->IsInvoking("Nope"));
    Frames(3);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"no method 'Nope' on Ticker on 'N' to call by name"}));
}

TEST_F(SchedulerTest, InvokeStopsForGoodWhenItsOwnerIsDisabled) {
    // Due at 0.1 s and 0.2 s, which gives two ticks before the owner is disabled.
    ticker->InvokeRepeating("Tick", 0.1f, 0.1f);
    Frames(2);
    ticker->SetEnabled(false);
    EXPECT_FALSE(ticker->IsInvoking());
    Frames(2);
    ticker->SetEnabled(true);
    Frames(3);
    // Enabling the owner again does not bring the repeating call back; the count stays at the two
    // earlier ticks.
    EXPECT_EQ(ticker->ticks, 2);
    EXPECT_FALSE(ticker->IsInvoking());
}

}  // namespace
}  // namespace rt
