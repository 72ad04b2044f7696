#pragma once
// The debug log: debug, info, warning and error lines. Lines at or above the echo level (info unless
// set, `play --log LEVEL`) go to stderr (unless muted); every line of every level goes to every active
// capture, so tests can assert exact lines, debug ones included. Debug lines are the chatter a
// developer wants while looking into something and a player never: they cost nothing unseen.
// Single-threaded by design, except that Write may be called from a loader thread: it takes a small
// lock.
#include <string>
#include <string_view>
#include <vector>

namespace rt {

enum class LogLevel { Debug, Info, Warning, Error };

/// "debug", "info", "warning", "error".
const char* LogLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
    bool operator==(const LogLine&) const = default;
};

class Log {
public:
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);
    /// Stops echoing to stderr (captures still see every line). Returns the previous setting.
    static bool SetEcho(bool echo);
    /// Lines below `level` are not echoed to stderr (captures still see them). Info by default.
    /// Returns the previous level.
    static LogLevel SetEchoLevel(LogLevel level);
    /// Warning and error lines written since start, for "plays without a warning" checks.
    static int ProblemCount();
    /// `text` with every control byte (a line break, a NUL) written as \xHH, so text taken from a file
    /// (a key, a name, a path) cannot break a log line in two.
    static std::string OneLine(std::string_view text);
};

// Collects every line written while it lives. Captures nest; each sees all lines.
class LogCapture {
public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<LogLine>& Lines() const { return lines_; }
    /// Texts only, in order.
    std::vector<std::string> Texts() const;
    /// Texts of one level only.
    std::vector<std::string> Texts(LogLevel level) const;
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    void Clear() { lines_.clear(); }
    void Add(LogLine line) { lines_.push_back(std::move(line)); }

private:
    std::vector<LogLine> lines_;
    bool previousEcho_;
};

}  // namespace rt
