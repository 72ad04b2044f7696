// The bedroom's cost, as a child's phone would feel it: a whole headless frame at 2400 x 1080 (a
// phone's screen, the widest this game draws at) with the character bar open and every character on
// screen (four in the bar, Mum on the floor, the baby in the bed), beside the bare loop of the same
// pictures (see bench/scene/room_frame.hpp). Each character is some thirty pictures drawn in parts, so
// this is the room with the most sprites on show. Goal: 1.1 or less.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "game/characters/character_bar_controller.hpp"
#include "runtime/render/camera.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/scene/world.hpp"
#include "scene/room_frame.hpp"

namespace {

constexpr int kWidth = 2400, kHeight = 1080;

// The bed at x -6.2 and Mum at -0.6 are in a 22-unit view centred here; the bar follows the camera.
constexpr float kCameraX = -2.0f;

class Bedroom : public bench::RoomFrame {
  public:
    Bedroom() : RoomFrame("Bedroom", kWidth, kHeight, "bedroom_bench") {
        rt::Camera* camera = rt::Camera::Main(World());
        game::CharacterBarController* bar = game::CharacterBarController::instance->Get();
        if (!camera || !bar) std::abort();
        const rt::Vec3 at = camera->GetNode().Position();
        camera->GetNode().SetPosition({kCameraX, at.y, at.z});
        bar->OpenPanel();
        // The bar rises in 0.8 s and the characters grow to their bar size: new picture sizes are
        // made meanwhile, outside the timing.
        for (int i = 0; i < 90; ++i) Frame();
        if (!bar->isCharacterPanelOpen) std::abort();
        PrepareBare();
    }
};

void BM_BedroomFrameBarOpenOverBare(benchmark::State& state) {
    static Bedroom bedroom;
    bench::TimeRoomFrame(state, bedroom);
}
BENCHMARK(BM_BedroomFrameBarOpenOverBare)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
