#pragma once
// InputReplay: plays a recorded finger into the InputService, for `play --input FILE` and for tests.
//
// The file has one event a line:
//   SECONDS down|move|up X Y     X and Y are fractions of the screen from its top-left corner (0..1)
//   SECONDS back                 the back key
//   SECONDS background           the app goes to the background (the phone's home button, a call)
//   SECONDS foreground           and comes back
// Blank lines and lines starting with # are ignored. Times count from the start of the run and never
// go backwards; a move or up needs a finger down, a down needs it up. Nothing reaches an app that is
// away, so between a background and its foreground there is no other line; a foreground needs the app
// away, a background needs it here. A script is at most kMaxBytes
// and a line at most kMaxLineLength characters (the longest monkey run is a few MB of 40-character
// lines); a bad line is quoted in the error up to 80 characters, so junk stays one readable line.
//
// Each frame, before the input service consumes its queue, the replay turns every event whose time has
// come (by the world's real time, which under --fixed-dt advances by the fixed step) into the SDL
// event a real finger would send (SDL_FINGERDOWN / MOTION / UP, or the Android back key) and hands it
// to InputService::HandleEvent. So what a replay does and what a finger does cannot be told apart.
//
// Going away and coming back are the app's business, not the input service's: a background line pushes
// SDL_APP_WILLENTERBACKGROUND and SDL_APP_DIDENTERBACKGROUND into SDL's own queue, and a foreground line
// SDL_APP_WILLENTERFOREGROUND and SDL_APP_DIDENTERFOREGROUND, so the app handles them at the top of its
// next frame exactly as it handles the phone's. An app that is away steps no frames and its clock
// stands still, so the foreground is pushed together with the background, and the time between the two
// lines is time away: the lines after the foreground come that much later on the script's clock than
// on the game's. A background with no foreground after it leaves the app away until it is ended (as a
// phone ends an app in the background).
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/math.hpp"

namespace rt {

class InputService;

class InputReplay {
public:
    enum class Kind { Down, Move, Up, Back, Background, Foreground };
    struct Event {
        double time = 0;
        Kind kind = Kind::Down;
        Vec2 point;  // fraction of the screen from its top-left corner
        int line = 0;
    };

    static constexpr size_t kMaxBytes = 32u << 20;
    static constexpr size_t kMaxLineLength = 1000;

    /// Reads and checks a replay file (a folder, or anything over kMaxBytes, is refused unread). On the first
    /// bad line (or an unreadable file) returns false and sets `error` to one line naming the file and the
    /// line number.
    bool LoadFile(const std::string& path, std::string& error);
    /// The same for text already in memory; `sourceName` names it in errors.
    bool Parse(std::string_view text, std::string_view sourceName, std::string& error);

    /// Hands every event due by `now` (seconds of game time since the start of the run) to `input`, in
    /// file order; a background line and the events after it wait for the next frame, which the app
    /// steps only once it is back. InputService::PlayReplay calls it from its input stage.
    void InjectDue(double now, InputService& input);

    const std::vector<Event>& Events() const { return events_; }
    /// Every event has been handed over.
    bool Finished() const { return next_ >= events_.size(); }

private:
    std::vector<Event> events_;
    size_t next_ = 0;
    // Script seconds spent away so far: the script's clock is the game's plus this.
    double away_ = 0;
};

}  // namespace rt
