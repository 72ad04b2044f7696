// The simple clip player: plays from the start when enabled, stops when disabled.
#include <gtest/gtest.h>

#include "anim_fixture.hpp"
#include "runtime/anim/clip_player.hpp"
#include "runtime/core/log.hpp"

namespace rt::testing {
namespace {

// Adds a ClipPlayer set-up to the animation fixture and shares its journal, so the events show in
// which frame a clip started.
class ClipPlayerTest : public AnimTest {
protected:
    ClipPlayer* MakePlayer(Node* n, std::vector<std::shared_ptr<AnimationClip>> clips, bool enabled) {
        world.SuspendWaking();
        n->AddComponent<EventRecorder>()->journal = &journal;
        auto* p = n->AddComponent<ClipPlayer>();
        p->clips = std::move(clips);
        // The enabled flag is set while waking is held back, so a player meant to be disabled
        // never has a moment in which it could start its clip.
        p->SetEnabled(enabled);
        world.ResumeWaking();
        return p;
    }
    // x goes 0 -> 2 over a second; "start" fires at 0, "half" at 0.5.
    std::shared_ptr<AnimationClip> Splash(std::string name = "splash") {
        return MakeClip(std::move(name), 1, false, {Mark(0, "start"), Mark(0.5f, "half")},
                        {Track("", TrackProperty::LocalPosition, {{0, Vec3{0, 0, 0}}, {1, Vec3{2, 0, 0}}})});
    }
};

TEST_F(ClipPlayerTest, EnablePlaysFromTheStartAndDisableStopsWhereItIs) {
    Node* n = world.CreateNode("filler");
    ClipPlayer* p = MakePlayer(n, {Splash()}, false);
    Frames(2, 0.25);
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_EQ(n->LocalPosition().x, 0.0f) << "a disabled player does nothing";

    p->SetEnabled(true);
    // The event at time 0 fires in the first frame after enabling, along with the first 0.25 s of
    // movement. "start" is therefore stamped f3 and "half" f4, when the clip reaches 0.5 s.
    Frames(3, 0.25);  // 0.75 s in
    EXPECT_TRUE(NearlyEqual(n->LocalPosition().x, 1.5f));
    p->SetEnabled(false);
    Frames(2, 0.25);
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_TRUE(NearlyEqual(n->LocalPosition().x, 1.5f)) << "stopping keeps the pose";

    // Unlike the Animator, which goes on where it was, this player rewinds: one frame later x is
    // 0.5 and "start" is heard again, in f8.
    p->SetEnabled(true);
    Frame(0.25);
    EXPECT_TRUE(NearlyEqual(n->LocalPosition().x, 0.5f)) << "enabling again starts over";
    EXPECT_EQ(journal, (std::vector<std::string>{"f3:start", "f4:half", "f8:start"}));
}

TEST_F(ClipPlayerTest, PlayPicksAClipThatAlsoPlaysOnLaterEnables) {
    LogCapture log;
    Node* n = world.CreateNode("filler");
    ClipPlayer* p = MakePlayer(n, {Splash("splash"), Splash("splash2")}, true);
    Frame(0.25);
    EXPECT_EQ(p->CurrentState(), "splash");
    p->Play("splash2");
    // An unknown name leaves the chosen clip in place and is warned about once, however often it
    // is asked for.
    p->Play("nope");
    p->Play("nope");
    EXPECT_EQ(p->CurrentState(), "splash2");
    Frame(0.25);
    p->SetEnabled(false);
    // Off and on again within one frame is enough to restart. The clip stood at 0.25 s, so going
    // on would give x = 1.0 rather than 0.5.
    p->SetEnabled(true);
    Frame(0.25);
    EXPECT_EQ(p->CurrentState(), "splash2");
    EXPECT_TRUE(NearlyEqual(n->LocalPosition().x, 0.5f));
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"ClipPlayer on 'filler': no clip named 'nope' to play"}));
}

// Play on a disabled player only records the choice. The frame in between must fire no event, and
// enabling then starts splash2 instead of the first clip, with "start" in frame 2.
TEST_F(ClipPlayerTest, PlayWhileDisabledWaitsForTheEnable) {
    Node* n = world.CreateNode("filler");
    ClipPlayer* p = MakePlayer(n, {Splash("splash"), Splash("splash2")}, false);
    p->Play("splash2");
    Frame(0.25);
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_TRUE(journal.empty());
    p->SetEnabled(true);
    Frame(0.25);
    EXPECT_EQ(journal, (std::vector<std::string>{"f2:start"}));
    EXPECT_EQ(p->CurrentState(), "splash2");
}

}  // namespace
}  // namespace rt::testing
