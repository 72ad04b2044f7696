// Every test program runs on SDL's dummy video and audio drivers unless the caller chose others, so a
// test behaves the same from ctest, from ./test and when started by hand. Pictures kept on disk go to a
// cache folder of the program's own (the play runs it starts inherit it), never the user's, and it is
// gone when the program ends.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {
const bool kHeadless = [] {
    setenv("SDL_VIDEODRIVER", "dummy", /*overwrite=*/0);
    setenv("SDL_AUDIODRIVER", "dummy", /*overwrite=*/0);
    return true;
}();

struct OwnCacheFolder {
    std::string path;
    OwnCacheFolder() {
        std::error_code ec;
        path =
            (std::filesystem::temp_directory_path(ec) / ("playhouse_test_cache_" + std::to_string(getpid())))
                .string();
        setenv("XDG_CACHE_HOME", path.c_str(), /*overwrite=*/1);
    }
    ~OwnCacheFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};
const OwnCacheFolder kCache;
}  // namespace
