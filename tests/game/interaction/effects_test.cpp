// Pick-up effects, the sound manager, and the placed sounds of objects and areas.
#include <gtest/gtest.h>

#include "../core/playroom.hpp"
#include "game/core/item_mover.hpp"
#include "game/interaction/interactable.hpp"
#include "game/interaction/interactable_event_handler.hpp"
#include "game/interaction/placing_object_data.hpp"
#include "game/interaction/sound_manager.hpp"
#include "runtime/render/particle_emitter.hpp"
#include "runtime/scene/node.hpp"

namespace game::test {
namespace {

using Strings = std::vector<std::string>;

// Gives the cup a 45 degree tilt, a looping particle emitter and a looping sound, then presses and
// releases it while the clock runs. The tapping sounds are removed so that the audio lists show
// the effect's own sound and nothing from the lift. The two pointers are declared before room
// because its setup callback fills them.
class EffectsTest : public PlayroomTest {
  protected:
    EffectsTest()
        : room([this](Playroom& r) {
              tilt = r.cup->GetNode().AddComponent<InteractableEventHandler>();
              tilt->rotationAngle = 45;
              sparkle = r.world.CreateNode("Sparkle", &r.cup->GetNode())->AddComponent<rt::ParticleEmitter>();
              sparkle->playOnAwake = false;
              sparkle->looping = true;
              tilt->grainPS = sparkle;
              tilt->soundToPlay = Playroom::Clip("pour.wav");
              r.mover->isScalingEffectUse = false;
              r.cup->tappingSound = nullptr;
              r.ball->tappingSound = nullptr;
          }) {}
    // The angle is in degrees and may come back just under 360 for a small negative tilt, so
    // checks for upright first subtract 360 from values above 180: 359.9995 becomes -0.0005.
    float Angle() { return room.cup->GetNode().Euler().z; }

    InteractableEventHandler* tilt = nullptr;
    rt::ParticleEmitter* sparkle = nullptr;
    Playroom room;
};

TEST_F(EffectsTest, HoldingTiltsSparklesAndLoopsAndReleasingUndoesIt) {
    room.Press(room.cup->GetNode().Position());
    // No time is added after the press: particles and sound start with the pick-up, while the tilt
    // takes time.
    EXPECT_TRUE(sparkle->IsEmitting());
    EXPECT_EQ(room.Audio().Playing(), (Strings{"pour.wav 1 loop"}));
    // At 0.25 s the tilt is under way; at 0.55 s it has reached 45. After the release, 0.3 s is
    // enough to come back upright.
    room.Seconds(0.25);
    EXPECT_GT(Angle(), 1.0f);
    EXPECT_LT(Angle(), 45.0f);
    room.Seconds(0.3);
    EXPECT_NEAR(Angle(), 45.0f, 1e-3f);

    room.Release();
    room.Seconds(0.05);
    EXPECT_FALSE(sparkle->IsEmitting());
    EXPECT_TRUE(room.Audio().Playing().empty());
    room.Seconds(0.25);
    float a = Angle() > 180 ? Angle() - 360 : Angle();
    EXPECT_NEAR(a, 0.0f, 1e-3f);
}

TEST_F(EffectsTest, AQuickReleaseStillEndsUpright) {
    room.Press(room.cup->GetNode().Position());
    // Three frames leave the tilt unfinished, so the way back must replace it; if both kept
    // running, the cup could end up slanted.
    room.Frames(3);
    room.Release();
    room.Settle();
    room.Seconds(0.5);
    float a = Angle() > 180 ? Angle() - 360 : Angle();
    EXPECT_NEAR(a, 0.0f, 1e-3f);
}

TEST_F(EffectsTest, ThePickUpStraightensTheObjectBeforeTheTilt) {
    // A tilt that began at 80 would still be far above 10 after one frame.
    room.cup->GetNode().SetLocalEuler({0, 0, 80});
    room.Press(room.cup->GetNode().Position());
    EXPECT_LT(Angle(), 10.0f) << "one frame into a tilt that starts from upright";
    room.Seconds(0.6);
    EXPECT_NEAR(Angle(), 45.0f, 1e-3f);
}

TEST_F(EffectsTest, OneLoopAtATime) {
    room.Hold();
    // The second handler gets a sound but no particle emitter, so this also covers a pick-up with
    // grainPS unset.
    auto* second = room.ball->GetNode().AddComponent<InteractableEventHandler>();
    second->soundToPlay = Playroom::Clip("roll.wav");
    room.Wake();
    room.Frame();
    room.Press(room.cup->GetNode().Position());
    room.Release();
    room.Settle();
    room.Press(room.ball->GetNode().Position());
    // The cup's loop must have ended by now, or pour.wav would be listed beside the new one.
    EXPECT_EQ(room.Audio().Playing(), (Strings{"roll.wav 1 loop"}));
    room.Release();
    room.Settle();
    EXPECT_TRUE(room.Audio().Playing().empty());
}

TEST_F(EffectsTest, TheSoundManagersOneShotsOverlapAndItsLoopIsReplaced) {
    SoundManager& sm = *room.sounds;
    sm.hitPSEffect = Playroom::Clip("sparkle.wav");
    sm.arrayOfCheerUps = {Playroom::Clip("yay.wav"), Playroom::Clip("wow.wav")};
    room.Audio().ClearEvents();
    sm.PlayEffect(Playroom::Clip("click.wav"));
    // The same clip is played twice and listed twice, so a one-shot does not cut off an earlier
    // one.
    sm.PlayEffect(Playroom::Clip("click.wav"));
    EXPECT_EQ(room.Audio().Playing(), (Strings{"click.wav 1", "click.wav 1"}));
    sm.PlayLoop(Playroom::Clip("a.wav"));
    sm.PlayLoop(Playroom::Clip("b.wav"));
    // b.wav has taken the place of a.wav, while both clicks go on. StopLoop then removes the loop
    // alone.
    EXPECT_EQ(room.Audio().Playing(), (Strings{"click.wav 1", "click.wav 1", "b.wav 1 loop"}));
    sm.StopLoop();
    EXPECT_EQ(room.Audio().Playing(), (Strings{"click.wav 1", "click.wav 1"}));
    sm.PlayCherUp();
    // The cheer is picked at random from the two, so the sum is checked: one of them plays, and
    // sparkle.wav plays with it.
    EXPECT_EQ(room.Plays("yay.wav") + room.Plays("wow.wav"), 1);
    EXPECT_EQ(room.Plays("sparkle.wav"), 1);
}

TEST_F(EffectsTest, ACheerUpWithNoCheersIsNamedInAWarning) {
    room.sounds->PlayCherUp();
    EXPECT_EQ(log.Texts(rt::LogLevel::Warning),
              (Strings{"SoundManager on 'Sounds': arrayOfCheerUps is empty; no cheer-up to play"}));
}

TEST_F(EffectsTest, ACopyOfAnObjectHasItsOwnListeners) {
    rt::Node* copy = room.world.Instantiate(room.cup->GetNode(), room.room);
    copy->SetName("CupCopy");
    // The copy is moved away from the cup so that the press can hit just one of them.
    copy->SetPosition({-7, 2, 0});
    room.Frame();
    room.Press(copy->Position());
    // The checks below mean nothing unless the copy is held, so the test stops here if it is not.
    ASSERT_EQ(ItemMover::selectedItem->Get(), copy);
    room.Seconds(0.6);
    EXPECT_NEAR(copy->Euler().z, 45.0f, 1e-3f);
    EXPECT_NEAR(Angle(), 0.0f, 1e-3f) << "the original does not hear the copy's pick-up";
    EXPECT_FALSE(sparkle->IsEmitting());
    // The copy's emitter is looked up among its own children: its handler must drive that one and
    // not the original's.
    EXPECT_TRUE(copy->GetComponentInChildren<rt::ParticleEmitter>()->IsEmitting());
}

class PlacedSoundTest : public PlayroomTest {
  protected:
    Playroom room;
};

// An area sound silences the object's own sound; the object's is used when the area has none, and
// with neither nothing plays. The method is called directly, so no drag adds sounds of its own.
TEST_F(PlacedSoundTest, TheAreasSoundsComeFirstThenTheObjectsOwn) {
    struct Case {
        const char* name;
        bool areaHasSound;
        bool objectHasSound;
        Strings expected;
    };
    const Case cases[] = {
        {"area and object", true, true, {"play area.wav 1"}},
        {"object only", false, true, {"play own.wav 1"}},
        {"neither", false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<AudioClipPtr> areaSounds;
        if (c.areaHasSound) areaSounds = {Playroom::Clip("area.wav")};
        // Cleared in each round, or own.wav from an earlier case would still be there in the
        // "neither" case.
        room.cup->arrayOfObjectPlacedSounds.clear();
        if (c.objectHasSound) room.cup->arrayOfObjectPlacedSounds = {Playroom::Clip("own.wav")};
        room.Audio().ClearEvents();
        room.cup->PlayARandomPlaceOrItemSound(areaSounds, false, nullptr);
        EXPECT_EQ(room.Audio().Lines(), c.expected);
    }
}

TEST_F(PlacedSoundTest, ALoopingObjectPlaysUntilItIsPickedUpAgain) {
    room.Hold();
    Interactable* radio = room.MakeItem("Radio", {-7, 2, 0}, 0.6f, 0.6f, 4, room.room);
    radio->isLoopType = true;
    radio->ClipVolume = 0.4f;
    radio->arrayOfObjectPlacedSounds = {Playroom::Clip("tune.wav")};
    radio->arrayOfAreasToCollideWith = {room.tableArea->GetNode().GetComponent<rt::Collider>()};
    // Area sounds come first, so the table's must go for tune.wav to be heard.
    room.tableArea->arrayOfObjectPlacedSounds.clear();
    room.Wake();
    room.Frame();
    room.Drag(radio->GetNode().Position(), {-4, -1.2f, 0});
    EXPECT_EQ(room.Audio().Playing(), (Strings{"tune.wav 0.4 loop"}));
    // Three seconds later the loop is still there at the object's own volume of 0.4; the pick-up
    // is what ends it.
    room.Seconds(3);
    EXPECT_EQ(room.Audio().Playing(), (Strings{"tune.wav 0.4 loop"}));
    room.Press(radio->GetNode().Position());
    EXPECT_TRUE(room.Audio().Playing().empty());
}

TEST_F(PlacedSoundTest, ALoopingAreaPlaysOnItsOwnSource) {
    room.Hold();
    auto* box = room.MakeArea("MusicBox", {-7, 2, 0}, {1, 1}, {0}, room.room);
    box->isLoopType = true;
    box->ClipVolume = 0.3f;
    box->arrayOfObjectPlacedSounds = {Playroom::Clip("chime.wav")};
    room.Wake();
    room.Frame();
    // The ball takes drops just on areas in its list, so the new box has to be added.
    room.ball->arrayOfAreasToCollideWith.emplace_back(box->GetNode().GetComponent<rt::Collider>());
    room.Drag(room.ball->GetNode().Position(), {-7, 2, 0});
    EXPECT_EQ(ParentName(room.ball->GetNode()), "MusicBox_P0");
    EXPECT_EQ(room.Audio().Playing(), (Strings{"chime.wav 0.3 loop"}));
    // The loop belongs to the box, so it is stopped through the box and not by lifting the ball.
    box->StopLoopSound();
    EXPECT_TRUE(room.Audio().Playing().empty());
}

TEST_F(PlacedSoundTest, AnObjectWithoutATappingSoundLiftsSilently) {
    room.ball->tappingSound = nullptr;
    // Earlier events are dropped, so an empty list speaks for this press alone.
    room.Audio().ClearEvents();
    room.Press(room.ball->GetNode().Position());
    EXPECT_TRUE(room.Audio().Lines().empty());
}

}  // namespace
}  // namespace game::test
