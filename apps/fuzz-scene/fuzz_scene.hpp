#pragma once
// FuzzScene: the two things the scene fuzzers do with one input, shared by the libFuzzer programs
// (fuzz_scene_parse, fuzz_scene_frames) and by the regression test that replays the seed corpus and
// every input that once broke them under ./test's sanitizers.
//
//   Parse:        the bytes as a scene file: parser, template expansion, limits, builder and
//                 reference resolution, against the game's real assets and every kind the game has.
//   LoadAndDraw:  the same loaded into a headless world with every runtime service, a software
//                 canvas to draw on, and three frames run and drawn.
//
// Each returns "" when the loader behaved: the scene loaded, or it was refused with exactly one error
// line and the running scene stayed. Anything else is described in the returned text; the fuzzers
// abort on it so libFuzzer keeps the input.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

class FuzzScene {
  public:
    static std::string Parse(const uint8_t* data, size_t size);
    static std::string LoadAndDraw(const uint8_t* data, size_t size);
};

}  // namespace fuzz
