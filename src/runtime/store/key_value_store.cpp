#include "runtime/store/key_value_store.hpp"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>


#include "runtime/core/escape.hpp"
#include "runtime/core/log.hpp"
#include "runtime/core/statics.hpp"
#include "runtime/store/atomic_file.hpp"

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

// What reading a file found: the values of every line that reads well, and what did not.
struct Reading {
    std::map<std::string, int, std::less<>> values;
    std::string firstFault;  // empty when the whole file read well
    int faults = 0;
    void Fault(std::string what) {
        if (faults++ == 0) firstFault = std::move(what);
    }
};

// Reads line by line and keeps going past a bad line: one damaged line must not cost the child every
// other setting. A line ending in CR (a file that went through a Windows editor) reads as if it had none.
Reading Parse(std::string_view text) {
    Reading r;
    if (text.empty()) {
        r.Fault("the file is empty");
        return r;
    }
    auto lineAt = [&text](size_t pos, size_t& next, bool& ended) {
        size_t eol = text.find('\n', pos);
        ended = eol != std::string_view::npos;
        if (!ended) eol = text.size();
        next = eol + 1;
        std::string_view line = text.substr(pos, eol - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return line;
    };
    size_t pos = 0;
    bool ended = false;
    std::string_view header = lineAt(0, pos, ended);
    size_t declared = 0;
    bool headerOk = header.starts_with(kHeader);
    if (headerOk) {
        std::string_view count = header.substr(kHeader.size());
        auto [p, ec] = std::from_chars(count.data(), count.data() + count.size(), declared);
        headerOk = ec == std::errc() && p == count.data() + count.size() && !count.empty();
    }
    if (!headerOk)
        r.Fault("not a prefs file: header '" + Shown(header) + "'");
    else if (!ended)
        r.Fault("the header line is cut short");
    int lineNo = 1;
    std::string key;
    while (pos < text.size()) {
        ++lineNo;
        std::string_view line = lineAt(pos, pos, ended);
        const std::string where = "line " + std::to_string(lineNo) + ": ";
        if (!ended) {
            // The write stopped inside this line: "PolicyOff=10" may be the first half of "=100".
            r.Fault("line " + std::to_string(lineNo) + " is cut short");
            break;
        }
        if (line.empty()) continue;
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            r.Fault(where + "'" + Shown(line) + "' is not key=value");
            continue;
        }
        if (!UnescapeKey(line.substr(0, eq), key)) {
            r.Fault(where + "bad key '" + Shown(line.substr(0, eq)) + "'");
            continue;
        }
        std::string_view v = line.substr(eq + 1);
        int value = 0;
        auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
        if (ec == std::errc::result_out_of_range) {
            r.Fault(where + "value '" + Shown(v) + "' does not fit an integer");
            continue;
        }
        if (ec != std::errc() || p != v.data() + v.size()) {
            r.Fault(where + "value '" + Shown(v) + "' is not an integer");
            continue;
        }
        // The first of two is kept: a later copy is more likely the damage.
        if (!r.values.emplace(key, value).second) r.Fault(where + "key '" + Shown(key) + "' appears twice");
    }
    if (headerOk && r.faults == 0 && r.values.size() != declared)
        r.Fault("the header says " + std::to_string(declared) + " keys but the file has " +
                std::to_string(r.values.size()));
    return r;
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

std::string ErrnoText() { return AtomicFile::ErrnoText(); }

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

std::string KeyValueStore::EscapeKey(std::string_view key) { return EscapeBytes(key, IsPlain); }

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

void KeyValueStore::SetAll(std::initializer_list<std::pair<std::string_view, int>> values) {
    bool changed = false;
    for (const auto& [key, value] : values) {
        auto it = values_.find(key);
        if (it != values_.end() && it->second == value) continue;
        values_.insert_or_assign(std::string(key), value);
        changed = true;
    }
    if (changed) Changed();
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
    if (!ec && size > kMaxFileSize) {
        // Not ours and not read into memory: moved aside whole.
        SetAside({}, "larger than 1 MiB", 0);
        return false;
    }
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        Log::Error("prefs file '" + path_ + "' cannot be read (" + ErrnoText() + "); reading it as empty");
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    Reading r = Parse(text);
    values_ = std::move(r.values);
    if (r.faults == 0) return true;
    std::string fault = r.firstFault;
    if (r.faults > 1) fault += ", and " + std::to_string(r.faults - 1) + " more";
    SetAside(text, fault, values_.size());
    return false;
}

std::vector<std::string> KeyValueStore::DamagedCopies() const { return AtomicFile::DamagedCopies(path_); }

void KeyValueStore::SetAside(const std::string& text, const std::string& fault, size_t kept) {
    const std::string aside = AtomicFile::NextDamagedName(path_);
    bool keptCopy = false;
    if (kept == 0) {
        // Nothing to carry over: the file itself goes aside, whole and untouched.
        keptCopy = std::rename(path_.c_str(), aside.c_str()) == 0;
    } else {
        keptCopy = WriteAtomically(aside, text);
    }
    const std::string why =
        keptCopy ? std::string() : " (" + (kept == 0 ? ErrnoText() : lastSaveError_) + ")";
    if (keptCopy) AtomicFile::PruneDamagedCopies(path_);
    std::string line = "prefs file '" + path_ + "' is damaged (" + fault + "); ";
    line += keptCopy ? "kept a copy as '" + aside + "'" : "could not keep a copy" + why;
    line += kept == 0 ? ", reading it as empty"
                      : ", keeping the " + std::to_string(kept) + (kept == 1 ? " setting" : " settings") +
                            " that read well";
    Log::Warning(line);
    // The good settings are written back at once, so the damaged file is never read again.
    if (kept > 0 && keptCopy) Save();
}

std::string KeyValueStore::WriteTarget() const {
    // Through a link, the file the link names is replaced, not the link.
    std::error_code ec;
    if (!fs::is_symlink(path_, ec)) return path_;
    const fs::path real = fs::weakly_canonical(path_, ec);
    return ec ? path_ : real.string();
}

bool KeyValueStore::WriteAtomically(const std::string& target, const std::string& text) {
    return AtomicFile::Write(target, text, lastSaveError_, failBeforeRename_);
}

bool KeyValueStore::Save() {
    if (path_.empty()) return true;
    if (WriteAtomically(WriteTarget(), Serialise(values_))) {
        saveFailing_ = false;
        return true;
    }
    // A folder that cannot be written stays so for every change: say it once, not once a tap.
    if (!saveFailing_ && !lastSaveError_.empty()) Log::Error("cannot save prefs: " + lastSaveError_);
    saveFailing_ = !lastSaveError_.empty();
    return false;
}

}  // namespace rt
