#include "runtime/render/picture_disk_cache.hpp"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "runtime/core/content_hash.hpp"
#include "runtime/core/log.hpp"

namespace rt {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kMagic = 0x58485050;  // "PPHX" read as a little-endian word
constexpr uint32_t kFormat = 1;

struct Header {
    uint32_t magic;
    uint32_t format;
    uint32_t version;
    uint32_t width;
    uint32_t height;
    uint32_t reserved;
    uint64_t contentHash;
    uint64_t pixelHash;
};
static_assert(sizeof(Header) == 40);

// Closes the file on every way out.
struct File {
    std::FILE* f;
    explicit File(std::FILE* file) : f(file) {}
    ~File() {
        if (f) std::fclose(f);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
};

bool IsVersionFolder(const std::string& name) {
    return name.size() > 1 && name[0] == 'r' &&
           std::all_of(name.begin() + 1, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

PictureDiskCache::PictureDiskCache(std::string folder, uint32_t version)
    : folder_(std::move(folder)), versionDir_(folder_ + "/r" + std::to_string(version)), version_(version) {}

std::string PictureDiskCache::DefaultFolder() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/')
        return std::string(xdg) + "/playhouse/pictures";
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return std::string(home) + "/.cache/playhouse/pictures";
    // Phones have no HOME: the app's own storage holds the cache beside the preferences.
    if (char* pref = SDL_GetPrefPath("playhouse-studio", "playhouse")) {
        std::string out = std::string(pref) + "cache/pictures";
        SDL_free(pref);
        return out;
    }
    return {};
}

std::string PictureDiskCache::EntryPath(const Key& key) const {
    char name[64];
    std::snprintf(name, sizeof name, "/%016" PRIx64 "-%dx%d.px", key.contentHash, key.width, key.height);
    return versionDir_ + name;
}

std::optional<PixelImage> PictureDiskCache::Find(const Key& key, const std::string& name) const {
    if (key.width < 1 || key.height < 1) return std::nullopt;
    const std::string path = EntryPath(key);
    File file(std::fopen(path.c_str(), "rb"));
    if (!file.f) {
        misses_.fetch_add(1, std::memory_order_relaxed);
        return std::nullopt;
    }
    const char* problem = nullptr;
    Header h{};
    PixelImage image;
    struct stat st {};
    const uint64_t payload = static_cast<uint64_t>(key.width) * static_cast<uint64_t>(key.height) * 4u;
    if (fstat(fileno(file.f), &st) != 0 || static_cast<uint64_t>(st.st_size) != sizeof(Header) + payload) {
        problem = "wrong length";
    } else if (std::fread(&h, sizeof h, 1, file.f) != 1) {
        problem = "unreadable";
    } else if (h.magic != kMagic || h.format != kFormat || h.version != version_ ||
               h.width != static_cast<uint32_t>(key.width) || h.height != static_cast<uint32_t>(key.height) ||
               h.contentHash != key.contentHash) {
        problem = "header does not match";
    } else {
        image = PixelImage(key.width, key.height);
        if (std::fread(image.pixels.data(), 1, image.ByteSize(), file.f) != image.ByteSize())
            problem = "cut short";
        else if (ContentHash::Of(image.pixels.data(), image.ByteSize()) != h.pixelHash)
            problem = "pixels do not match";
    }
    if (problem) {
        std::fclose(file.f);
        file.f = nullptr;
        std::error_code ec;
        fs::remove(path, ec);
        damaged_.fetch_add(1, std::memory_order_relaxed);
        misses_.fetch_add(1, std::memory_order_relaxed);
        Log::Warning("picture cache: dropped a damaged entry for '" + name + "' (" + problem +
                     "); drawing it afresh");
        return std::nullopt;
    }
    // The time of last use, for Trim.
    futimens(fileno(file.f), nullptr);
    hits_.fetch_add(1, std::memory_order_relaxed);
    return image;
}

void PictureDiskCache::Store(const Key& key, const PixelImage& image) const {
    if (image.Empty() || image.width != key.width || image.height != key.height) return;
    std::error_code ec;
    fs::create_directories(versionDir_, ec);
    const std::string path = EntryPath(key);
    const std::string temp = versionDir_ + "/.tmp-" + std::to_string(getpid()) + "-" +
                             std::to_string(tempCounter_.fetch_add(1, std::memory_order_relaxed)) +
                             path.substr(versionDir_.size() + 1);
    bool ok = false;
    {
        File file(std::fopen(temp.c_str(), "wb"));
        if (file.f) {
            const Header h{kMagic,
                           kFormat,
                           version_,
                           static_cast<uint32_t>(key.width),
                           static_cast<uint32_t>(key.height),
                           0,
                           key.contentHash,
                           ContentHash::Of(image.pixels.data(), image.ByteSize())};
            ok = std::fwrite(&h, sizeof h, 1, file.f) == 1 &&
                 std::fwrite(image.pixels.data(), 1, image.ByteSize(), file.f) == image.ByteSize();
            ok = std::fclose(file.f) == 0 && ok;
            file.f = nullptr;
        }
    }
    if (ok) {
        fs::rename(temp, path, ec);
        ok = !ec;
    }
    if (!ok) {
        fs::remove(temp, ec);
        if (!writeFailureLogged_.exchange(true))
            // Not a problem with the game's files: a full disk or a read-only folder only costs the next
            // start its head start, so the line is information, not a warning.
            Log::Info("picture cache: cannot write to '" + versionDir_ +
                      "'; pictures are drawn afresh each run");
        return;
    }
    stored_.fetch_add(1, std::memory_order_relaxed);
}

void PictureDiskCache::Trim(uint64_t maxBytes) const {
    std::error_code ec;
    // Entries of other rasteriser versions can never be read again.
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (it->is_directory(ec) && IsVersionFolder(name) && it->path() != fs::path(versionDir_))
            fs::remove_all(it->path(), ec);
    }
    struct Entry {
        fs::path path;
        uint64_t bytes;
        fs::file_time_type used;
    };
    std::vector<Entry> entries;
    uint64_t total = 0;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(versionDir_, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e;
        if (!it->is_regular_file(e)) continue;
        const std::string name = it->path().filename().string();
        const auto used = it->last_write_time(e);
        if (name.rfind(".tmp-", 0) == 0) {
            // Left by a run that ended while writing; an hour is far longer than any write takes.
            if (now - used > std::chrono::hours(1)) fs::remove(it->path(), e);
            continue;
        }
        if (name.size() < 3 || name.compare(name.size() - 3, 3, ".px") != 0) continue;
        const uint64_t bytes = it->file_size(e);
        entries.push_back({it->path(), bytes, used});
        total += bytes;
    }
    if (total <= maxBytes) return;
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.used < b.used; });
    for (const Entry& e : entries) {
        if (total <= maxBytes) break;
        std::error_code removeError;
        if (fs::remove(e.path, removeError)) total -= e.bytes;
    }
}

PictureDiskCache::Counts PictureDiskCache::GetCounts() const {
    return {hits_.load(), misses_.load(), stored_.load(), damaged_.load()};
}

}  // namespace rt
