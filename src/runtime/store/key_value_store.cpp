/*
 * Keeps integers under string keys in memory and mirrors them in a small text file: a header with
 * the number of keys, then one escaped key=value line per entry. Load takes the file whole or not
 * at all; if Parse finds a fault, SetAside renames the file and the store stays empty. Set, Delete
 * and DeleteAll report real changes to Changed, which writes the whole file again when autoSave_
 * is on. Save writes a temporary file, syncs it and renames it over the old one. With an empty
 * path the store lives in memory alone, and Load and Save succeed without touching the disk.
 */
#include "runtime/store/key_value_store.hpp"

#include <SDL.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "runtime/core/log.hpp"
#include "runtime/core/statics.hpp"

namespace fs = std::filesystem;

namespace rt {
namespace {

// Matched byte for byte, so changing this text makes existing files fail Parse and be set aside as
// damaged.
constexpr std::string_view kHeader = "playhouse-prefs 1 keys=";
// Our file is a few hundred bytes; anything this big is not ours, and is not read into memory.
constexpr uintmax_t kMaxFileSize = 1 << 20;

// The backslash and '=' are excluded because they carry meaning in a line, and a newline falls
// below 0x20, so an escaped key can neither split its line nor hide the separator.
bool IsPlain(unsigned char c) { return c >= 0x20 && c <= 0x7e && c != '\\' && c != '='; }

// Takes both letter cases, though EscapeKey writes lower case; -1 means not a hex digit.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Part of a line for a log message: escaped like a key and cut short, so junk stays one readable line.
std::string Shown(std::string_view s) {
    // Counted before escaping, where one byte can become four characters, so the result can reach
    // 160 characters plus the dots.
    constexpr size_t kMax = 40;
    std::string out = KeyValueStore::EscapeKey(s.substr(0, kMax));
    if (s.size() > kMax) out += "...";
    return out;
}

// Undoes EscapeKey and is strict about it: a raw byte that should have been escaped is a fault. On
// false, out may hold part of the key.
bool UnescapeKey(std::string_view in, std::string& out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        const auto c = static_cast<unsigned char>(in[i]);
        if (c == '\\') {
            // An escape takes four characters, so the third one after the backslash must still lie
            // inside the input.
            if (i + 3 >= in.size() || in[i + 1] != 'x') return false;
            const int hi = HexDigit(in[i + 2]), lo = HexDigit(in[i + 3]);
            if (hi < 0 || lo < 0) return false;
            // For "\x3d" this is 3 * 16 + 13 = 61, the '=' character.
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 3;
        } else if (IsPlain(c)) {
            out.push_back(static_cast<char>(c));
        } else {
            return false;
        }
    }
    return true;
}

// Parses the whole file; on a fault, says what is wrong in `fault` and returns false.
bool Parse(std::string_view text, std::map<std::string, int, std::less<>>& out, std::string& fault) {
    if (text.empty()) {
        fault = "the file is empty";
        return false;
    }
    size_t eol = text.find('\n');
    // Without a newline this is the whole text. The header is tested before the missing newline,
    // so a foreign file is reported as such and not as cut short.
    std::string_view header = text.substr(0, eol);
    size_t declared = 0;
    bool headerOk = header.starts_with(kHeader);
    if (headerOk) {
        std::string_view count = header.substr(kHeader.size());
        auto [p, ec] = std::from_chars(count.data(), count.data() + count.size(), declared);
        // The number must fill the rest of the line: "3x", or "3" followed by a carriage return,
        // is refused.
        headerOk = ec == std::errc() && p == count.data() + count.size() && !count.empty();
    }
    if (!headerOk) {
        fault = "not a prefs file: header '" + Shown(header) + "'";
        return false;
    }
    if (eol == std::string_view::npos) {
        fault = "the header line is cut short";
        return false;
    }
    size_t pos = eol + 1;
    int lineNo = 1;
    std::string key;
    while (pos < text.size()) {
        ++lineNo;
        eol = text.find('\n', pos);
        // Serialise ends each line with a newline, so a last line without one was not written
        // completely.
        if (eol == std::string_view::npos) {
            fault = "line " + std::to_string(lineNo) + " is cut short";
            return false;
        }
        std::string_view line = text.substr(pos, eol - pos);
        pos = eol + 1;
        const std::string where = "line " + std::to_string(lineNo) + ": ";
        // Keys hold no raw '=', so the first one is the separator; a second would fall into the
        // value and fail the integer check.
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            fault = where + "'" + Shown(line) + "' is not key=value";
            return false;
        }
        if (!UnescapeKey(line.substr(0, eq), key)) {
            fault = where + "bad key '" + Shown(line.substr(0, eq)) + "'";
            return false;
        }
        std::string_view v = line.substr(eq + 1);
        int value = 0;
        auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
        // Told apart from bad syntax for the sake of the message: with a 32-bit int, 2147483648 is
        // a proper number that does not fit.
        if (ec == std::errc::result_out_of_range) {
            fault = where + "value '" + Shown(v) + "' does not fit an integer";
            return false;
        }
        if (ec != std::errc() || p != v.data() + v.size()) {
            fault = where + "value '" + Shown(v) + "' is not an integer";
            return false;
        }
        // Compares unescaped keys, so "a" and "\x61" count as the same key.
        if (!out.emplace(key, value).second) {
            fault = where + "key '" + Shown(key) + "' appears twice";
            return false;
        }
    }
    // Catches a file cut exactly between two lines, which the line checks cannot see: a header
    // that says 3 followed by 2 entries.
    if (out.size() != declared) {
        fault = "the header says " + std::to_string(declared) + " keys but the file has " + std::to_string(out.size());
        return false;
    }
    return true;
}

// The map is sorted, so equal contents give the same bytes whatever order the keys were set in.
std::string Serialise(const std::map<std::string, int, std::less<>>& values) {
    std::string out(kHeader);
    out += std::to_string(values.size());
    out += '\n';
    for (const auto& [k, v] : values) {
        out += KeyValueStore::EscapeKey(k);
        out += '=';
        out += std::to_string(v);
        out += '\n';
    }
    return out;
}

// Reads errno at the moment of the call, so use it straight after the failure, before another
// library call can change it.
std::string ErrnoText() { return std::strerror(errno); }

}  // namespace

KeyValueStore::KeyValueStore(std::string path) : path_(std::move(path)) {}

KeyValueStore& KeyValueStore::Game() {
    static ClassStatic<KeyValueStore> store{KeyValueStore{}};
    return *store;
}

std::string KeyValueStore::DefaultPath() {
    if (char* pref = SDL_GetPrefPath("playhouse-studio", "playhouse")) {
        // SDL's path ends in a separator, so the file name is simply appended; the copy is made
        // before the buffer goes back to SDL.
        std::string out = std::string(pref) + "prefs.txt";
        SDL_free(pref);
        return out;
    }
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Only an absolute XDG path is accepted; a relative one would depend on the working directory,
    // so it falls through to HOME.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/playhouse/prefs.txt";
    const char* home = std::getenv("HOME");
    if (home && home[0]) return std::string(home) + "/.local/share/playhouse/prefs.txt";
    return "prefs.txt";
}

// Works byte by byte, so a character of two UTF-8 bytes such as 0xc3 0xa9 becomes "\xc3\xa9".
std::string KeyValueStore::EscapeKey(std::string_view key) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(key.size());
    for (char ch : key) {
        // Unsigned, because a negative char would give a negative index into kHex below.
        const auto c = static_cast<unsigned char>(ch);
        if (IsPlain(c)) {
            out.push_back(ch);
        } else {
            out += "\\x";
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

// ------------------------------------------------------------------------------------------- values

bool KeyValueStore::Has(std::string_view key) const { return values_.find(key) != values_.end(); }

// A missing key yields the default without being added to the store.
int KeyValueStore::Get(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void KeyValueStore::Set(std::string_view key, int value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        // Setting the value already held skips Changed, and with it a full rewrite of the file.
        if (it->second == value) return;
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    Changed();
}

void KeyValueStore::Delete(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    Changed();
}

void KeyValueStore::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    Changed();
}

// The keys come out in the map's sorted order, as copies that stay valid when the store changes.
std::vector<std::string> KeyValueStore::Keys() const {
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (const auto& kv : values_) out.push_back(kv.first);
    return out;
}

// Save's result is not passed on; after a failed save the new value still stands in memory.
void KeyValueStore::Changed() {
    if (autoSave_) Save();
}

// --------------------------------------------------------------------------------------------- file

bool KeyValueStore::Load() {
    // Cleared first, so each early return below leaves an empty store rather than the values from
    // before.
    values_.clear();
    if (path_.empty()) return true;
    std::error_code ec;
    const fs::file_status status = fs::status(path_, ec);
    if (!fs::exists(status)) return true;  // first run
    if (!fs::is_regular_file(status)) {
        Log::Error("prefs file '" + path_ + "' is not a regular file; reading it as empty");
        return false;
    }
    const uintmax_t size = fs::file_size(path_, ec);
    // If the size cannot be read, the limit is skipped and the open below decides.
    if (!ec && size > kMaxFileSize) {
        SetAside("larger than 1 MiB");
        return false;
    }
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        Log::Error("prefs file '" + path_ + "' cannot be read (" + ErrnoText() + "); reading it as empty");
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string fault;
    // Parsed into a separate map, so entries read before a fault do not reach values_.
    std::map<std::string, int, std::less<>> parsed;
    if (!Parse(text, parsed, fault)) {
        in.close();
        SetAside(fault);
        return false;
    }
    values_ = std::move(parsed);
    return true;
}

void KeyValueStore::SetAside(const std::string& fault) {
    // Never overwrite an earlier damaged file: it may be the only copy of someone's progress.
    std::string aside = path_ + ".damaged";
    std::error_code ec;
    // Tries ".damaged" first, then ".damaged.2", ".damaged.3" and so on until a name is free.
    for (int n = 2; fs::exists(aside, ec) && n < 1000; ++n) aside = path_ + ".damaged." + std::to_string(n);
    if (std::rename(path_.c_str(), aside.c_str()) == 0) {
        Log::Error("prefs file '" + path_ + "' is damaged (" + fault + "); kept as '" + aside + "', reading it as empty");
    } else {
        Log::Error("prefs file '" + path_ + "' is damaged (" + fault + ") and could not be moved aside (" + ErrnoText() +
                   "); reading it as empty");
    }
}

bool KeyValueStore::Save() {
    if (path_.empty()) return true;
    const fs::path target(path_);
    std::error_code ec;
    // An error here is not reported on the spot; if the folder is missing, opening the temporary
    // file fails and logs it.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // Placed beside the target so that the rename stays within one folder and can replace the old
    // file in a single step.
    const std::string tmp = path_ + ".tmp";
    const std::string text = Serialise(values_);

    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        Log::Error("cannot save prefs: '" + tmp + "' cannot be opened (" + ErrnoText() + ")");
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = ok && std::fflush(f) == 0;
    // The data must be on disk before the rename; otherwise a power cut could leave the final name
    // on an empty or partial file.
    ok = ok && ::fsync(::fileno(f)) == 0;
    // Saved before fclose, which may overwrite errno. If it is empty, a failure below came from
    // fclose itself and its own errno is used.
    const std::string writeError = ok ? std::string() : ErrnoText();
    // fclose stands first in the condition so that it also runs, and releases the file, when an
    // earlier step has failed.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        Log::Error("cannot save prefs: writing '" + tmp + "' failed (" + (writeError.empty() ? ErrnoText() : writeError) +
                   ")");
        std::remove(tmp.c_str());
        return false;
    }
    // Stops with the finished temporary file on disk and the old target untouched.
    if (failBeforeRename_) return false;
    if (std::rename(tmp.c_str(), path_.c_str()) != 0) {
        Log::Error("cannot save prefs: '" + tmp + "' cannot replace '" + path_ + "' (" + ErrnoText() + ")");
        std::remove(tmp.c_str());
        return false;
    }
    // The rename itself lives in the folder; sync it too so the new file survives a power cut.
    const std::string dir = target.has_parent_path() ? target.parent_path().string() : std::string(".");
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    // A folder that cannot be opened does not turn the save into a failure, since the new file is
    // already in place.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace rt
