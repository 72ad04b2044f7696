#include "runtime/app/app_options.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string_view>

namespace rt {
namespace {

// from_chars stops at the first character it cannot use, so comparing p with the end refuses
// "12x". An empty text, a leading space or plus sign, and a number too large for the type fail as
// well.
bool ParseInt(std::string_view s, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// For an unsigned type from_chars takes no minus sign, so "-1" fails instead of wrapping round to
// a huge number.
bool ParseUnsigned(std::string_view s, uint64_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// A fraction is split at its first slash and both sides are parsed by the same function: "1/60"
// gives 1 and 60, so about 0.0167. A further slash belongs to the divisor, so "1/2/4" is 1 / 0.5 =
// 2. A divisor of 0 is refused.
bool ParseDouble(std::string_view s, double& out) {
    // from_chars for double is there in libstdc++ 11+; a fraction like "1/60" is allowed too.
    if (auto slash = s.find('/'); slash != std::string_view::npos) {
        double a = 0, b = 0;
        if (!ParseDouble(s.substr(0, slash), a) || !ParseDouble(s.substr(slash + 1), b) || b == 0) return false;
        out = a / b;
        return true;
    }
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars also reads "inf" and "nan" as numbers; the isfinite test keeps them out.
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// Only `s` is folded to lower case, so `suffix` must be given in lower case: "SHOT.PNG" ends with
// ".png".
bool EndsWith(std::string_view s, std::string_view suffix) {
    if (s.size() < suffix.size()) return false;
    for (size_t i = 0; i < suffix.size(); ++i) {
        char c = s[s.size() - suffix.size() + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != suffix[i]) return false;
    }
    return true;
}

}  // namespace

std::string UsageText() {
    return "usage: play [switches]\n"
           "  --headless             no window (dummy video and audio drivers); runs as fast as it can\n"
           "  --scene NAME|INDEX     start in this scene instead of the menu\n"
           "  --size WxH             window or headless screen size in pixels (default 1280x720)\n"
           "  --frames N             stop after N frames (headless default 600)\n"
           "  --fixed-dt S           fixed frame time in seconds, for repeatable runs (headless default "
           "1/60)\n"
           "  --input FILE           replay pointer input: lines \"SECONDS down|move|up X Y\" or \"SECONDS "
           "back\";\n"
           "                         \"SECONDS background\" and \"SECONDS foreground\" send the app away and\n"
           "                         back (its clock stands still while away; without a foreground it stays\n"
           "                         away until it is ended)\n"
           "  --screenshot FILE.png  write the last frame as a PNG\n"
           "  --dump FILE.json       write the scene's state at the end\n"
           "  --prefs FILE           the key-value store's file (default: the user's data folder); the\n"
           "                         rooms' saved arrangements are kept beside it\n"
           "  --fresh                start with no saved arrangements: every room as its scene lays it out\n"
           "  --picture-cache DIR    where drawn pictures are kept between runs (default: the user's cache\n"
           "                         folder); off keeps none\n"
           "  --offline              the device reports no internet\n"
           "  --seed N               seed of the game's random source\n"
           "  --safe-area L,T,R,B    pixels lost to a notch at the left, top, right and bottom edges\n"
           "  --log LEVEL            print log lines from LEVEL up: debug, info (default), warning, error\n"
           "  --help                 this list\n";
}

ParsedOptions ParseOptions(int argc, const char* const* argv) {
    ParsedOptions r;
    AppOptions& o = r.options;
    bool framesGiven = false, dtGiven = false;
    auto fail = [&](std::string message) {
        r.error = std::move(message);
        return r;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i] ? argv[i] : "";
        // Switches that take a value read the next argument; a missing one is an error of its own.
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc || !argv[i + 1]) return false;
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--offline") {
            o.offline = true;
        } else if (arg == "--fresh") {
            o.fresh = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--scene" || arg == "--size" || arg == "--frames" || arg == "--fixed-dt" ||
                   arg == "--input" || arg == "--screenshot" || arg == "--dump" || arg == "--prefs" ||
                   arg == "--seed" || arg == "--safe-area" || arg == "--picture-cache" || arg == "--log") {
            if (!value(v) || v.empty()) return fail(std::string(arg) + " needs a value");
            if (arg == "--scene") {
                o.scene = v;
            } else if (arg == "--size") {
                auto x = v.find('x');
                long long w = 0, h = 0;
                if (x == std::string_view::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 16 ||
                    h < 16 || w > 16384 || h > 16384)
                    return fail("--size wants WxH with each side from 16 to 16384 pixels, got '" + std::string(v) + "'");
                o.width = static_cast<int>(w);
                o.height = static_cast<int>(h);
            } else if (arg == "--frames") {
                long long n = 0;
                if (!ParseInt(v, n) || n < 1 || n > 100000000)
                    return fail("--frames wants a whole number of frames of at least 1, got '" + std::string(v) + "'");
                o.frames = static_cast<int>(n);
                framesGiven = true;
            } else if (arg == "--fixed-dt") {
                double dt = 0;
                if (!ParseDouble(v, dt) || !(dt > 0) || dt > 1)
                    return fail("--fixed-dt wants seconds above 0 and at most 1 (like 0.016 or 1/60), got '" + std::string(v) + "'");
                o.fixedDt = dt;
                dtGiven = true;
            } else if (arg == "--input") {
                std::error_code ec;
                if (std::filesystem::is_directory(std::string(v), ec))
                    return fail("--input '" + std::string(v) + "' is a folder, not a replay file");
                if (std::FILE* f = std::fopen(std::string(v).c_str(), "r")) std::fclose(f);
                else return fail("--input file '" + std::string(v) + "' cannot be read");
                o.inputFile = v;
            } else if (arg == "--screenshot") {
                if (!EndsWith(v, ".png")) return fail("--screenshot wants a file name ending in .png, got '" + std::string(v) + "'");
                o.screenshotFile = v;
            } else if (arg == "--dump") {
                if (!EndsWith(v, ".json")) return fail("--dump wants a file name ending in .json, got '" + std::string(v) + "'");
                o.dumpFile = v;
            } else if (arg == "--prefs") {
                o.prefsFile = v;
            } else if (arg == "--picture-cache") {
                o.pictureCache = v;
            } else if (arg == "--seed") {
                uint64_t s = 0;
                if (!ParseUnsigned(v, s)) return fail("--seed wants a whole number from 0 up, got '" + std::string(v) + "'");
                o.seed = s;
            } else if (arg == "--log") {
                bool known = false;
                for (LogLevel l : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error})
                    if (v == LogLevelName(l)) {
                        o.logLevel = l;
                        known = true;
                    }
                if (!known)
                    return fail("--log wants one of debug, info, warning, error, got '" + std::string(v) +
                                "'");
            } else if (arg == "--safe-area") {
                std::array<int, 4> insets{};
                std::string_view rest = v;
                bool ok = true;
                for (size_t k = 0; k < 4 && ok; ++k) {
                    const size_t comma = rest.find(',');
                    if ((k < 3) == (comma == std::string_view::npos)) ok = false;
                    long long n = 0;
                    if (ok && (!ParseInt(rest.substr(0, comma), n) || n < 0 || n > 4096)) ok = false;
                    insets[k] = static_cast<int>(n);
                    if (comma != std::string_view::npos) rest = rest.substr(comma + 1);
                }
                if (!ok)
                    return fail("--safe-area wants four whole numbers of pixels L,T,R,B (like 0,0,80,0), got '" +
                                std::string(v) + "'");
                o.safeAreaInsets = insets;
            }
        } else {
            return fail("unknown switch '" + std::string(arg) + "' (see --help)");
        }
    }
    if (o.headless) {
        if (!framesGiven) o.frames = 600;
        if (!dtGiven) o.fixedDt = 1.0 / 60.0;
    }
    return r;
}

}  // namespace rt
