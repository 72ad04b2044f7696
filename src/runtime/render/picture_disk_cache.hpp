#pragma once
// PictureDiskCache: rasterised pictures kept in a folder between runs, so a start-up reads the pixels
// of its pictures instead of drawing every SVG again. An entry is keyed by the picture file's content
// hash, the pixel size and the rasteriser's version: an edited SVG, another size or a new rasteriser
// never finds an old entry. Each entry carries a hash of its pixels; an entry that does not read back
// whole and matching (cut short by a crash, damaged on disk, written by something else) is deleted
// and reported as missing, so it is drawn afresh and stored again, and never shown.
//
// The folder is the user's cache folder by default ($XDG_CACHE_HOME/playhouse/pictures, else
// ~/.cache/playhouse/pictures); the app can point it elsewhere or switch it off. Entries are written
// to a temporary file and renamed into place, so a reader never sees half an entry. Trim keeps the
// folder under a size limit by deleting the entries used longest ago (a hit refreshes an entry's time).
//
// Thread-safe: every call may come from any raster worker at once. It holds no state but its folder
// and atomic counters; two processes sharing the folder are as safe as two threads.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "runtime/render/pixel_image.hpp"

namespace rt {

class PictureDiskCache {
  public:
    struct Key {
        uint64_t contentHash = 0;
        int width = 0;
        int height = 0;
    };
    struct Counts {
        uint64_t hits = 0, misses = 0, stored = 0, damaged = 0;
    };

    /// Entries under `folder` (made when the first entry is stored). `version` is the rasteriser's.
    PictureDiskCache(std::string folder, uint32_t version);

    /// The user's cache folder for pictures; empty when the platform gives none.
    static std::string DefaultFolder();

    /// The pixels stored for `key`, or nothing. A damaged entry is deleted, logged once with `name`
    /// (the picture's path, for the reader of the log) and read as missing.
    std::optional<PixelImage> Find(const Key& key, const std::string& name) const;
    /// Keeps `image` for `key`. Failing to write (no room, no folder) logs one information line and is
    /// otherwise harmless: the picture is simply drawn again next time.
    void Store(const Key& key, const PixelImage& image) const;
    /// Deletes the oldest entries until the folder's entries take at most `maxBytes`, and entries of
    /// other rasteriser versions altogether.
    void Trim(uint64_t maxBytes) const;

    const std::string& Folder() const { return folder_; }
    /// The file an entry lives in (for tests that damage one on purpose).
    std::string EntryPath(const Key& key) const;
    Counts GetCounts() const;

  private:
    std::string folder_;      // the root given
    std::string versionDir_;  // folder_/r<version>
    uint32_t version_;
    mutable std::atomic<uint64_t> hits_{0}, misses_{0}, stored_{0}, damaged_{0};
    mutable std::atomic<bool> writeFailureLogged_{false};
    mutable std::atomic<uint64_t> tempCounter_{0};
};

}  // namespace rt
