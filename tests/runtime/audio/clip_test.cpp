// Clips: lengths read from WAV and OGG headers, and what a missing or broken file turns into.
#include <gtest/gtest.h>

#include <string>

#include "runtime/audio/audio_clip.hpp"
#include "runtime/core/log.hpp"
#include "wav_bytes.hpp"

namespace rt {
namespace {

// The clip cache and its root are static and so shared by all tests; clearing them before and
// after keeps clips and paths from passing between tests.
class ClipTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AudioClipCache::Clear();
        AudioClipCache::SetRoot(PLAYHOUSE_TEST_DIR "/fixtures");
    }
    void TearDown() override {
        AudioClipCache::Clear();
        AudioClipCache::SetRoot({});
    }
};

TEST_F(ClipTest, LengthComesFromTheHeader) {
    struct Case {
        const char* what;
        std::string bytes;
        AudioClip::Format format;
        float length;
        int channels;
    };
    // The last row keeps the 44-byte header and 4410 samples of 2 bytes. At 44100 samples a second
    // that is 0.1 s, though the header still promises 0.5.
    const Case cases[] = {
        {"mono 0.3 s", test::WavBytes(0.3), AudioClip::Format::Wav, 0.3f, 1},
        {"stereo 1.5 s at 22 kHz", test::WavBytes(1.5, 22050, 2), AudioClip::Format::Wav, 1.5f, 2},
        // The data chunk claims more than the file holds: the samples that are there count.
        {"cut after 0.1 s", test::WavBytes(0.5).substr(0, 44 + 4410 * 2), AudioClip::Format::Wav, 0.1f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh capture for each row, so a warning is charged to the row that caused it.
        LogCapture log;
        auto clip = AudioClip::FromMemory("mem.wav", c.bytes);
        EXPECT_EQ(clip->GetFormat(), c.format);
        EXPECT_NEAR(clip->Length(), c.length, 1e-4);
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_TRUE(log.Lines().empty());
    }
}

TEST_F(ClipTest, OggVorbisLengthFromItsLastPage) {
    auto clip = AudioClipCache::Load("tone_quarter.ogg");
    EXPECT_EQ(clip->GetFormat(), AudioClip::Format::Ogg);
    // The tolerance is wider than for WAV above; 0.25 s at 44100 is 11025 samples, and 1e-3 allows
    // about 44 either way.
    EXPECT_NEAR(clip->Length(), 0.25f, 1e-3);
    EXPECT_EQ(clip->SampleRate(), 44100);
    EXPECT_EQ(clip->Name(), "tone_quarter.ogg");
}

TEST_F(ClipTest, TheGameSoundsParse) {
    // Replaces the fixture folder set in SetUp; TearDown puts the root back.
    AudioClipCache::SetRoot(PLAYHOUSE_ASSET_DIR);
    auto click = AudioClipCache::Load("sound/button_click.wav");
    EXPECT_EQ(click->GetFormat(), AudioClip::Format::Wav);
    EXPECT_NEAR(click->Length(), 0.05f, 1e-3);  // sox --i: 2205 samples at 44.1 kHz
    // The name is the file's own, without the folder it was loaded from.
    EXPECT_EQ(click->Name(), "button_click.wav");
}

TEST_F(ClipTest, BadFilesPlaySilenceAndLogOncePerPath) {
    // The log names the full path, root included, while Load is given only the part below the
    // root.
    const std::string dir = PLAYHOUSE_TEST_DIR "/fixtures/";
    struct Case {
        const char* path;
        std::string line;
    };
    const Case cases[] = {
        {"missing.wav", "sound '" + dir + "missing.wav': file not found; plays as silence"},
        {"not_a_sound.wav", "sound '" + dir + "not_a_sound.wav': not a WAV or OGG file; plays as silence"},
        {"cut_short.wav", "sound '" + dir + "cut_short.wav': WAV format chunk cut short; plays as silence"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Opened before both loads, so the single line expected below covers the pair.
        LogCapture log;
        auto first = AudioClipCache::Load(c.path);
        auto again = AudioClipCache::Load(c.path);
        // Compares pointers: a failed load is cached as well, which is why the second one logs
        // nothing.
        EXPECT_EQ(first, again) << "the cache hands out one clip per path";
        EXPECT_TRUE(first->IsSilent());
        EXPECT_EQ(first->Length(), 0.0f);
        EXPECT_EQ(log.Texts(), std::vector<std::string>{c.line});
    }
}

TEST_F(ClipTest, GarbageNeverCrashesTheParser) {
    // Every prefix of a valid WAV and of a valid OGG, and a few hostile headers.
    const std::string wav = test::WavBytes(0.01);
    // Taken before the capture opens, and copied, so the bytes do not depend on the clip staying
    // alive.
    std::string ogg = AudioClipCache::Load("tone_quarter.ogg")->Bytes();
    LogCapture log;
    // Lengths start at 0 and grow in small steps, so cuts fall in the middle of fields too.
    // Nothing is checked about the results: getting through the calls is the test.
    for (size_t n = 0; n < wav.size(); n += 3) AudioClip::FromMemory("w", wav.substr(0, n));
    for (size_t n = 0; n < ogg.size(); n += 7) AudioClip::FromMemory("o", ogg.substr(0, n));
    // The 12 bytes of RIFF header are followed by a format chunk claiming 0xFFFFFFFF bytes with
    // none behind it. Adding even a little to that size in 32 bits wraps round, so it must be
    // checked against what is left.
    std::string hostile = wav.substr(0, 12) + "fmt " + std::string("\xff\xff\xff\xff", 4);
    EXPECT_TRUE(AudioClip::FromMemory("h", hostile)->IsSilent());
    std::string zeroRate = wav;
    // Offset 28 is where the plain 44-byte header holds its byte rate. The string is built by
    // count, since a literal of zeros would end at the first one.
    zeroRate.replace(28, 4, std::string(4, '\0'));  // byte rate 0 would divide by zero
    EXPECT_TRUE(AudioClip::FromMemory("z", zeroRate)->IsSilent());
}

}  // namespace
}  // namespace rt
