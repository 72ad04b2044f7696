// The kitchen's costs, as a child's phone would feel them: a whole headless frame at 2400 x 1080 (a
// phone's screen, the widest this game draws at) with the camera where the stove, the tap and the
// lamp are all in view, beside the bare loop of the same pictures (see bench/scene/room_frame.hpp).
//  - at rest, everything switched off;
//  - with the tap running, the stove's flames and the lamp's light on: the switchers' objects, the
//    flames' and the splash's particles and their loops. Goal: 1.1 or less.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "game/props/switcher_object.hpp"
#include "runtime/render/camera.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/scene/world.hpp"
#include "scene/room_frame.hpp"

namespace {

constexpr int kWidth = 2400, kHeight = 1080;

// The stove's flames at x -12.85, the tap at -7 and the lamp at 9.2 are in a 22-unit view centred
// here.
constexpr float kCameraX = -1.8f;

class Kitchen : public bench::RoomFrame {
  public:
    Kitchen() : RoomFrame("Kitchen", kWidth, kHeight, "kitchen_bench") {
        rt::Camera* camera = rt::Camera::Main(World());
        if (!camera) std::abort();
        camera->GetNode().SetPosition({kCameraX, 0, -10});
        for (int i = 0; i < 30; ++i) Frame();
        PrepareBare();
    }
    /// The tap, the stove and the lamp on, as a finger on each would turn them.
    void SwitchOn() {
        for (const char* name : {"Tap", "Knobs", "Lamp"}) {
            rt::Node* n = World().FindByName(name);
            auto* s = n ? n->GetComponent<game::SwitcherObject>() : nullptr;
            if (!s) std::abort();
            if (!s->IsOn()) s->CustomCallFromOthers();
        }
        for (int i = 0; i < 60; ++i) Frame();  // the particles fill up, new pictures are made
        PrepareBare();
    }
};

Kitchen& TheKitchen() {
    static Kitchen kitchen;
    return kitchen;
}

void BM_KitchenFrameOverBare(benchmark::State& state) {
    bench::TimeRoomFrame(state, TheKitchen());
}
BENCHMARK(BM_KitchenFrameOverBare)->Unit(benchmark::kMillisecond);

void BM_KitchenFrameTapStoveAndLampOnOverBare(benchmark::State& state) {
    Kitchen& kitchen = TheKitchen();
    kitchen.SwitchOn();
    bench::TimeRoomFrame(state, kitchen);
}
BENCHMARK(BM_KitchenFrameTapStoveAndLampOnOverBare)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
