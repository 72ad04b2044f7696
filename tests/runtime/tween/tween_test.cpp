// Tweens as game components use them: every kind lands exactly on its end, delays, loops, time scale,
// and the ways a tween goes away (kill, a destroyed target, callbacks that kill or make tweens).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/log.hpp"
#include "runtime/scene/world.hpp"
#include "runtime/tween/tween.hpp"
#include "runtime/tween/tween_service.hpp"

namespace rt {
namespace {

// These tests step a World by whole frames and look at what its tweens did to nodes, variables and
// callbacks. The static functions of Tween make a tween and return a handle, the chained setters
// adjust it before the next frame, and World::Frame moves it on. The service found through
// TweenService::Of counts the tweens still active in that world. With this step a tween of one
// second ends in the tenth frame, which is how the frame counts below are chosen. Tests that run a
// table build a new World for each row, so no tween carries over.
constexpr double kDt = 0.1;

// Changes made between two calls fall between updates, so tests can tell what a tween reads at its
// creation from what it reads at its start.
void Frames(World& w, int n, double dt = kDt) {
    for (int i = 0; i < n; ++i) w.Frame(dt);
}

class TweenTest : public ::testing::Test {
protected:
    // The qualified name is needed: this member hides the free function of the same name inside
    // the class.
    void Frames(int n, double dt = kDt) { rt::Frames(world, n, dt); }
    TweenService& Service() { return TweenService::Of(world); }
    World world;
    // Declared after world because its initializer uses it; members are initialized in declaration
    // order.
    Node* node = world.CreateNode("N");
};

// ------------------------------------------------------------------------------------------ kinds

TEST(TweenKindsTest, EveryKindIsHalfwayAtHalfTimeAndLandsOnItsEndBeforeCompleting) {
    struct Case {
        const char* name;
        std::function<Tween(Node&)> make;
        // Whatever the tween drives is packed into a Vec3, with unused parts at zero, so one
        // comparison serves all kinds.
        std::function<Vec3(const Node&)> read;
        Vec3 mid, end;
        bool exact;  // the end is set as given (world values go through the parent and may round)
    };
    // The node sits at local (1, 0, 0) under a parent at (10, 0, 0). Linear ease, 1 s.
    float f = 1;
    // The cases capture f, v and c by reference, so the variables must outlive the table and are
    // reset before each case runs.
    Vec3 v{0, 0, 0};
    Color c = Color::White();
    auto pos = [](const Node& n) { return n.Position(); };
    auto local = [](const Node& n) { return n.LocalPosition(); };
    // The expected middles follow from the starting pose. Move starts at world (11, 0, 0), so
    // halfway to (20, 4, 0) is (15.5, 2, 0), while LocalMove starts at local (1, 0, 0). LocalJump
    // is halfway in x and at its full height of 2 at half time.
    const Case cases[] = {
        {"Move", [](Node& n) { return Tween::Move(n, {20, 4, 0}, 1); }, pos, {15.5f, 2, 0}, {20, 4, 0}, false},
        {"MoveY", [](Node& n) { return Tween::MoveY(n, 4, 1); }, pos, {11, 2, 0}, {11, 4, 0}, false},
        {"LocalMove", [](Node& n) { return Tween::LocalMove(n, {3, 2, -1}, 1); }, local, {2, 1, -0.5f}, {3, 2, -1}, true},
        {"LocalMoveX", [](Node& n) { return Tween::LocalMoveX(n, 5, 1); }, local, {3, 0, 0}, {5, 0, 0}, true},
        {"LocalMoveZ", [](Node& n) { return Tween::LocalMoveZ(n, -2, 1); }, local, {1, 0, -1}, {1, 0, -2}, true},
        {"Scale", [](Node& n) { return Tween::Scale(n, 3.0f, 1); }, [](const Node& n) { return n.LocalScale(); },
         {2, 2, 2}, {3, 3, 3}, true},
        {"LocalRotate", [](Node& n) { return Tween::LocalRotate(n, Vec3{0, 0, 90}, 1); },
         [](const Node& n) { return n.LocalEuler(); }, {0, 0, 45}, {0, 0, 90}, false},
        {"Rotate (world, under a turned parent)",
         [](Node& n) {
             // Turning the parent separates the two spaces. The node starts at world 30 and local
             // 0 degrees; halfway to world 90 is world 60, which is local 30, and the end is local
             // 60.
             n.Parent()->SetLocalEuler({0, 0, 30});
             return Tween::Rotate(n, Vec3{0, 0, 90}, 1);
         },
         [](const Node& n) { return Vec3{n.Euler().z, n.LocalEuler().z, 0}; }, {60, 30, 0}, {90, 60, 0}, false},
        {"LocalSpin a full turn", [](Node& n) { return Tween::LocalSpin(n, {0, 0, 360}, 1); },
         [](const Node& n) { return n.LocalRotation() * Vec3{1, 0, 0}; }, {-1, 0, 0}, {1, 0, 0}, false},
        {"LocalJump", [](Node& n) { return Tween::LocalJump(n, {3, 0, 0}, 2, 1, 1); }, local, {2, 2, 0}, {3, 0, 0}, true},
        {"ToFloat", [&](Node& n) { return Tween::ToFloat(n, [&] { return f; }, [&](float x) { f = x; }, 5, 1); },
         [&](const Node&) { return Vec3{f, 0, 0}; }, {3, 0, 0}, {5, 0, 0}, true},
        {"ToVec3", [&](Node& n) { return Tween::ToVec3(n, [&] { return v; }, [&](Vec3 x) { v = x; }, {2, 4, 6}, 1); },
         [&](const Node&) { return v; }, {1, 2, 3}, {2, 4, 6}, true},
        {"ToColor",
         [&](Node& n) { return Tween::ToColor(n, [&] { return c; }, [&](Color x) { c = x; }, {0, 0.5f, 1, 0}, 1); },
         [&](const Node&) { return Vec3{c.r, c.g, c.a}; }, {0.5f, 0.75f, 0.5f}, {0, 0.5f, 0}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        f = 1;
        v = {0, 0, 0};
        c = Color::White();
        // A world of its own lets the case end with a check that no tween is left in it.
        World w;
        Node* parent = w.CreateNode("P");
        parent->SetLocalPosition({10, 0, 0});
        Node* n = w.CreateNode("N", parent);
        n->SetLocalPosition({1, 0, 0});
        int completed = 0;
        Vec3 atCompletion;
        // The value is read inside the callback, because a read after the frame couldn't show
        // whether the end was set before or after the completion ran.
        Tween t = k.make(*n).SetEase(Ease::Linear).OnComplete([&] {
            ++completed;
            atCompletion = k.read(*n);
        });
        EXPECT_TRUE(Tween::IsTweening(n));
        Frames(w, 5);
        EXPECT_TRUE(NearlyEqual(k.read(*n), k.mid, 1e-3f)) << k.read(*n).x << " " << k.read(*n).y << " " << k.read(*n).z;
        // Nine frames make 0.9 s, so the completion must not have run; the single frame after this
        // has to finish the tween although 0.1 has no exact binary form.
        Frames(w, 4);
        EXPECT_EQ(completed, 0);
        Frames(w, 1);
        EXPECT_EQ(completed, 1);
        EXPECT_TRUE(NearlyEqual(atCompletion, k.end, 1e-4f)) << "the end is set before the completion runs";
        // Exact equality is asked only where the end is written as given; interpolating up to it
        // could leave a rounding error.
        if (k.exact) {
            EXPECT_EQ(atCompletion, k.end);
        }
        EXPECT_FALSE(t.IsActive());
        EXPECT_FALSE(Tween::IsTweening(n));
        // Further frames show that a finished tween neither completes again nor stays in the
        // service.
        Frames(w, 3);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(TweenService::Of(w).ActiveCount(), 0u);
    }
}

TEST(TweenRotationTest, RotationsTakeTheShortestWayAndEndOnTheGivenQuaternion) {
    struct Case {
        float from, to, mid;  // degrees about z
    };
    // From 350 to 10 the short way is 20 degrees through 0, not 340 back. From 30 to 200 is 170
    // degrees forward, middle 115; from 30 to 220 would be 190, so it goes back 170 and passes
    // 305.
    const Case cases[] = {{0, 90, 45}, {350, 10, 0}, {10, 350, 0}, {0, 270, 315}, {30, 200, 115}, {30, 220, 305}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        World w;
        Node* n = w.CreateNode("N");
        n->SetLocalEuler({0, 0, c.from});
        const Quat target = Quat::Euler(0, 0, c.to);
        Tween::LocalRotate(n, target, 1).SetEase(Ease::Linear);
        Frames(w, 5);
        // Turning a unit vector and comparing directions avoids the ambiguity of angles, where 0
        // and 360 are the same rotation.
        const Vec3 x = n->LocalRotation() * Vec3{1, 0, 0};
        EXPECT_TRUE(NearlyEqual(x, {std::cos(c.mid * kDegToRad), std::sin(c.mid * kDegToRad), 0}, 1e-3f))
            << x.x << " " << x.y;
        Frames(w, 5);
        // A quaternion and its negation describe the same rotation, but the dot product with the
        // target is near -1 for the negation. Taking the short way can mean flipping a sign on the
        // route, and that flip must not remain in the end value.
        EXPECT_GT(Dot(n->LocalRotation(), target), 0.99999f) << "the end is the target itself, not its negation";
    }
}

TEST_F(TweenTest, OneAxisTweensOfTheSameNodeRunSideBySide) {
    // Each of the two may write only its own axis. If either wrote the whole position, it would
    // undo the other's progress, and the y tween, done after half the time, would not keep its -2.
    Tween::LocalMoveX(node, 4, 1);
    Tween::LocalMoveY(node, -2, 0.5f);
    Frames(10);
    EXPECT_EQ(node->LocalPosition(), (Vec3{4, -2, 0}));
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromWhereTheTweenStarts) {
    node->SetLocalPosition({2, 1, 0});
    // The offset is added to the position found once the delay has passed: 5 + 1 = 6. Counted from
    // the creation it would end at 3.
    Tween::LocalMove(node, {1, 0, 0}, 0.5f).SetRelative().SetDelay(0.2f);
    node->SetLocalPosition({5, 1, 0});  // moved before the tween starts: the offset counts from here
    // Delay and duration take 0.7 s, so eight frames leave one to spare.
    Frames(8);
    EXPECT_EQ(node->LocalPosition(), (Vec3{6, 1, 0}));
}

TEST_F(TweenTest, JumpHopsTheGivenNumberOfTimes) {
    Tween::LocalJump(node, {4, 0, 0}, 1, 2, 1).SetEase(Ease::Linear);
    std::vector<float> ys;
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        // Entry i is the height after (i + 1) * 0.1 s, so ys[4] is taken at half time and ys[9] at
        // the end.
        ys.push_back(node->LocalPosition().y);
    }
    EXPECT_NEAR(ys[1], 0.951f, 1e-3f);  // |sin(2 pi 0.2)|
    EXPECT_NEAR(ys[4], 0.0f, 1e-3f) << "touches down between the hops";
    EXPECT_NEAR(ys[6], 0.951f, 1e-3f);
    // The end has to be exact here, whereas a sine evaluated at a multiple of pi would leave a
    // small remainder.
    EXPECT_EQ(ys[9], 0.0f);
}

// ------------------------------------------------------------------------------- delay and loops

TEST_F(TweenTest, DelayPassesFirstThenTheStartValueIsReadAndOnStartRuns) {
    // Zero stands for "not started", since the count is expected to be 3 when the callback runs.
    uint64_t startedAt = 0;
    float xAtStart = -1;
    Tween::LocalMoveX(node, 10, 1).SetEase(Ease::Linear).SetDelay(0.25f).OnStart([&] {
        startedAt = world.GetTime().frameCount;
        xAtStart = node->LocalPosition().x;
    });
    // Moved after the tween was made but before its delay is over, so a start value read too early
    // would show as 0.
    node->SetLocalPosition({2, 0, 0});
    Frames(2);
    EXPECT_EQ(startedAt, 0u);
    EXPECT_EQ(node->LocalPosition().x, 2.0f);
    Frames(1);
    EXPECT_EQ(startedAt, 3u);
    // The callback still sees the untouched position: OnStart runs before the first value is
    // written, though both happen in the third frame.
    EXPECT_EQ(xAtStart, 2.0f);
    // The third frame reaches 0.3 s, which is 0.05 s into the move: 2 + 8 * 0.05 = 2.4. Dropping
    // the remainder would make every delayed tween late by part of a frame.
    EXPECT_NEAR(node->LocalPosition().x, 2.4f, 1e-4f) << "the 0.05 s past the delay already counts";
}

TEST_F(TweenTest, LoopsRestartOrYoyoAndOnlyFiniteOnesComplete) {
    struct Case {
        int loops;
        LoopType type;
        int sampleFrame;
        float sample;
        int endFrame;  // 0: endless
        // An even number of yoyo loops ends back at the start value and an odd number at the
        // target, hence 0 for two loops and 10 for three.
        float end;
    };
    // LocalMoveX from 0 to 10, linear, 1 s a loop, 0.1 s frames.
    const Case cases[] = {
        {2, LoopType::Restart, 12, 2, 20, 10},
        {2, LoopType::Yoyo, 12, 8, 20, 0},
        {3, LoopType::Yoyo, 15, 5, 30, 10},
        {-1, LoopType::Restart, 23, 3, 0, 0},
        {-1, LoopType::Yoyo, 23, 3, 0, 0},
        {-1, LoopType::Yoyo, 37, 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.loops << (c.type == LoopType::Yoyo ? " yoyo" : " restart") << " at frame "
                                        << c.sampleFrame);
        World w;
        Node* n = w.CreateNode("N");
        int completed = 0;
        Tween t = Tween::LocalMoveX(n, 10, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] { ++completed; });
        rt::Frames(w, c.sampleFrame);
        // At frame 12 the second loop is 0.2 s old, which gives 2 after a restart and 8 on the way
        // back. For the endless yoyo, frame 23 is 0.3 s into a forward loop and frame 37 is 0.7 s
        // into a backward one, so both give 3.
        EXPECT_NEAR(n->LocalPosition().x, c.sample, 1e-3f);
        if (c.endFrame) {
            // Runs up to one frame before the end, so that the next single frame must bring the
            // completion.
            rt::Frames(w, c.endFrame - 1 - c.sampleFrame);
            EXPECT_EQ(completed, 0);
            rt::Frames(w, 1);
            EXPECT_EQ(completed, 1);
            EXPECT_EQ(n->LocalPosition().x, c.end);
        } else {
            // Thirty more seconds, or thirty more loops, without the completion running.
            rt::Frames(w, 300);
            EXPECT_EQ(completed, 0);
            EXPECT_TRUE(t.IsActive());
        }
    }
}

TEST_F(TweenTest, YoyoPlaysTheEaseBackwards) {
    // Forward at 0.3 s the value is 10 * 0.09 = 0.9. On the way back at 1.7 s the curve is read at
    // 1 - 0.7 = 0.3, which gives 0.9 again; easing the return afresh would give 10 - 4.9 = 5.1
    // instead.
    Tween::LocalMoveX(node, 10, 1).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
    Frames(3);
    const float forward = node->LocalPosition().x;
    Frames(14);  // at 1.7 s, 0.7 s into the way back: mirrors 0.3 s into the way out
    EXPECT_NEAR(node->LocalPosition().x, forward, 1e-3f);
    EXPECT_NEAR(forward, 0.9f, 1e-3f);
}

// ------------------------------------------------------------------------------------ time scale

TEST_F(TweenTest, TimeScaleZeroHaltsScaledTweensWhileIgnoringOnesGoOn) {
    Node* ui = world.CreateNode("Ui");
    Tween::LocalMoveX(node, 10, 1).SetEase(Ease::Linear);
    Tween::LocalMoveX(ui, 10, 1).SetEase(Ease::Linear).SetIgnoreTimeScale();
    Frames(2);
    // At scale 0 the frames still pass 0.1 s of unscaled time, which the second tween follows.
    world.SetTimeScale(0);
    Frames(5);
    EXPECT_NEAR(node->LocalPosition().x, 2, 1e-4f);
    EXPECT_NEAR(ui->LocalPosition().x, 7, 1e-4f);
    world.SetTimeScale(0.5f);
    Frames(2);
    // Two frames at half scale add 0.1 s to the scaled tween, taking it from 2 to 3, while the
    // other gains the full 0.2 s and goes from 7 to 9.
    EXPECT_NEAR(node->LocalPosition().x, 3, 1e-4f);
    EXPECT_NEAR(ui->LocalPosition().x, 9, 1e-4f);
}

// ------------------------------------------------------------------------------ going away

TEST(TweenKillTest, AKilledTweenNeverCompletesAndStaysWhereItWas) {
    struct Case {
        const char* name;
        // Makes the victim (LocalMoveX to 10 in 1 s), whose completion must never run.
        std::function<Tween(World&, Node&, std::function<void()>)> make;
        std::function<void(World&, Node&, Tween&)> afterThreeFrames;  // null: nothing to do then
    };
    auto victim = [](World&, Node& n, std::function<void()> done) { return Tween::LocalMoveX(n, 10, 1).OnComplete(done); };
    // An empty std::function marks the cases that do their killing from a callback; the loop tests
    // for it before calling.
    const std::function<void(World&, Node&, Tween&)> nothing;
    const Case cases[] = {
        {"by its handle", victim, [](World&, Node&, Tween& t) { t.Kill(); }},
        {"with every tween of its node", victim, [](World&, Node& n, Tween&) { Tween::KillAll(n); }},
        {"with every tween of the world", victim, [](World& w, Node&, Tween&) { Tween::KillAll(w); }},
        {"from its own start",
         [](World&, Node& n, std::function<void()> done) {
             Tween t = Tween::LocalMoveX(n, 10, 1).OnComplete(done);
             // The callback holds a copy of the handle, and killing through the copy must act on
             // the same tween. It is marked mutable because a captured copy is const otherwise.
             t.OnStart([t]() mutable { t.Kill(); });
             return t;
         },
         nothing},
        {"by another tween's completion in the update where both end",
         [](World&, Node& n, std::function<void()> done) {
             // The killer is made before its victim, so its callback needs a place where the
             // victim's handle is filled in afterwards. The shared pointer keeps that place alive
             // after this function returns.
             auto later = std::make_shared<Tween>();
             Tween::LocalMoveY(n, 1, 0.5f).OnComplete([later] { later->Kill(); });
             *later = Tween::LocalMoveX(n, 10, 0.5f).OnComplete(done);
             return *later;
         },
         nothing},
        {"by another tween's completion, the victim made first and ending that update",
         [](World&, Node& n, std::function<void()> done) {
             // This victim lasts one frame longer than its killer, so it is short of its end when
             // the kill comes and has to stay there.
             Tween first = Tween::LocalMoveX(n, 10, 0.6f).OnComplete(done);
             Tween::LocalMoveY(n, 1, 0.5f).OnComplete([first]() mutable { first.Kill(); });
             return first;
         },
         nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Node* n = w.CreateNode("N");
        int completed = 0;
        Tween t = c.make(w, *n, [&] { ++completed; });
        Frames(w, 3);
        if (c.afterThreeFrames) c.afterThreeFrames(w, *n, t);
        // Taken right after the kill and before another frame, so that any later write to the
        // position is noticed.
        const float x = n->LocalPosition().x;
        // Long enough for any of the victims to have finished had it survived.
        Frames(w, 20);
        EXPECT_EQ(completed, 0);
        EXPECT_FALSE(t.IsActive());
        EXPECT_FALSE(Tween::IsTweening(n));
        EXPECT_LT(n->LocalPosition().x, 10.0f);
        if (c.afterThreeFrames) {
            EXPECT_EQ(n->LocalPosition().x, x) << "killed where it was";
        }
    }
}

TEST_F(TweenTest, ADestroyedTargetKillsItsTweens) {
    // Only the parent is destroyed below, so the tweens of this child have to go with the subtree.
    Node* child = world.CreateNode("Child", node);
    int completed = 0, sets = 0;
    Tween move = Tween::LocalMove(child, {5, 0, 0}, 0.5f).OnComplete([&] { ++completed; });
    Tween fade = Tween::ToFloat(child, [] { return 0.0f; }, [&](float) { ++sets; }, 1, 0.5f).OnComplete([&] { ++completed; });
    Tween::LocalMoveX(node, 3, 0.2f).SetLoops(-1).Pause();  // a paused tween goes too
    Frames(2);
    // The setter writes to a local variable and not to the node, so counting its calls is the way
    // to see whether the tween still runs after its target is gone.
    const int setsBefore = sets;
    world.Destroy(node);
    Frames(10);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(sets, setsBefore);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(Service().ActiveCount(), 0u);
}

TEST_F(TweenTest, ANodeReusingADestroyedNodesIdSlotDoesNotInheritItsTweens) {
    // A scene change destroys nodes after the tweens advanced; the next scene's nodes reuse their id slots.
    Tween old = Tween::LocalMoveX(node, 3, 1).SetLoops(-1);
    // Read now, because the node can't be used once the scene is destroyed.
    const uint32_t slot = node->Id().index;
    world.DestroySceneNow();
    Node* fresh = world.CreateNode("Fresh");
    ASSERT_EQ(fresh->Id().index, slot) << "the fixture needs the slot to be reused";
    EXPECT_FALSE(Tween::IsTweening(fresh));
    Tween mine = Tween::LocalMoveY(fresh, 2, 1);
    // No frame has run since the scene was destroyed, so the service has had no update in which to
    // clear up. Making a tween on the new node must already drop the old one that shares the slot,
    // leaving a count of 1.
    EXPECT_FALSE(old.IsActive());
    EXPECT_EQ(Service().ActiveCount(), 1u);
    Tween::KillAll(fresh);
    EXPECT_FALSE(mine.IsActive());
    EXPECT_EQ(Service().ActiveCount(), 0u);
}

TEST_F(TweenTest, AStaleHandleDoesNotReachTheTweenThatReusedItsSlot) {
    Tween first = Tween::LocalMoveX(node, 3, 1);
    first.Kill();
    Frames(1);  // releases the slot
    Tween second = Tween::LocalMoveX(node, 3, 1);
    // The slot now belongs to the second tween. Acting on the slot number alone, these two calls
    // would kill or pause it; the old handle must be recognized as out of date and do nothing.
    first.Kill();
    first.Pause();
    EXPECT_TRUE(second.IsPlaying());
    EXPECT_FALSE(first.IsActive());
}

TEST_F(TweenTest, CallbacksMayMakeAndKillTweensWhileTweensAdvance) {
    std::vector<Node*> others;
    for (int i = 0; i < 300; ++i) others.push_back(world.CreateNode("O" + std::to_string(i)));
    int chainedDone = 0;
    // Declared ahead of the callback that captures it by reference, and given its tween only
    // afterwards; the callback reads it when it runs, in the second frame.
    Tween doomed;
    Tween::LocalMoveX(node, 1, 0.2f).OnComplete([&] {
        // Enough new tweens to grow the pool while the update walks it.
        for (Node* o : others) Tween::LocalMoveY(o, 1, 0.2f).SetLoops(-1);
        Tween::LocalMoveX(node, 2, 0.2f).OnComplete([&] { ++chainedDone; });
        doomed.Kill();
    });
    doomed = Tween::LocalMoveZ(node, 5, 1);
    Frames(2);
    // Exactly 1 shows that the chained tween made in the completion took no step in the same
    // update.
    EXPECT_EQ(node->LocalPosition().x, 1.0f);
    EXPECT_FALSE(doomed.IsActive());
    // The 300 endless tweens and the chained one remain; the finished tween and the killed one are
    // no longer counted.
    EXPECT_EQ(Service().ActiveCount(), 301u);
    Frames(1);
    EXPECT_GT(node->LocalPosition().x, 1.0f) << "a tween made in a completion advances from the next frame";
    Frames(1);
    EXPECT_EQ(chainedDone, 1);
    EXPECT_EQ(node->LocalPosition().x, 2.0f);
    Tween::KillAll(world);
    // The count drops at once, without a frame in between.
    EXPECT_EQ(Service().ActiveCount(), 0u);
}

// --------------------------------------------------------------------------- pause and resume

TEST_F(TweenTest, PauseAllHoldsOnlyThatNodesTweensAndResumeGoesOnFromThere) {
    Node* other = world.CreateNode("Other");
    Tween mine = Tween::LocalMoveX(node, 10, 1).SetEase(Ease::Linear);
    Tween::LocalMoveX(other, 10, 1).SetEase(Ease::Linear);
    Frames(2);
    Tween::PauseAll(node);
    EXPECT_FALSE(mine.IsPlaying());
    EXPECT_TRUE(mine.IsActive());
    EXPECT_TRUE(Tween::IsTweening(node)) << "a paused tween still counts";
    Frames(3);
    // Two frames of movement, then three on hold; the other node's tween has gone on to 5.
    EXPECT_NEAR(node->LocalPosition().x, 2, 1e-4f);
    EXPECT_NEAR(other->LocalPosition().x, 5, 1e-4f);
    Tween::ResumeAll(node);
    Frames(3);
    // The three paused frames are not caught up: 2 + 3 = 5, not 8.
    EXPECT_NEAR(node->LocalPosition().x, 5, 1e-4f);
}

// ------------------------------------------------------------------------------ bad input

TEST_F(TweenTest, AThrowingCallbackIsLoggedAndTheOtherTweensGoOn) {
    // Made before the frame whose messages it has to collect.
    LogCapture log;
    int done = 0;
    Tween::LocalMoveX(node, 1, 0.1f).OnComplete([] { throw std::runtime_error("boom"); });
    // Ends in the same update as the throwing one and after it in order of creation, so an
    // exception that escaped the update would take this completion with it.
    Tween::LocalMoveY(node, 1, 0.1f).OnComplete([&] { ++done; });
    Frames(1);
    EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>{"tween OnComplete on 'N' threw: boom"}));
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, BadArgumentsAreLoggedOnceAndNothingBreaks) {
    struct Case {
        const char* name;
        std::function<Tween(Node&)> make;
        LogLine expected;
        // A bad length or count is replaced and the tween still runs; without a target or setter
        // there is nothing to drive, and the returned handle is inactive.
        bool made;
    };
    const Case cases[] = {
        {"no target", [](Node&) { return Tween::Move(static_cast<Node*>(nullptr), {1, 1, 0}, 1); },
         {LogLevel::Error, "Tween::Move: the target node is missing; no tween made"}, false},
        {"a handle to a destroyed node", [](Node&) { return Tween::Scale(Handle<Node>(), 2.0f, 1); },
         {LogLevel::Error, "Tween::Scale: the target node is missing; no tween made"}, false},
        {"negative duration", [](Node& n) { return Tween::LocalMove(n, {1, 1, 0}, -1); },
         {LogLevel::Warning, "Tween::LocalMove on 'N': duration -1 is not a length in seconds; using 0"}, true},
        {"NaN delay", [](Node& n) { return Tween::LocalMove(n, {1, 1, 0}, 1).SetDelay(NAN); },
         {LogLevel::Warning, "tween delay nan on 'N' is not a length in seconds; using 0"}, true},
        {"zero loops", [](Node& n) { return Tween::LocalMove(n, {1, 1, 0}, 1).SetLoops(0); },
         {LogLevel::Warning, "tween loop count 0 on 'N' is neither a count nor -1 (endless); using 1"}, true},
        {"no setter", [](Node& n) { return Tween::ToFloat(n, [] { return 0.0f; }, nullptr, 1, 1); },
         {LogLevel::Error, "Tween::ToFloat on 'N': no setter; no tween made"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Node* n = w.CreateNode("N");
        // Starts after the world is set up and before the faulty call. The whole list is compared
        // below, so one extra message, or the same one repeated in each frame, fails the case.
        LogCapture log;
        Tween t = c.make(*n);
        // Every call on the result is safe, whether or not a tween was made.
        t.SetEase(Ease::InBounce).OnComplete([] {}).Pause();
        t.Resume();
        // The tweens that were made last one second at most once the bad value is replaced, so
        // twelve frames finish them.
        rt::Frames(w, 12);
        EXPECT_EQ(log.Lines(), (std::vector<LogLine>{c.expected}));
        if (c.made) {
            // The replacement must give a working tween: whatever the bounce does on the way, the
            // end is still reached exactly.
            EXPECT_EQ(n->LocalPosition(), (Vec3{1, 1, 0}));
        } else {
            EXPECT_FALSE(t.IsActive());
        }
    }
}

// ------------------------------------------------------------------------------------ completing

// A room being left brings what is on its way to its end at once, as if its time had run out.
TEST_F(TweenTest, CompleteEndsEveryFiniteTweenOfANodeWithItsCompletionAndTheOnesItStarts) {
    std::vector<std::string> calls;
    Tween::Move(node, {4, 0, 0}, 1).SetDelay(0.5f).OnComplete([&] {
        calls.push_back("moved");
        // The next motion of the same thing, started by the completion, ends too.
        Tween::LocalRotate(node, {0, 0, 90}, 1).OnComplete([&] { calls.push_back("turned"); });
    });
    Tween scale = Tween::Scale(node, 2.0f, 1);
    scale.Pause();  // paused or not, it is on its way
    Tween pulse = Tween::LocalMoveY(node, 3, 1).SetLoops(-1, LoopType::Yoyo);
    Node* other = world.CreateNode("Other");
    Tween elsewhere = Tween::LocalMoveX(other, 5, 1);
    Frames(2);
    ASSERT_TRUE(Service().IsSettling(*node));

    Service().Complete(*node);
    EXPECT_EQ(calls, (std::vector<std::string>{"moved", "turned"}));
    EXPECT_NEAR(node->Position().x, 4, 1e-5);
    EXPECT_NEAR(node->LocalEuler().z, 90, 1e-3);
    EXPECT_EQ(node->LocalScale(), (Vec3{2, 2, 2}));
    EXPECT_FALSE(scale.IsActive());
    EXPECT_TRUE(pulse.IsActive()) << "an endless loop has no end to go to";
    EXPECT_FALSE(Service().IsSettling(*node));
    EXPECT_TRUE(Service().IsTweening(*node));
    EXPECT_TRUE(elsewhere.IsActive()) << "other nodes' tweens go on";
    Frames(1);
    EXPECT_EQ(calls.size(), 2u) << "nothing completes twice";
}

TEST_F(TweenTest, CompleteCannotBeHeldByAChainThatNeverEnds) {
    int runs = 0;
    std::function<void()> again = [&] { Tween::LocalMoveX(node, static_cast<float>(++runs), 1).OnComplete(again); };
    again();
    Service().Complete(*node);
    EXPECT_GT(runs, 1);
    EXPECT_LT(runs, 20);
}

}  // namespace
}  // namespace rt
