#include "runtime/input/input_replay.hpp"

#include <SDL.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/input/input_service.hpp"

namespace rt {
namespace {

// How much of a bad line an error quotes.
constexpr size_t kQuoted = 80;

// The replay's own touch device, so its finger never mixes with a real one.
constexpr SDL_TouchID kReplayTouchId = 0x5245504c;  // "REPL"

// The whole word must be a finite number: "0.5s" fails because characters are left over, and "inf"
// and "nan" fail although from_chars reads them. A leading '+' is removed first because from_chars
// does not accept one.
bool ParseNumber(std::string_view word, double& out) {
    if (word.empty()) return false;
    if (word.front() == '+') word.remove_prefix(1);
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size() && std::isfinite(out);
}

// The views point into the given line, so they are valid only as long as its text is. '\r' counts
// as a blank, which lets files with Windows line ends parse the same way.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

}  // namespace

bool InputReplay::LoadFile(const std::string& path, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = path + ": is a folder, not an input replay file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open the input replay file";
        return false;
    }
    // In chunks and never past the limit: the file may be a device that never ends (/dev/zero).
    std::string text;
    char chunk[64 * 1024];
    while (in) {
        in.read(chunk, sizeof chunk);
        text.append(chunk, static_cast<size_t>(in.gcount()));
        if (text.size() > kMaxBytes) {
            error = path + ": larger than " + std::to_string(kMaxBytes >> 20) +
                    " MiB, the most an input replay file may hold";
            return false;
        }
    }
    if (in.bad()) {
        error = path + ": cannot read the input replay file";
        return false;
    }
    return Parse(text, path, error);
}

bool InputReplay::Parse(std::string_view text, std::string_view sourceName, std::string& error) {
    std::vector<Event> events;
    bool fingerDown = false;
    bool away = false;
    double lastTime = 0;
    int lineNo = 0;
    size_t pos = 0;
    auto fail = [&](const std::string& what) {
        error = std::string(sourceName) + ":" + std::to_string(lineNo) + ": " + what;
        return false;
    };
    while (pos <= text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) eol = text.size();
        std::string_view line = text.substr(pos, eol - pos);
        pos = eol + 1;
        ++lineNo;
        const std::string_view trimmed = line.substr(0, line.find_last_not_of(" \t\r") + 1);
        const std::string quoted = trimmed.size() > kQuoted
                                       ? "\"" + std::string(trimmed.substr(0, kQuoted)) + "...\""
                                       : "\"" + std::string(trimmed) + "\"";
        if (line.size() > kMaxLineLength)
            return fail("the line is longer than " + std::to_string(kMaxLineLength) +
                        " characters: " + quoted);
        std::vector<std::string_view> w = Words(line);
        if (w.empty() || w[0].front() == '#') continue;

        Event e;
        e.line = lineNo;
        if (!ParseNumber(w[0], e.time) || e.time < 0)
            return fail("the time must be a number of seconds, 0 or more, in " + quoted);
        if (e.time < lastTime)
            return fail("the time " + std::string(w[0]) + " is earlier than the line before (" +
                        std::to_string(lastTime) + " s)");
        if (w.size() < 2)
            return fail("expected \"SECONDS down|move|up X Y\" or \"SECONDS back|background|foreground\", got " +
                        quoted);
        std::string_view verb = w[1];
        const bool appEvent = verb == "background" || verb == "foreground";
        if (away && verb != "foreground")
            return fail("\"" + std::string(verb) +
                        "\" while the app is in the background (a foreground line brings it back first)");
        if (verb == "back" || appEvent) {
            if (w.size() != 2) return fail("\"" + std::string(verb) + "\" takes no coordinates, in " + quoted);
            e.kind = verb == "back" ? Kind::Back : verb == "background" ? Kind::Background : Kind::Foreground;
            if (e.kind == Kind::Foreground && !away)
                return fail("\"foreground\" while the app is not in the background");
            if (appEvent) away = e.kind == Kind::Background;
        } else if (verb == "down" || verb == "move" || verb == "up") {
            e.kind = verb == "down" ? Kind::Down : verb == "move" ? Kind::Move : Kind::Up;
            if (w.size() != 4) return fail("\"" + std::string(verb) + "\" needs X and Y, in " + quoted);
            double x = 0, y = 0;
            if (!ParseNumber(w[2], x) || !ParseNumber(w[3], y) || x < 0 || x > 1 || y < 0 || y > 1)
                return fail("X and Y must be fractions of the screen from 0 to 1, in " + quoted);
            e.point = {static_cast<float>(x), static_cast<float>(y)};
            if (e.kind == Kind::Down && fingerDown) return fail("\"down\" while the finger is already down");
            if (e.kind != Kind::Down && !fingerDown) return fail("\"" + std::string(verb) + "\" with no finger down");
            fingerDown = e.kind != Kind::Up;
        } else {
            return fail("unknown event \"" + std::string(verb) +
                        "\" (expected down, move, up, back, background or foreground) in " + quoted);
        }
        lastTime = e.time;
        events.push_back(e);
    }
    events_ = std::move(events);
    next_ = 0;
    return true;
}

namespace {

void PushAppEvents(SDL_EventType first, SDL_EventType second) {
    for (SDL_EventType type : {first, second}) {
        SDL_Event sdl{};
        sdl.type = type;
        SDL_PushEvent(&sdl);
    }
}

}  // namespace

void InputReplay::InjectDue(double now, InputService& input) {
    // A small tolerance so an event at 0.5 s is due in the frame whose clock reads 0.49999999.
    const double eps = 1e-6;
    while (next_ < events_.size() && events_[next_].time <= now + away_ + eps) {
        const Event& e = events_[next_++];
        SDL_Event sdl{};
        if (e.kind == Kind::Background) {
            PushAppEvents(SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND);
            // The app steps no frame while away: its way back goes into the queue behind it now.
            if (next_ < events_.size() && events_[next_].kind == Kind::Foreground) {
                away_ += events_[next_].time - e.time;
                ++next_;
                PushAppEvents(SDL_APP_WILLENTERFOREGROUND, SDL_APP_DIDENTERFOREGROUND);
            }
            // What comes after happens once the app is back, never in the frame it leaves.
            return;
        }
        if (e.kind == Kind::Back) {
            sdl.type = SDL_KEYDOWN;
            sdl.key.state = SDL_PRESSED;
            sdl.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
            sdl.key.keysym.sym = SDLK_AC_BACK;
        } else {
            sdl.type = e.kind == Kind::Down ? SDL_FINGERDOWN : e.kind == Kind::Up ? SDL_FINGERUP : SDL_FINGERMOTION;
            sdl.tfinger.touchId = kReplayTouchId;
            sdl.tfinger.fingerId = 0;
            sdl.tfinger.x = e.point.x;
            sdl.tfinger.y = e.point.y;
            sdl.tfinger.pressure = e.kind == Kind::Up ? 0.0f : 1.0f;
        }
        input.HandleEvent(sdl);
    }
}

}  // namespace rt
