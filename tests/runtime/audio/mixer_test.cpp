// The SDL2_mixer backend on SDL's dummy audio driver: real decoding, channels that grow, stale voices.
#include <gtest/gtest.h>

#include "runtime/audio/audio_clip.hpp"
#include "runtime/audio/mixer_backend.hpp"
#include "runtime/core/log.hpp"
#include "wav_bytes.hpp"

namespace rt {
namespace {

// Plays clips through a real SDL2_mixer backend and follows each sound by the Voice that Play
// returns. Zero means nothing was started, and any other value can be passed to IsPlaying,
// SetVolume and Stop. Every test gets its own MixerBackend, built before SetUp runs, and SetUp
// skips the test when no audio device opened, so a machine without one does not report failures.
class MixerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!mixer.IsOpen()) GTEST_SKIP() << "SDL could not open even the dummy audio driver";
    }
    MixerBackend mixer;
};

TEST_F(MixerTest, PlaysWavAndOggAndStops) {
    auto wav = AudioClip::FromMemory("long.wav", test::WavBytes(5.0));
    auto ogg = AudioClipCache::Load(PLAYHOUSE_TEST_DIR "/fixtures/tone_quarter.ogg");
    for (const auto& clip : {wav, ogg}) {
        SCOPED_TRACE(clip->Name());
        Voice v = mixer.Play(clip, 0.5f, /*loop=*/true);
        ASSERT_NE(v, 0u);
        EXPECT_TRUE(mixer.IsPlaying(v));
        mixer.Stop(v);
        EXPECT_FALSE(mixer.IsPlaying(v));
    }
}

TEST_F(MixerTest, AllocatesMoreChannelsWhenAllAreBusy) {
    auto wav = AudioClip::FromMemory("long.wav", test::WavBytes(5.0));
    const int before = mixer.ChannelCount();
    std::vector<Voice> voices;
    // Looping keeps the earlier voices busy while the later ones start. Asking for eight more than
    // the present channel count, say 16 when there are 8, cannot be met without new channels.
    for (int i = 0; i < before + 8; ++i) voices.push_back(mixer.Play(wav, 0.1f, true));
    EXPECT_GT(mixer.ChannelCount(), before);
    for (Voice v : voices) EXPECT_TRUE(mixer.IsPlaying(v));
    for (Voice v : voices) mixer.Stop(v);
}

TEST_F(MixerTest, AStaleVoiceDoesNotStopItsChannelsNextSound) {
    auto wav = AudioClip::FromMemory("long.wav", test::WavBytes(5.0));
    Voice first = mixer.Play(wav, 1, true);
    mixer.Stop(first);
    Voice second = mixer.Play(wav, 1, true);  // most likely the same channel
    // The handle from the stopped sound is used again on purpose: neither call may reach the
    // second sound, even when both had the same channel.
    mixer.Stop(first);
    mixer.SetVolume(first, 0);
    EXPECT_TRUE(mixer.IsPlaying(second));
    EXPECT_FALSE(mixer.IsPlaying(first));
    mixer.Stop(second);
}

TEST_F(MixerTest, SilentAndUndecodableClipsGiveNoVoice) {
    // A silent placeholder and a null clip are ordinary input: both give voice 0 and neither
    // writes a log line.
    LogCapture log;
    EXPECT_EQ(mixer.Play(AudioClip::Placeholder("p.wav", 1), 1, false), 0u);
    EXPECT_EQ(mixer.Play(nullptr, 1, false), 0u);
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace rt
