#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/app/app_options.hpp"

namespace rt {
namespace {

// The pointers in argv borrow from args, which lives only until the return, so the parsed result
// must own its strings.
ParsedOptions Parse(std::vector<std::string> args) {
    // Slot 0 is the program name; without it the first switch would be taken for the name.
    std::vector<const char*> argv{"play"};
    for (auto& a : args) argv.push_back(a.c_str());
    return ParseOptions(static_cast<int>(argv.size()), argv.data());
}

TEST(AppOptions, EverySwitchIsRead) {
    // The parser checks that the input file can be read, so a made-up name would fail here. This
    // source file is sure to be there.
    const std::string input = std::string(PLAYHOUSE_TEST_DIR) + "/app_options_test.cpp";  // any readable file
    // "out.PNG" also shows that the ending is matched without regard to case, while the name
    // itself is kept as typed.
    ParsedOptions p = Parse({"--headless", "--scene", "3", "--size", "640x360", "--frames", "10", "--fixed-dt", "0.02", "--input",
                             input, "--screenshot", "out.PNG", "--dump", "d.json", "--prefs", "p.txt", "--offline", "--seed", "77"});
    // Stops here on an error, since the fields below mean little after a failed parse.
    ASSERT_TRUE(p.Ok()) << p.error;
    const AppOptions& o = p.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scene, "3");
    EXPECT_EQ(o.width, 640);
    EXPECT_EQ(o.height, 360);
    EXPECT_EQ(o.frames, 10);
    EXPECT_DOUBLE_EQ(o.fixedDt, 0.02);
    EXPECT_EQ(o.inputFile, input);
    EXPECT_EQ(o.screenshotFile, "out.PNG");
    EXPECT_EQ(o.dumpFile, "d.json");
    EXPECT_EQ(o.prefsFile, "p.txt");
    EXPECT_TRUE(o.offline);
    EXPECT_EQ(o.seed, 77u);
    EXPECT_FALSE(o.help);
}

TEST(AppOptions, HeadlessDefaultsAndWindowDefaults) {
    ParsedOptions window = Parse({});
    ASSERT_TRUE(window.Ok());
    EXPECT_EQ(window.options.width, 1280);
    EXPECT_EQ(window.options.height, 720);
    EXPECT_EQ(window.options.frames, 0) << "a window runs until quit";
    EXPECT_EQ(window.options.fixedDt, 0) << "a window uses real time";
    // The seed is optional, so "none given" stays distinct from a seed of 0.
    EXPECT_FALSE(window.options.seed.has_value());

    ParsedOptions headless = Parse({"--headless"});
    // 600 frames at 1/60 s make ten seconds of game time, so a headless run ends without being
    // told to.
    EXPECT_EQ(headless.options.frames, 600);
    EXPECT_DOUBLE_EQ(headless.options.fixedDt, 1.0 / 60.0);
    // Values given outright win over the headless defaults, and a step may be written as a
    // fraction.
    ParsedOptions fraction = Parse({"--headless", "--fixed-dt", "1/30", "--frames", "5"});
    EXPECT_DOUBLE_EQ(fraction.options.fixedDt, 1.0 / 30.0);
    EXPECT_EQ(fraction.options.frames, 5);
    EXPECT_TRUE(Parse({"--help"}).options.help);
}

// Arguments that must be refused, with the full message they must produce.
struct BadCase {
    std::vector<std::string> args;
    const char* error;
};
// GoogleTest finds this by the argument's type, so it has to stay in the same namespace as
// BadCase. It prints the message in place of the struct's raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.error; }

class BadArgument : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadArgument, GivesOneLineSayingWhatIsWrong) {
    ParsedOptions p = Parse(GetParam().args);
    EXPECT_FALSE(p.Ok());
    // Compared whole, so changing a limit or the wording in the parser means changing the table
    // too.
    EXPECT_EQ(p.error, GetParam().error);
    EXPECT_EQ(p.error.find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadArgument,
    ::testing::Values(BadCase{{"--fullscreen"}, "unknown switch '--fullscreen' (see --help)"},
                      BadCase{{"--size"}, "--size needs a value"},
                      BadCase{{"--size", "1280"}, "--size wants WxH with each side from 16 to 16384 pixels, got '1280'"},
                      BadCase{{"--size", "0x720"}, "--size wants WxH with each side from 16 to 16384 pixels, got '0x720'"},
                      BadCase{{"--size", "12x80x"}, "--size wants WxH with each side from 16 to 16384 pixels, got '12x80x'"},
                      BadCase{{"--frames", "-3"}, "--frames wants a whole number of frames of at least 1, got '-3'"},
                      BadCase{{"--frames", "ten"}, "--frames wants a whole number of frames of at least 1, got 'ten'"},
                      BadCase{{"--fixed-dt", "0"}, "--fixed-dt wants seconds above 0 and at most 1 (like 0.016 or 1/60), got '0'"},
                      BadCase{{"--fixed-dt", "1/0"}, "--fixed-dt wants seconds above 0 and at most 1 (like 0.016 or 1/60), got '1/0'"},
                      BadCase{{"--screenshot", "shot.jpg"}, "--screenshot wants a file name ending in .png, got 'shot.jpg'"},
                      BadCase{{"--dump", "state.txt"}, "--dump wants a file name ending in .json, got 'state.txt'"},
                      BadCase{{"--input", "/no/such/replay.txt"}, "--input file '/no/such/replay.txt' cannot be read"},
                      BadCase{{"--input", "/tmp"}, "--input '/tmp' is a folder, not a replay file"},
                      BadCase{{"--seed", "-1"}, "--seed wants a whole number from 0 up, got '-1'"},
                      BadCase{{"--scene", ""}, "--scene needs a value"},
                      BadCase{{"--safe-area", "0,0,80"},
                              "--safe-area wants four whole numbers of pixels L,T,R,B (like 0,0,80,0), got '0,0,80'"},
                      BadCase{{"--safe-area", "0,0,80,0,1"},
                              "--safe-area wants four whole numbers of pixels L,T,R,B (like 0,0,80,0), got '0,0,80,0,1'"},
                      BadCase{{"--safe-area", "0,-4,0,0"},
                              "--safe-area wants four whole numbers of pixels L,T,R,B (like 0,0,80,0), got '0,-4,0,0'"},
                      BadCase{{"--headless", "--frames"}, "--frames needs a value"}));

}  // namespace
}  // namespace rt
