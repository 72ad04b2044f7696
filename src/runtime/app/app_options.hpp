#pragma once
// AppOptions: the command line of `play`, parsed and checked. Every switch of the game's command line
// is here, so each service reads what concerns it from one struct; ParseOptions turns argv into it or
// into one line saying what is wrong (the app prints it and exits with status 2).
#include <cstdint>
#include <array>
#include <optional>
#include <string>

#include "runtime/core/log.hpp"

namespace rt {

struct AppOptions {
    bool headless = false;
    /// Scene name or build index as given (empty: the default first scene).
    std::string scene;
    int width = 1280;
    int height = 720;
    /// Frames to run before stopping; 0 means until quit (headless default 600).
    int frames = 0;
    /// Fixed frame time in seconds; 0 means real elapsed time (headless default 1/60).
    double fixedDt = 0;
    std::string inputFile;
    std::string screenshotFile;
    std::string dumpFile;
    std::string prefsFile;
    /// --fresh: every room starts as its scene data lays it out; the rooms' saved arrangements beside
    /// the preferences are removed first.
    bool fresh = false;
    /// --picture-cache DIR|off: where rasterised pictures are kept between runs; empty means the user's
    /// cache folder, "off" keeps none.
    std::string pictureCache;
    bool offline = false;
    std::optional<uint64_t> seed;
    /// --safe-area L,T,R,B: pixels the screen's edges lose to a notch or rounded corners (phones in
    /// landscape lose some on one side); unset means the whole screen is safe.
    std::optional<std::array<int, 4>> safeAreaInsets;
    /// --log LEVEL: the lowest level of log line printed (debug, info, warning, error).
    LogLevel logLevel = LogLevel::Info;
    bool help = false;
};

struct ParsedOptions {
    AppOptions options;
    /// One line naming what is wrong; empty when the command line is fine.
    std::string error;
    bool Ok() const { return error.empty(); }
};

/// Parses argv[1..argc). Headless defaults (600 frames, 1/60 s) are filled in when not given.
ParsedOptions ParseOptions(int argc, const char* const* argv);
/// The --help text: one line per switch.
std::string UsageText();

}  // namespace rt
