#include "runtime/core/log.hpp"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "runtime/core/escape.hpp"

namespace rt {
namespace {
struct LogState {
    std::mutex mutex;
    std::vector<LogCapture*> captures;
    bool echo = true;
    LogLevel echoLevel = LogLevel::Info;
    int problems = 0;
};
LogState& State() {
    static LogState s;
    return s;
}
const char* Prefix(LogLevel l) {
    switch (l) {
        case LogLevel::Debug:
            return "";
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (level >= LogLevel::Warning) ++s.problems;
    if (s.echo && level >= s.echoLevel)
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    for (LogCapture* c : s.captures) c->Add({level, std::string(text)});
}

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

LogLevel Log::SetEchoLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    LogLevel prev = State().echoLevel;
    State().echoLevel = level;
    return prev;
}

bool Log::SetEcho(bool echo) {
    std::lock_guard lock(State().mutex);
    bool prev = State().echo;
    State().echo = echo;
    return prev;
}

std::string Log::OneLine(std::string_view text) {
    return EscapeBytes(text, [](unsigned char c) { return c >= 0x20 && c != 0x7f; });
}

int Log::ProblemCount() {
    std::lock_guard lock(State().mutex);
    return State().problems;
}

LogCapture::LogCapture(bool echo) {
    // SetEcho takes the same non-recursive mutex, so it must run before the lock below; the
    // destructor closes its inner block first for the same reason.
    previousEcho_ = Log::SetEcho(echo);
    std::lock_guard lock(State().mutex);
    State().captures.push_back(this);
}

LogCapture::~LogCapture() {
    {
        std::lock_guard lock(State().mutex);
        auto& v = State().captures;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    Log::SetEcho(previousEcho_);
}

std::vector<std::string> LogCapture::Texts() const {
    std::vector<std::string> out;
    for (const auto& l : lines_) out.push_back(l.text);
    return out;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& l : lines_)
        if (l.level == level) out.push_back(l.text);
    return out;
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

// Compares whole lines, not substrings: "missing" does not match "file missing". Contains follows
// the same rule.
int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}

}  // namespace rt
