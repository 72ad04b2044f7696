// Every test program runs on SDL's dummy video and audio drivers unless the caller chose others, so a
// test behaves the same from ctest, from ./test and when started by hand.
#include <cstdlib>

namespace {
const bool kHeadless = [] {
    setenv("SDL_VIDEODRIVER", "dummy", /*overwrite=*/0);
    setenv("SDL_AUDIODRIVER", "dummy", /*overwrite=*/0);
    return true;
}();
}  // namespace
