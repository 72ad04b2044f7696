// fuzz_scene_frames: libFuzzer over a whole scene load into a headless world, then three frames run
// and drawn. See tools/fuzz-scene.
#include <cstdio>
#include <cstdlib>

#include "fuzz_scene.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string problem = fuzz::FuzzScene::LoadAndDraw(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "fuzz_scene_frames: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
