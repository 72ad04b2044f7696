// fuzz_scene_parse: libFuzzer over the scene parser, builder and reference resolution. See
// tools/fuzz-scene, which builds it with clang and runs it on tests/fuzz-scene/corpus.
#include <cstdio>
#include <cstdlib>

#include "fuzz_scene.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string problem = fuzz::FuzzScene::Parse(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "fuzz_scene_parse: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
