// The --input replay: its file format, its errors, and that what it plays is what a finger does.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/input/input_replay.hpp"
#include "runtime/input/input_service.hpp"
#include "runtime/scene/world.hpp"
#include "touch_listener.hpp"

namespace rt {
namespace {

// The first tests feed text to InputReplay and check the parsed events or the exact error message,
// and then loading from disk. The last one plays a script through InputService in one world and
// the matching SDL events in another, both at this frame step, and expects the listeners to hear
// the same things. The step matters there, because the SDL events are placed by frame number while
// the script gives seconds.
constexpr double kDt = 1.0 / 60;

TEST(InputReplayTest, ReadsEveryKindOfLineAndSkipsCommentsAndBlanks) {
    InputReplay replay;
    std::string error;
    // The text mixes a comment, a blank line, leading spaces, a tab and a Windows line ending, and
    // all of them must be tolerated.
    ASSERT_TRUE(replay.Parse("# a tap and a drag\n\n0.5 down 0.25 0.5\n  0.6\tmove 0.3 0.5\r\n0.7 up 1 0\n0.7 back\n",
                             "tap.txt", error))
        << error;
    ASSERT_EQ(replay.Events().size(), 4u);
    EXPECT_EQ(replay.Events()[0].kind, InputReplay::Kind::Down);
    EXPECT_DOUBLE_EQ(replay.Events()[0].time, 0.5);
    EXPECT_EQ(replay.Events()[0].point, (Vec2{0.25f, 0.5f}));
    // The comment and the blank line count too, so error messages match what an editor shows.
    EXPECT_EQ(replay.Events()[0].line, 3);
    EXPECT_EQ(replay.Events()[1].kind, InputReplay::Kind::Move);
    EXPECT_EQ(replay.Events()[2].kind, InputReplay::Kind::Up);
    // Back has the same time as the release before it, 0.7: equal times are accepted and keep file
    // order.
    EXPECT_EQ(replay.Events()[3].kind, InputReplay::Kind::Back);
}

TEST(InputReplayTest, ABadLineIsNamedWithTheFileAndLineNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"0.1 down 0.5 0.5\n0.2 jump 0.5 0.5\n",
         "r.txt:2: unknown event \"jump\" (expected down, move, up, back, background or foreground) in \"0.2 "
         "jump 0.5 0.5\""},
        {"# header\nsoon down 0.5 0.5\n",
         "r.txt:2: the time must be a number of seconds, 0 or more, in \"soon down 0.5 0.5\""},
        {"-1 back\n", "r.txt:1: the time must be a number of seconds, 0 or more, in \"-1 back\""},
        {"0.1 down 0.5\n", "r.txt:1: \"down\" needs X and Y, in \"0.1 down 0.5\""},
        {"0.1 down 0.5 1.5\n",
         "r.txt:1: X and Y must be fractions of the screen from 0 to 1, in \"0.1 down 0.5 1.5\""},
        {"0.1 down 0.5 0.5x\n",
         "r.txt:1: X and Y must be fractions of the screen from 0 to 1, in \"0.1 down 0.5 0.5x\""},
        {"0.5 back\n0.4 back\n", "r.txt:2: the time 0.4 is earlier than the line before (0.500000 s)"},
        {"0.1 back 3\n", "r.txt:1: \"back\" takes no coordinates, in \"0.1 back 3\""},
        {"0.1 up 0.5 0.5\n", "r.txt:1: \"up\" with no finger down"},
        {"0.1 down 0.5 0.5\n0.2 down 0.5 0.5\n", "r.txt:2: \"down\" while the finger is already down"},
        {"7\n", "r.txt:1: expected \"SECONDS down|move|up X Y\" or \"SECONDS back|background|foreground\", got \"7\""},
        // Nothing reaches an app that is away, and only an app that is away can come back.
        {"0.1 background\n0.2 down 0.5 0.5\n",
         "r.txt:2: \"down\" while the app is in the background (a foreground line brings it back first)"},
        {"0.1 background\n0.2 background\n",
         "r.txt:2: \"background\" while the app is in the background (a foreground line brings it back first)"},
        {"0.1 foreground\n", "r.txt:1: \"foreground\" while the app is not in the background"},
        {"0.1 background now\n", "r.txt:1: \"background\" takes no coordinates, in \"0.1 background now\""},
        // A bad line is quoted up to 80 characters, however long it is.
        {"0.1 down 0.5 0.5 "
         "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\n",
         "r.txt:1: \"down\" needs X and Y, in \"0.1 down 0.5 0.5 "
         "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa...\""},
    };
    for (const Case& c : cases) {
        InputReplay replay;
        std::string error;
        EXPECT_FALSE(replay.Parse(c.text, "r.txt", error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

TEST(InputReplayTest, AMissingFileIsNamed) {
    InputReplay replay;
    std::string error;
    EXPECT_FALSE(replay.LoadFile("/nonexistent/replay.txt", error));
    EXPECT_EQ(error, "/nonexistent/replay.txt: cannot open the input replay file");
}

TEST(InputReplayTest, ALineOverTheLimitIsRefusedAndQuotedShort) {
    const std::string line = "0.1 back #" + std::string(InputReplay::kMaxLineLength, 'x');
    InputReplay replay;
    std::string error;
    EXPECT_FALSE(replay.Parse("0 back\n" + line + "\n", "r.txt", error));
    EXPECT_EQ(error, "r.txt:2: the line is longer than 1000 characters: \"" + line.substr(0, 80) + "...\"");
}

// Files that are not replay scripts are refused without reading them whole: a folder, a device that
// never ends, and a file over the size limit.
TEST(InputReplayTest, FoldersAndEndlessOrHugeFilesAreRefused) {
    const std::string big = testing::TempDir() + "replay_too_big.txt";
    {
        std::ofstream out(big, std::ios::binary);
        const std::string lines = std::string(1 << 20, '\n');
        for (size_t i = 0; i <= InputReplay::kMaxBytes / lines.size(); ++i) out << lines;
    }
    struct Case {
        std::string path;
        std::string error;
    };
    const Case cases[] = {
        {testing::TempDir(), testing::TempDir() + ": is a folder, not an input replay file"},
        {"/dev/zero", "/dev/zero: larger than 32 MiB, the most an input replay file may hold"},
        {big, big + ": larger than 32 MiB, the most an input replay file may hold"},
    };
    for (const Case& c : cases) {
        InputReplay replay;
        std::string error;
        EXPECT_FALSE(replay.LoadFile(c.path, error)) << c.path;
        EXPECT_EQ(error, c.error);
    }
    std::remove(big.c_str());
}

TEST(InputReplayTest, LoadsFromAFile) {
    std::string path = testing::TempDir() + "replay_load_test.txt";
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // LoadFile reads it.
    std::ofstream(path) << "0 down 0 0\n0.1 up 0 0\n";
    InputReplay replay;
    std::string error;
    EXPECT_TRUE(replay.LoadFile(path, error)) << error;
    EXPECT_EQ(replay.Events().size(), 2u);
    std::remove(path.c_str());
}

// The same gesture played by the replay and by SDL finger events at the same frames reaches a
// listening component identically.
TEST(InputReplayTest, ReplayReachesTheSameListenersAsSdlEvents) {
    const char* script =
        "0.05 down 0.25 0.5\n"
        "0.10 move 0.30 0.5\n"
        "0.20 move 0.35 0.5\n"
        "0.30 up 0.35 0.5\n"
        "0.40 back\n";
    // Each run builds its own World, so the two share no input state and differ only in where the
    // events come from.
    auto run = [&](bool useReplay) {
        World world;
        auto& input = world.AddService<InputService>(world, Vec2{800, 600});
        auto* listener = world.CreateNode("Listener")->AddComponent<TouchListener>();
        if (useReplay) {
            InputReplay replay;
            std::string error;
            EXPECT_TRUE(replay.Parse(script, "script", error)) << error;
            input.PlayReplay(std::move(replay));
        }
        auto finger = [](Uint32 type, float x, float y) {
            // Zeroing the event leaves the finger id at 0 in each one, so down, motion and up
            // belong to the same finger.
            SDL_Event e{};
            e.type = type;
            e.tfinger.touchId = 1;
            e.tfinger.x = x;
            e.tfinger.y = y;
            return e;
        };
        // Thirty frames make 0.5 s, enough to pass the last script line at 0.40 s, which falls in
        // frame 24.
        for (int frame = 1; frame <= 30; ++frame) {
            if (!useReplay) {
                // Frame k runs at real time k/60: 0.05 s is due in frame 3, 0.10 in 6, 0.20 in 12, ...
                if (frame == 3) input.HandleEvent(finger(SDL_FINGERDOWN, 0.25f, 0.5f));
                if (frame == 6) input.HandleEvent(finger(SDL_FINGERMOTION, 0.30f, 0.5f));
                if (frame == 12) input.HandleEvent(finger(SDL_FINGERMOTION, 0.35f, 0.5f));
                if (frame == 18) input.HandleEvent(finger(SDL_FINGERUP, 0.35f, 0.5f));
                if (frame == 24) {
                    SDL_Event back{};
                    back.type = SDL_KEYDOWN;
                    // SDL reports the Android back button as a key press with this scancode.
                    back.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
                    input.HandleEvent(back);
                }
            }
            world.Frame(kDt);
        }
        if (useReplay) {
            // Makes sure that the whole script was played, not just a part that happened to match.
            EXPECT_TRUE(input.Replay()->Finished());
        }
        return listener->heard;
    };
    std::vector<std::string> fromSdl = run(false);
    // Comparing with a written list first keeps two equally empty runs from passing. Each entry
    // starts with its frame number, and the press lies at 0.25 * 800 = 200 and 0.5 * 600 = 300.
    EXPECT_EQ(fromSdl, (std::vector<std::string>{"3 press 200,300", "6 move", "12 move", "18 release", "24 back"}));
    EXPECT_EQ(run(true), fromSdl);
}

}  // namespace
}  // namespace rt
