/*
 * Opens fonts on demand and owns them: Get finds the file's entry, then the size, and goes to
 * SDL_ttf only on a miss. The destructor closes whatever Get has handed out, so callers must not
 * close a font or use it after the cache is gone.
 */
#include "runtime/ui/font_cache.hpp"

#include <algorithm>

#include "runtime/core/log.hpp"

namespace rt {

FontCache::~FontCache() {
    // Fonts have to be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    for (auto& [path, file] : files_)
        for (auto& [size, font] : file.sizes) TTF_CloseFont(font);
    if (ttfStarted_) TTF_Quit();
}

size_t FontCache::Count() const {
    size_t n = 0;
    for (auto& [path, file] : files_) n += file.sizes.size();
    return n;
}

TTF_Font* FontCache::Get(std::string_view path, int pixelSize) {
    // Clamping before the lookup lets sizes 0 and -5 share the entry for 1.
    pixelSize = std::clamp(pixelSize, 1, 1024);
    auto it = files_.find(path);
    if (it == files_.end()) it = files_.emplace(std::string(path), File{}).first;
    File& file = it->second;
    if (file.broken) return nullptr;
    if (auto s = file.sizes.find(pixelSize); s != file.sizes.end()) return s->second;
    if (!ttfStarted_) {
        if (TTF_Init() != 0) {
            Log::Error(std::string("FontCache: SDL_ttf cannot start: ") + TTF_GetError());
            // Only this path is marked, so a different path tries TTF_Init again.
            file.broken = true;
            return nullptr;
        }
        ttfStarted_ = true;
    }
    TTF_Font* font = TTF_OpenFont(it->first.c_str(), pixelSize);
    if (!font) {
        Log::Error("FontCache: cannot open the font '" + it->first + "': " + TTF_GetError());
        file.broken = true;
        return nullptr;
    }
    file.sizes.emplace(pixelSize, font);
    return font;
}

}  // namespace rt
