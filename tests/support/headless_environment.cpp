// Every test program runs on SDL's dummy video and audio drivers unless the caller chose others, so a
// test behaves the same from ctest, from ./test and when started by hand. Pictures kept on disk go to a
// cache folder of the tests' own (the play runs a test starts inherit it), never the user's.
//
// ./test names one cache folder for the whole run in PLAYHOUSE_TEST_PICTURE_CACHE: most end-to-end runs
// draw the same rooms, and without a shared cache every one of them rasterises every picture again
// (under the sanitizers that is about a third of a run). Entries are written beside and renamed into
// place, so programs filling it at the same time never read half an entry. Tests about the cache itself
// choose folders of their own. Started by hand, a program keeps a folder of its own and removes it when
// it ends.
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

struct TestCacheFolder {
    std::string path;
    bool own = false;
    TestCacheFolder() {
        const char* shared = std::getenv("PLAYHOUSE_TEST_PICTURE_CACHE");
        if (shared != nullptr && shared[0] == '/') {
            path = shared;
        } else {
            std::error_code ec;
            path = (std::filesystem::temp_directory_path(ec) /
                    ("playhouse_test_cache_" + std::to_string(getpid())))
                       .string();
            own = true;
        }
        setenv("XDG_CACHE_HOME", path.c_str(), /*overwrite=*/1);
    }
    ~TestCacheFolder() {
        if (!own) return;
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};
const TestCacheFolder kCache;
}  // namespace
