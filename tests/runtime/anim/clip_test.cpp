// Clip data: the checks the scene codec relies on, and sampling between and beyond keys.
#include <gtest/gtest.h>

#include "anim_fixture.hpp"

namespace rt::testing {
namespace {

// One row of the table: a clip and the whole text Problem() has to give for it. The name only
// labels a failure.
struct ProblemCase {
    const char* name;
    AnimationClip clip;
    std::string problem;
};

// Builds a non-looping clip whose length is 1 unless a row says otherwise, so a row's times are
// judged against 0..1 and only the fault it plants should be reported.
AnimationClip With(std::vector<AnimationTrack> tracks, std::vector<AnimationEvent> events = {}, float length = 1) {
    return {"Wave", length, false, std::move(tracks), std::move(events)};
}

TEST(AnimationClipTest, ProblemNamesTheFirstFault) {
    // Messages are compared whole, so the numbering from 0 and the six decimals of a time are part
    // of what is checked. In KeysOutOfOrder the times run 0.5 then 0.25, and the blame falls on
    // key 1, the later in the list.
    const std::vector<ProblemCase> cases{
        {"Sound", With({Track("Arm", TrackProperty::LocalScale, {{0, Vec3{1, 1, 1}}, {1, Vec3{2, 2, 1}}})},
                       {Mark(1, "end")}),
         ""},
        {"WrongValueType",
         With({Track("Arm", TrackProperty::LocalScale, {{0, Vec3{1, 1, 1}}, {1, Color{1, 0, 0, 1}}})}),
         "track 0 ('Arm', LocalScale): key 1 holds a colour, the property needs a Vec3"},
        {"KeysOutOfOrder", With({Track("", TrackProperty::Active, {{0.5f, true}, {0.25f, false}})}),
         "track 0 ('', Active): key 1 comes before the key ahead of it"},
        {"NoKeys", With({Track("Hand", TrackProperty::LocalRotation, {})}), "track 0 ('Hand', LocalRotation): has no keys"},
        {"EventPastTheEnd", With({}, {Mark(1.5f, "late")}), "event 0 ('Mark'): time 1.500000 lies outside the clip's 0..1.000000"},
        {"EventWithoutMethod", With({}, {{0.5f, "", {}}}), "event 0 (''): names no method"},
        {"NegativeLength", With({}, {}, -1), "length -1.000000 is not a time"},
    };
    // EXPECT rather than ASSERT: a failing row does not hide the rows after it.
    for (const ProblemCase& c : cases) EXPECT_EQ(c.clip.Problem(), c.problem) << c.name;
}

TEST(AnimationClipTest, PropertyNamesRoundTrip) {
    for (TrackProperty p : {TrackProperty::LocalPosition, TrackProperty::LocalEuler, TrackProperty::LocalRotation,
                            TrackProperty::LocalScale, TrackProperty::SpritePicture, TrackProperty::SpriteColor,
                            TrackProperty::Active})
        EXPECT_EQ(TrackPropertyFromName(TrackPropertyName(p)), p);
    // A near miss of LocalPosition: lookup needs the exact name and answers nullopt otherwise.
    EXPECT_EQ(TrackPropertyFromName("Position"), std::nullopt);
}

TEST(AnimationClipTest, SamplingHoldsTheEndsAndStepsFlags) {
    // Two keys share time 1, which makes a jump from 3 to 5 with no span between them to
    // interpolate over.
    AnimationTrack slide =
        Track("", TrackProperty::LocalPosition, {{0.5f, Vec3{1, 0, 0}}, {1, Vec3{3, 0, 0}}, {1, Vec3{5, 0, 0}}});
    EXPECT_EQ(slide.SampleVector(0), (Vec3{1, 0, 0})) << "before the first key";
    // Halfway from key 0.5 to key 1: x = 1 + 0.5 * (3 - 1) = 2.
    EXPECT_EQ(slide.SampleVector(0.75f), (Vec3{2, 0, 0}));
    EXPECT_EQ(slide.SampleVector(1), (Vec3{5, 0, 0})) << "two keys at one time: the later one holds from then";
    EXPECT_EQ(slide.SampleVector(9), (Vec3{5, 0, 0})) << "after the last key";
    EXPECT_EQ(slide.SampleColor(0.75f), std::nullopt) << "keys of another type sample nothing";

    // A flag cannot be blended, so each key holds until the next one's time is reached: still true
    // at 0.49, false from exactly 0.5.
    AnimationTrack blink = Track("", TrackProperty::Active, {{0, true}, {0.5f, false}, {0.75f, true}});
    EXPECT_EQ(blink.SampleFlag(0.49f), true);
    EXPECT_EQ(blink.SampleFlag(0.5f), false);
    EXPECT_EQ(blink.SampleFlag(0.7f), false);
    EXPECT_EQ(blink.SampleFlag(2), true);
}

TEST_F(AnimTest, ClipWithBadDataPlaysWithoutCrashing) {
    Node* n = world.CreateNode("Hero");
    // Several faults at once: a length that is not a number, a colour in a scale track, and key
    // and event times that are NAN. Such a clip must still be playable without Problem() being
    // asked first.
    auto bad = std::make_shared<AnimationClip>(AnimationClip{
        "Bad", NAN, true,
        {Track("", TrackProperty::LocalScale, {{0, Color{}}, {NAN, Vec3{2, 2, 2}}})},
        {{NAN, "Mark", MethodArg{std::string("never")}}, Mark(-1, "first")}});
    MakeAnimated(n, {bad});
    Frames(3, 0.25);
    // The clip is marked as looping and three frames pass, yet the event at -1 fires once, in
    // frame 1, and the one at NAN does not fire.
    EXPECT_EQ(journal, (std::vector<std::string>{"f1:first"})) << "a clip without a length plays as a pose";
    // Neither the colour key nor the NAN key time may leak into the node's scale.
    EXPECT_TRUE(IsFinite(n->LocalScale()));
}

}  // namespace
}  // namespace rt::testing
