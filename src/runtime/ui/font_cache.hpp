#pragma once
// FontCache: open TTF fonts by (file, pixel size), opened on first use and kept until the cache goes.
// A font file that cannot be opened logs one error naming it and reads as null at every size after
// that, so a missing font never crashes and never floods the log.
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <string_view>

namespace rt {

class FontCache {
public:
    FontCache() = default;
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    /// The font at `path` for `pixelSize` (clamped to 1..1024), or null when it cannot be opened.
    TTF_Font* Get(std::string_view path, int pixelSize);
    /// Open fonts (file and size pairs).
    size_t Count() const;

private:
    struct File {
        bool broken = false;
        std::map<int, TTF_Font*> sizes;
    };
    std::map<std::string, File, std::less<>> files_;
    bool ttfStarted_ = false;
};

}  // namespace rt
