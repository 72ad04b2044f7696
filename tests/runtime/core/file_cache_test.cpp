// The file cache that pictures and sound clips load through, asked from several threads at once (the
// scene loader's thread and the main thread do that). The ThreadSanitizer build runs this.
#include "runtime/core/file_cache.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace rt {
namespace {

struct Asset {
    std::string path, bytes, problem;
};
std::atomic<int> gMade{0};
std::shared_ptr<Asset> MakeAsset(const std::string& path, std::string bytes, std::string problem) {
    ++gMade;
    return std::make_shared<Asset>(Asset{path, std::move(bytes), std::move(problem)});
}

// However many threads ask for a new path at once, one asset is made and every thread gets it; a
// missing file is one asset too, with its problem said once.
TEST(FileCache, ThreadsAskingForOnePathShareOneAsset) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(::testing::TempDir()) / ("file_cache_" + std::to_string(::getpid()));
    fs::create_directories(root);
    std::ofstream(root / "tone.txt") << "la";
    for (const char* path : {"tone.txt", "missing.txt"}) {
        SCOPED_TRACE(path);
        FileCache<Asset> cache(MakeAsset);
        cache.SetRoot(root.string());
        gMade = 0;
        std::vector<std::shared_ptr<Asset>> got(8);
        std::vector<std::thread> threads;
        for (size_t i = 0; i < got.size(); ++i) threads.emplace_back([&, i] { got[i] = cache.Load(path); });
        for (std::thread& t : threads) t.join();
        EXPECT_EQ(gMade, 1);
        for (const auto& a : got) EXPECT_EQ(a, got[0]);
        EXPECT_EQ(cache.Count(), 1u);
        EXPECT_EQ(got[0]->problem, std::string(path) == "tone.txt" ? "" : "file not found");
        EXPECT_EQ(got[0]->bytes, std::string(path) == "tone.txt" ? "la" : "");
    }
    fs::remove_all(root);
}

}  // namespace
}  // namespace rt
