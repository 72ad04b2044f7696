// The animator's states and tracks: playing by name, the default state, values on the object and its
// descendants, looping against clamping, the time scale, copies and the registry entry.
#include <gtest/gtest.h>

#include "anim_fixture.hpp"
#include "runtime/core/log.hpp"
#include "runtime/render/picture.hpp"
#include "runtime/render/sprite_renderer.hpp"

namespace rt::testing {
namespace {

// Moves x from 0 to 2 over one second.
AnimationTrack Slide(std::string path = "") {
    // An empty path means the animator's own object. Values between the keys are blended linearly,
    // so x is twice the clip time; the expected positions in the tests below come from that, such
    // as 1.0 at 0.5 s.
    return Track(std::move(path), TrackProperty::LocalPosition, {{0, Vec3{0, 0, 0}}, {1, Vec3{2, 0, 0}}});
}

// The default state is entered in the first frame, not when the component is added, which leaves
// room for Play to choose another one first. Without playOnStart the animator stays in no state.
// All three animators share the same clip objects, and FirstClip hands back that very object.
TEST_F(AnimTest, FirstClipIsEnteredAtStartUnlessAnotherWasPlayedOrPlayOnStartIsOff) {
    auto clips = std::vector{MakeClip("Idle", 1, true), MakeClip("Wave", 1, true)};
    Animator* byDefault = MakeAnimated(world.CreateNode("A"), clips);
    Animator* off = MakeAnimated(world.CreateNode("B"), clips, false);
    Animator* chosen = MakeAnimated(world.CreateNode("C"), clips);
    chosen->Play("Wave");
    EXPECT_EQ(byDefault->CurrentState(), "") << "no state before the animator starts";
    Frame(0.25);
    EXPECT_EQ(byDefault->CurrentState(), "Idle");
    EXPECT_EQ(off->CurrentState(), "");
    EXPECT_EQ(chosen->CurrentState(), "Wave");
    EXPECT_EQ(byDefault->ClipNames(), (std::vector<std::string>{"Idle", "Wave"}));
    EXPECT_TRUE(byDefault->HasState("Wave"));
    EXPECT_FALSE(byDefault->HasState("Run"));
    EXPECT_EQ(byDefault->FirstClip(), clips[0]);
}

// Warnings are kept to one per missing name: "Run" is asked for twice and logged once, while "Fly"
// gets a line of its own. The playhead must not move either, so the frame after the failed calls
// brings the clip to 0.5 s and x to 1.0.
TEST_F(AnimTest, UnknownStateLogsOnceAndChangesNothing) {
    LogCapture log;
    Node* n = world.CreateNode("Hero");
    Animator* a = MakeAnimated(n, {MakeClip("Walk", 1, true, {}, {Slide()})});
    Frame(0.25);
    const float before = a->NormalizedTime();
    a->Play("Run");
    a->Play("Run");
    a->Play("Fly");
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"Animator on 'Hero': no state named 'Run' to play",
                                        "Animator on 'Hero': no state named 'Fly' to play"}));
    EXPECT_EQ(a->CurrentState(), "Walk");
    EXPECT_EQ(a->NormalizedTime(), before);
    Frame(0.25);
    EXPECT_TRUE(NearlyEqual(n->LocalPosition().x, 1.0f)) << "the clip went on as if nothing happened";
}

// The clip list is open to change while the animator runs, so Play has to look names up in the
// list as it is now. A table of names built once at the start would miss both the added clip and
// the renamed one.
TEST_F(AnimTest, StatesAddedToTheListAfterwardsCanBePlayed) {
    Animator* a = MakeAnimated(world.CreateNode("Hero"), {MakeClip("Walk", 1, true)});
    Frame(0.25);
    a->clips.push_back(MakeClip("Sit", 1, false));
    a->Play("Sit");
    EXPECT_EQ(a->CurrentState(), "Sit");
    a->clips[0]->name = "Stroll";  // a renamed clip is found under its new name
    a->Play("Stroll");
    EXPECT_EQ(a->CurrentState(), "Stroll");
}

// One row of the wrap-or-clamp table. `x` is the expected position from Slide: a loop at 1.25 s
// has wrapped to 0.25 s and gives 0.5, while a one-shot past its end holds 2.0. `playing` is
// already false at exactly 1.0 s, so reaching the end counts as finished.
struct LoopCase {
    const char* name;
    bool loop;
    double elapsed;  // in quarter-second frames
    float x;
    bool playing;
};

class LoopTest : public AnimTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopTest, LoopingWrapsAndOneShotClampsAtItsEnd) {
    const LoopCase& c = GetParam();
    Node* n = world.CreateNode("Hero");
    Animator* a = MakeAnimated(n, {MakeClip("Slide", 1, c.loop, {}, {Slide()})});
    // Quarters are exact in binary, so the sum meets `elapsed` without rounding and the frame
    // count is certain: 1.25 gives five frames and 1.75 gives seven.
    for (double t = 0; t < c.elapsed; t += 0.25) Frame(0.25);
    EXPECT_TRUE(NearlyEqual(n->LocalPosition().x, c.x)) << n->LocalPosition().x;
    EXPECT_EQ(a->IsPlaying(), c.playing);
}

INSTANTIATE_TEST_SUITE_P(Clips, LoopTest,
                         ::testing::Values(LoopCase{"LoopMidway", true, 0.5, 1.0f, true},
                                           LoopCase{"LoopWrapped", true, 1.25, 0.5f, true},
                                           LoopCase{"OnceMidway", false, 0.5, 1.0f, true},
                                           LoopCase{"OnceAtTheEnd", false, 1.0, 2.0f, false},
                                           LoopCase{"OncePastTheEnd", false, 1.75, 2.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The start argument is a fraction of the clip's length. At 0.75 of a one-second clip Slide gives
// x = 1.5, and the frame must write that pose even though it advances the clip by nothing.
TEST_F(AnimTest, PlayFromANormalisedTimeAppliesThatPose) {
    Node* n = world.CreateNode("Hero");
    Animator* a = MakeAnimated(n, {MakeClip("Slide", 1, false, {}, {Slide()})}, false);
    world.SetTimeScale(0);  // nothing advances: the pose shows the start time alone
    a->Play("Slide", 0.75f);
    Frame(0.25);
    EXPECT_TRUE(NearlyEqual(n->LocalPosition().x, 1.5f)) << n->LocalPosition().x;
    EXPECT_FLOAT_EQ(a->NormalizedTime(), 0.75f);
}

// Paths are followed level by level from the animator's object, so "Arm/Hand" finds the hand under
// the arm and not the one directly under the hero. At 0.5 s the hand is at x = 1 and the arm's
// scale is halfway from 1 to 3. The unresolved "Arm/Elbow" track does not stop the other two.
TEST_F(AnimTest, TracksReachNamedDescendantsAndAMissingOneIsWarnedOnce) {
    LogCapture log;
    Node* hero = world.CreateNode("Hero");
    Node* arm = world.CreateNode("Arm", hero);
    Node* hand = world.CreateNode("Hand", arm);
    Node* decoy = world.CreateNode("Hand", hero);  // same name at the wrong level: not the target
    auto clip = MakeClip("Reach", 1, true, {},
                         {Slide("Arm/Hand"), Slide("Arm/Elbow"),
                          Track("Arm", TrackProperty::LocalScale, {{0, Vec3{1, 1, 1}}, {1, Vec3{3, 3, 1}}})});
    Animator* a = MakeAnimated(hero, {clip});
    Frames(2, 0.25);
    EXPECT_TRUE(NearlyEqual(hand->LocalPosition(), Vec3{1, 0, 0}));
    EXPECT_TRUE(NearlyEqual(arm->LocalScale(), Vec3{2, 2, 1}));
    EXPECT_EQ(decoy->LocalPosition(), Vec3{});
    EXPECT_EQ(hero->LocalPosition(), Vec3{}) << "a track on a descendant leaves the object alone";
    // Playing the state again and running past its end gives the missing path further chances to
    // be reported; the log must still hold one line.
    a->Play("Reach");
    Frames(4, 0.25);
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"Animator on 'Hero': clip 'Reach' animates 'Arm/Elbow', which is not below 'Hero'"}));
}

TEST_F(AnimTest, RotationColourAndActiveTracks) {
    Node* hero = world.CreateNode("Hero");
    Node* lamp = world.CreateNode("Lamp", hero);
    Node* glow = world.CreateNode("Glow", hero);
    // Tint is not a sprite renderer, yet the SpriteColor track writes to it. What matters is that
    // the kind is registered with a field named "color", which the fixture's SetUp takes care of.
    Tint* tint = lamp->AddComponent<Tint>();
    auto clip = MakeClip(
        "Show", 1, false, {},
        {Track("", TrackProperty::LocalEuler, {{0, Vec3{0, 0, 0}}, {1, Vec3{0, 0, 90}}}),
         Track("Lamp", TrackProperty::LocalRotation, {{0, Quat::Identity()}, {1, Quat::Euler(0, 0, 120)}}),
         Track("Lamp", TrackProperty::SpriteColor, {{0, Color{1, 1, 1, 1}}, {1, Color{0, 0, 1, 0}}}),
         // Stepped: off from the start, back on from 0.75.
         Track("Glow", TrackProperty::Active, {{0, false}, {0.75f, true}})});
    MakeAnimated(hero, {clip});
    // Half a second in, the blended tracks are at their midpoints: 45 of 90 degrees, 60 of 120,
    // and the colour halfway in red, green and alpha while blue stays 1. The Active track is not
    // blended and holds its first key until 0.75 s, which the next frame reaches.
    Frames(2, 0.25);
    EXPECT_TRUE(NearlyEqual(hero->LocalEuler(), Vec3{0, 0, 45}));
    EXPECT_TRUE(NearlyEqual(lamp->LocalRotation(), Quat::Euler(0, 0, 60))) << lamp->LocalEuler().z;
    EXPECT_EQ(tint->color, (Color{0.5f, 0.5f, 1, 0.5f}));
    EXPECT_FALSE(glow->ActiveSelf());
    Frame(0.25);
    EXPECT_TRUE(glow->ActiveSelf());
}

// A picture cannot be blended, so its track holds each key until the next and switches in the
// frame that lands exactly on it: shut at 0.5 s, open again at 0.75 s. The colour on the same
// sprite is blended, so at 0.25 s green and blue have gone a quarter of the way from 1 to 0.
TEST_F(AnimTest, SpriteTracksStepThePictureAndBlendTheColour) {
    LogCapture log;
    const char* svg = "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'></svg>";
    auto open = Picture::FromMemory("eyes_open.svg", svg);
    auto shut = Picture::FromMemory("eyes_shut.svg", svg);
    Node* face = world.CreateNode("Face");
    Node* eyes = world.CreateNode("Eyes", face);
    auto* sprite = eyes->AddComponent<SpriteRenderer>();
    // This node has no sprite on purpose. Its colour track is warned about once over three frames,
    // and the tracks on the eyes carry on.
    world.CreateNode("Nose", face);
    auto blink = MakeClip("Blink", 1, true, {},
                          {Track("Eyes", TrackProperty::SpritePicture, {{0, open}, {0.5f, shut}, {0.75f, open}}),
                           Track("Eyes", TrackProperty::SpriteColor, {{0, Color{1, 1, 1, 1}}, {1, Color{1, 0, 0, 1}}}),
                           Track("Nose", TrackProperty::SpriteColor, {{0, Color{}}})});
    MakeAnimated(face, {blink});
    Frame(0.25);
    EXPECT_EQ(sprite->picture, open);
    EXPECT_EQ(sprite->color, (Color{1, 0.75f, 0.75f, 1}));
    Frame(0.25);
    EXPECT_EQ(sprite->picture, shut);
    Frame(0.25);
    EXPECT_EQ(sprite->picture, open);
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"Animator on 'Face': clip 'Blink' animates the SpriteColor of 'Face/Nose', "
                                        "which has no sprite"}));
}

// A zero time scale stops the clip but not the frame counter, which is why the event is later
// stamped f12: one frame, ten halted ones, and one more.
TEST_F(AnimTest, TimeScaleZeroHaltsAndSpeedScales) {
    Node* n = world.CreateNode("Hero");
    Animator* a = MakeAnimated(n, {MakeClip("Slide", 1, true, {Mark(0.375f, "e")}, {Slide()})});
    Frame(0.25);
    world.SetTimeScale(0);
    Frames(10, 0.25);
    EXPECT_TRUE(NearlyEqual(n->LocalPosition().x, 0.5f));
    EXPECT_TRUE(journal.empty());
    world.SetTimeScale(1);
    a->speed = 2;
    // Speed 2 turns 0.125 s into 0.25 s of clip time. The playhead goes from 0.25 to 0.5, which
    // puts x at 1.0 and passes the event at 0.375.
    Frame(0.125);
    EXPECT_TRUE(NearlyEqual(n->LocalPosition().x, 1.0f)) << n->LocalPosition().x;
    EXPECT_EQ(journal, (std::vector<std::string>{"f12:e"}));
}

TEST_F(AnimTest, StateAndPlayheadSurviveSwitchingTheObjectOffAndOn) {
    Node* n = world.CreateNode("Hero");
    Animator* a = MakeAnimated(n, {MakeClip("Idle", 1, true), MakeClip("Sit", 1, true, {}, {Slide()})});
    Frame(0.25);
    a->Play("Sit");
    Frame(0.25);
    n->SetActive(false);
    Frames(3, 0.25);
    n->SetActive(true);
    EXPECT_EQ(a->CurrentState(), "Sit");
    Frame(0.25);
    EXPECT_TRUE(NearlyEqual(n->LocalPosition().x, 1.0f)) << "paused while off, then on from where it was";
}

TEST_F(AnimTest, CopyAnimatesItsOwnSubtreeFromNoState) {
    Node* hero = world.CreateNode("Hero");
    Node* arm = world.CreateNode("Arm", hero);
    Animator* a = MakeAnimated(hero, {MakeClip("Wave", 1, true, {}, {Slide("Arm")})});
    Frame(0.25);
    Node* copy = world.Instantiate(*hero);
    Animator* b = copy->GetComponent<Animator>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->CurrentState(), "");
    Frames(2, 0.25);
    EXPECT_EQ(b->CurrentState(), "Wave");
    EXPECT_TRUE(NearlyEqual(copy->Child(0)->LocalPosition().x, 1.0f)) << "its own clip, half a second in";
    EXPECT_TRUE(NearlyEqual(arm->LocalPosition().x, 1.5f)) << "the original goes on undisturbed";
    EXPECT_EQ(a->CurrentState(), "Wave");
}

TEST_F(AnimTest, RegisteredKindIsMadeFromDataAndPlaysByName) {
    const KindInfo* kind = ComponentRegistry::Instance().Find("Animator");
    ASSERT_NE(kind, nullptr);
    const FieldInfo* clipsField = ComponentRegistry::Instance().FindField(*kind, "clips");
    ASSERT_NE(clipsField, nullptr);
    // The field's type is checked here because the write through Get below names the same type.
    EXPECT_EQ(clipsField->type, typeid(std::vector<std::shared_ptr<AnimationClip>>));

    Node* n = world.CreateNode("Menu");
    // The animator is built from its registered kind alone and gets its clips through the field
    // entry. Waking is held back so that it does not wake with an empty list.
    world.SuspendWaking();
    Component* c = n->AddComponent(kind->create());
    *clipsField->Get<std::vector<std::shared_ptr<AnimationClip>>>(*c) = {MakeClip("In", 1, false),
                                                                          MakeClip("Out", 1, false)};
    world.ResumeWaking();
    // "Out" is the second clip, so ending up there can only come from this call and not from the
    // default state. It takes effect at once, with no frame stepped.
    EXPECT_TRUE(ComponentRegistry::Instance().Call(*c, "Play", std::string("Out")));
    EXPECT_EQ(static_cast<Animator*>(c)->CurrentState(), "Out");
}

}  // namespace
}  // namespace rt::testing
