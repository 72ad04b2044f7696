#include "runtime/store/atomic_file.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace rt {
namespace {
// Damaged copies kept beside a file; older ones are dropped.
constexpr size_t kMaxDamagedCopies = 5;
}  // namespace

std::string AtomicFile::ErrnoText() { return std::strerror(errno); }

bool AtomicFile::Write(const std::string& target, std::string_view text, std::string& error,
                       bool stopBeforeRename) {
    error.clear();
    const fs::path file(target);
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    const std::string tmp = target + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        error = "'" + tmp + "' cannot be opened (" + ErrnoText() + ")";
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = ok && std::fflush(f) == 0;
    ok = ok && ::fsync(::fileno(f)) == 0;
    const std::string writeError = ok ? std::string() : ErrnoText();
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        error = "writing '" + tmp + "' failed (" + (writeError.empty() ? ErrnoText() : writeError) + ")";
        std::remove(tmp.c_str());
        return false;
    }
    if (stopBeforeRename) return false;
    if (std::rename(tmp.c_str(), target.c_str()) != 0) {
        error = "'" + tmp + "' cannot replace '" + target + "' (" + ErrnoText() + ")";
        std::remove(tmp.c_str());
        return false;
    }
    // The rename itself lives in the folder; sync it too so the new file survives a power cut.
    const std::string dir = file.has_parent_path() ? file.parent_path().string() : std::string(".");
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

std::vector<std::string> AtomicFile::DamagedCopies(const std::string& path) {
    // "<name>.damaged" is the first copy, "<name>.damaged.N" the N-th; higher numbers are newer.
    std::vector<std::pair<long, std::string>> found;
    const fs::path self(path);
    const std::string prefix = self.filename().string() + ".damaged";
    std::error_code ec;
    const fs::path folder = self.has_parent_path() ? self.parent_path() : fs::path(".");
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        const std::string_view rest = std::string_view(name).substr(prefix.size());
        long n = 0;
        if (rest.empty()) {
            n = 1;
        } else if (rest.front() == '.') {
            auto [p, e] = std::from_chars(rest.data() + 1, rest.data() + rest.size(), n);
            if (e != std::errc() || p != rest.data() + rest.size() || n < 1) continue;
        } else {
            continue;
        }
        found.emplace_back(n, (folder / name).string());
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> out;
    for (auto& [n, p] : found) out.push_back(std::move(p));
    return out;
}

std::string AtomicFile::NextDamagedName(const std::string& path) {
    // The newest copies are kept and never overwritten: the next copy takes a number past the highest.
    const std::vector<std::string> copies = DamagedCopies(path);
    long next = 1;
    if (!copies.empty()) {
        const std::string& newest = copies.back();
        const size_t dot = newest.rfind('.');
        const std::string_view tail = std::string_view(newest).substr(dot + 1);
        long n = 1;
        if (tail != "damaged") std::from_chars(tail.data(), tail.data() + tail.size(), n);
        next = n + 1;
    }
    return next == 1 ? path + ".damaged" : path + ".damaged." + std::to_string(next);
}

void AtomicFile::PruneDamagedCopies(const std::string& path) {
    const std::vector<std::string> copies = DamagedCopies(path);
    std::error_code ec;
    for (size_t i = 0; i + kMaxDamagedCopies < copies.size(); ++i) fs::remove(copies[i], ec);
}

std::string AtomicFile::MoveAside(const std::string& path, std::string& error) {
    error.clear();
    const std::string aside = NextDamagedName(path);
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        error = ErrnoText();
        return {};
    }
    PruneDamagedCopies(path);
    return aside;
}

}  // namespace rt
