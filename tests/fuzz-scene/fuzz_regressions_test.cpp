// The scene fuzzers' seed corpus and regressions (inputs that once crashed, hung or broke the
// one-line rule), each through the parser and through a headless load with three drawn frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_scene.hpp"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Inputs(const char* folder) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(fs::path(PLAYHOUSE_TEST_DIR) / folder))
        if (e.is_regular_file()) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void ReplayAll(const char* folder, size_t atLeast) {
    const std::vector<fs::path> inputs = Inputs(folder);
    EXPECT_GE(inputs.size(), atLeast);
    for (const fs::path& p : inputs) {
        SCOPED_TRACE(p.filename().string());
        const std::string bytes = Bytes(p);
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
        EXPECT_EQ(fuzz::FuzzScene::Parse(data, bytes.size()), "");
        EXPECT_EQ(fuzz::FuzzScene::LoadAndDraw(data, bytes.size()), "");
    }
}

TEST(FuzzSceneTest, EverySeedLoadsOrIsRefusedInOneLine) {
    ReplayAll("corpus", 20);
}

TEST(FuzzSceneTest, EveryInputThatOnceBrokeTheLoaderNowLoadsOrIsRefusedInOneLine) {
    ReplayAll("regressions", 1);
}

}  // namespace
