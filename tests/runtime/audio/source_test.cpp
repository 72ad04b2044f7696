// Audio sources on the recording backend: what plays, at what volume, for how long, and what stops it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/audio/audio_clip.hpp"
#include "runtime/audio/audio_service.hpp"
#include "runtime/audio/audio_source.hpp"
#include "runtime/audio/recording_backend.hpp"
#include "runtime/core/log.hpp"
#include "runtime/scene/world.hpp"

namespace rt {
namespace {

using Lines = std::vector<std::string>;

// Runs AudioSource components in a World whose AudioService writes to a RecordingBackend, so the
// tests compare text lines instead of listening. MakeSource builds a speaker node, a test calls
// the source or the service, and Run or Frame moves the clock that ends clips. Lines() is the
// history of events, while Playing() is what sounds now and at what level. The placeholder clips
// differ in length (0.3, 1 and 5 seconds), which decides which of them are over after a given run.
class SourceTest : public ::testing::Test {
  protected:
    // The service is created inside the world, so world has to be declared before audio: members
    // are initialised in order of declaration.
    SourceTest() : audio(world.AddService<AudioService>(world, std::make_unique<RecordingBackend>())) {}

    AudioSource* MakeSource(std::shared_ptr<AudioClip> clip = nullptr, float volume = 1,
                            bool playOnAwake = false) {
        // Waking is held back until the fields are set. Otherwise the component could wake with
        // its default fields, and playOnAwake and the clip would come too late.
        world.SuspendWaking();
        Node* n = world.CreateNode("Speaker");
        auto* s = n->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        s->volume = volume;
        s->playOnAwake = playOnAwake;
        world.ResumeWaking();
        return s;
    }
    void Run(float seconds) {
        // Steps in frames of 0.1 s. The small margin keeps float rounding from adding a frame:
        // Run(0.2f) steps at t = 0 and 0.1, then stops because 0.2 is not below 0.199999.
        for (float t = 0; t < seconds - 1e-6f; t += 0.1f) world.Frame(0.1);
    }
    RecordingBackend& rec() { return *audio.Recording(); }

    World world;
    AudioService& audio;
    std::shared_ptr<AudioClip> tap = AudioClip::Placeholder("sound/tap.wav", 0.3f);
    std::shared_ptr<AudioClip> cheer = AudioClip::Placeholder("sound/cheer.wav", 1.0f);
    std::shared_ptr<AudioClip> music = AudioClip::Placeholder("sound/music.wav", 5.0f);
};

TEST_F(SourceTest, PlayRecordsClipVolumeAndLoop) {
    AudioSource* s = MakeSource(music, 0.3f);
    s->loop = true;
    s->Play();
    EXPECT_EQ(rec().Lines(), Lines{"play music.wav 0.3 loop"});
    EXPECT_TRUE(s->IsPlaying());
    // Twenty seconds is four times the length of the 5 s clip, so only the loop flag can keep it
    // playing.
    Run(20);
    EXPECT_TRUE(s->IsPlaying()) << "a loop plays past its length";
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(rec().Lines(), (Lines{"play music.wav 0.3 loop", "stop music.wav"}));
}

TEST_F(SourceTest, IsPlayingFollowsTheClipLength) {
    AudioSource* s = MakeSource(tap, 0.5f);
    s->Play();
    Run(0.2f);
    EXPECT_TRUE(s->IsPlaying());
    // After the first 0.2 s the 0.3 s tap is still going; this brings the clock to 0.4 s, past its
    // end.
    Run(0.2f);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->VoiceCount(), 0u) << "finished voices are let go";
}

TEST_F(SourceTest, PlayRestartsTheClipButLeavesOneShots) {
    AudioSource* s = MakeSource(music, 0.5f);
    s->PlayOneShot(cheer);
    s->Play();
    // The second Play stops the first run of the clip before starting it anew, so just one music
    // voice is left. The one-shot started earlier gets no stop line.
    s->Play();
    EXPECT_EQ(rec().Lines(),
              (Lines{"play cheer.wav 0.5", "play music.wav 0.5", "stop music.wav", "play music.wav 0.5"}));
    EXPECT_EQ(rec().Playing(), (Lines{"cheer.wav 0.5", "music.wav 0.5"}));
}

TEST_F(SourceTest, OverlappingOneShotsAllSoundAndSurviveAClipChange) {
    AudioSource* s = MakeSource(nullptr, 0.5f);
    s->PlayOneShot(tap);
    // A one-shot's own scale multiplies the source volume: 0.5 * 0.5 gives the 0.25 looked for
    // below.
    s->PlayOneShot(tap, 0.5f);
    s->PlayOneShot(cheer);
    s->clip = music;  // changing the clip stops no one-shot
    world.Frame(0.1);
    EXPECT_EQ(rec().PlayCount("tap.wav"), 2);
    EXPECT_EQ(rec().PlayCount("tap.wav", 0.25f), 1);
    EXPECT_EQ(rec().Playing(), (Lines{"tap.wav 0.5", "tap.wav 0.25", "cheer.wav 0.5"}));
    // With the frame above this makes 0.4 s: both 0.3 s taps have ended and the 1 s cheer has not.
    // IsPlaying is then true because of the one-shot alone, since music was assigned but never
    // played.
    Run(0.3f);
    EXPECT_EQ(rec().Playing(), Lines{"cheer.wav 0.5"});
    EXPECT_TRUE(s->IsPlaying());
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(rec().Lines().back(), "stop cheer.wav");
}

TEST_F(SourceTest, VolumeMuteAndListenerLevelPlayingSounds) {
    AudioSource* s = MakeSource(music, 0.5f);
    s->loop = true;
    s->Play();
    s->PlayOneShot(cheer, 0.5f);
    // The new volume reaches sounds already playing without a frame, and the one-shot keeps its
    // own scale: 0.3 * 0.5 = 0.15.
    s->SetVolume(0.3f);  // at once
    EXPECT_EQ(rec().Playing(), (Lines{"music.wav 0.3 loop", "cheer.wav 0.15"}));
    // The listener level is a further factor on top: 0.3 * 0.5 = 0.15 for the music and 0.15 * 0.5
    // = 0.075 for the cheer.
    audio.SetListenerVolume(0.5f);
    EXPECT_EQ(rec().Playing(), (Lines{"music.wav 0.15 loop", "cheer.wav 0.075"}));
    s->SetMute(true);
    EXPECT_EQ(rec().Playing(), (Lines{"music.wav 0 loop", "cheer.wav 0"}))
        << "muted sounds keep playing silently";
    s->SetMute(false);
    audio.SetListenerVolume(1);
    s->volume = 1;  // a plain field write is heard from the next frame
    EXPECT_EQ(rec().Playing(), (Lines{"music.wav 0.3 loop", "cheer.wav 0.15"}));
    world.Frame(0.1);
    EXPECT_EQ(rec().Playing(), (Lines{"music.wav 1 loop", "cheer.wav 0.5"}));
    // Sounds started after a change start at the new level.
    audio.SetListenerVolume(0.5f);
    // Source volume 1 times listener volume 0.5 gives 0.5 in the play line itself, with no later
    // correction needed.
    s->PlayOneShot(tap);
    EXPECT_EQ(rec().Lines().back(), "play tap.wav 0.5");
}

TEST_F(SourceTest, PlayOnAwakePlaysOnEveryEnable) {
    AudioSource* s = MakeSource(tap, 1, /*playOnAwake=*/true);
    EXPECT_EQ(rec().Lines(), Lines{"play tap.wav 1"});
    // Disabling stops the voice and enabling starts the clip afresh, so one off-and-on adds a stop
    // line and a play line.
    s->SetEnabled(false);
    s->SetEnabled(true);
    EXPECT_EQ(rec().Lines(), (Lines{"play tap.wav 1", "stop tap.wav", "play tap.wav 1"}));
    MakeSource(nullptr, 1, true);  // without a clip nothing plays
    EXPECT_EQ(rec().Lines().size(), 3u);
}

TEST_F(SourceTest, DisablingDeactivatingOrDestroyingStopsEverySound) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing; the
        // world and the source are passed in.
        void (*act)(World&, AudioSource&);
    };
    const Case cases[] = {
        {"disable", [](World&, AudioSource& s) { s.SetEnabled(false); }},
        {"deactivate", [](World&, AudioSource& s) { s.GetNode().SetActive(false); }},
        {"destroy", [](World& w, AudioSource& s) { w.Destroy(&s.GetNode()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The world and its backend are shared by the three cases, so the history is cleared to
        // let each compare only its own lines.
        rec().ClearEvents();
        AudioSource* s = MakeSource(music);
        s->loop = true;
        s->Play();
        s->PlayOneShot(cheer);
        c.act(world, *s);
        // The frame gives work that is put off until then a chance to happen before the check.
        // From the action on, s is not used again, because the destroy case may have ended its
        // life.
        world.Frame(0.1);
        EXPECT_EQ(rec().Playing(), Lines{});
        EXPECT_EQ(rec().Lines(),
                  (Lines{"play music.wav 1 loop", "play cheer.wav 1", "stop music.wav", "stop cheer.wav"}));
    }
}

TEST_F(SourceTest, PlayingAnInactiveSourceDoesNothing) {
    AudioSource* s = MakeSource(tap);
    s->GetNode().SetActive(false);
    s->Play();
    s->PlayOneShot(tap);
    EXPECT_TRUE(rec().Lines().empty());
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(SourceTest, PauseAllHoldsTheClock) {
    AudioSource* s = MakeSource(tap);
    s->Play();
    audio.PauseAll();
    // A full second passes while paused, over three times the tap's length, yet the clip has not
    // advanced. After the resume, 0.4 s is enough to finish it. A clip that runs out by itself
    // leaves no stop line.
    Run(1.0f);
    EXPECT_TRUE(s->IsPlaying()) << "paused sounds wait where they are";
    audio.ResumeAll();
    Run(0.4f);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(rec().Lines(), (Lines{"play tap.wav 1", "pause all", "resume all"}));
}

TEST_F(SourceTest, SoundsRunOnRealTimeAtAnyTimeScale) {
    AudioSource* s = MakeSource(tap);
    // At scale 0 game time stands still, so the 0.3 s tap can end within the 0.5 s run only if its
    // clock ignores the scale.
    world.SetTimeScale(0);  // the settings panel's pause stops the game, not its sounds
    s->Play();
    Run(0.5f);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(SourceTest, AMissingClipPlaysSilenceAndLogsOnce) {
    // An entry left by an earlier test could swallow the log line expected here, so the cache
    // starts empty. The second Load of the same path must then add no line. The Clear at the end
    // keeps the missing clip from reaching later tests.
    AudioClipCache::Clear();
    LogCapture log;
    auto missing = AudioClipCache::Load("no/such/tap.wav");
    AudioSource* s = MakeSource(missing);
    s->Play();
    s->PlayOneShot(AudioClipCache::Load("no/such/tap.wav"));
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(log.Texts(), Lines{"sound 'no/such/tap.wav': file not found; plays as silence"});
    EXPECT_EQ(rec().Lines(), (Lines{"play tap.wav 1", "play tap.wav 1"})) << "asked for, heard as nothing";
    AudioClipCache::Clear();
}

TEST_F(SourceTest, AWorldWithoutAudioIsSilent) {
    // This world never gets an AudioService, so the calls and the frame below must cope without
    // one.
    World quiet;
    Node* n = quiet.CreateNode("Speaker");
    auto* s = n->AddComponent<AudioSource>();
    s->clip = tap;
    s->Play();
    s->PlayOneShot(tap);
    EXPECT_FALSE(s->IsPlaying());
    quiet.Frame(0.1);
}

TEST_F(SourceTest, ACopyPlaysOnlyWhenAsked) {
    AudioSource* s = MakeSource(music);
    s->loop = true;
    s->Play();
    // The copy takes over the clip and the loop flag but not the running voice, so the history
    // still holds the single play of the original.
    Node* copy = world.Instantiate(s->GetNode());
    auto* c = copy->GetComponent<AudioSource>();
    EXPECT_EQ(c->clip, music);
    EXPECT_TRUE(c->loop);
    EXPECT_FALSE(c->IsPlaying());
    EXPECT_EQ(rec().Lines(), Lines{"play music.wav 1 loop"});
}

}  // namespace
}  // namespace rt
