// The dish washing in the kitchen, as a child's phone would feel it: a whole headless frame at
// 2400 x 1080 (a phone's screen, the widest this game draws at) with the dishes stage open over the
// dimmed kitchen, beside the bare loop of the same pictures (see bench/scene/room_frame.hpp):
//  - the stage waiting for the first dish: the sink close-up, three dirty dishes, the sponge, the hint;
//  - a scrubbed dish in the sink under the running tap: the stream and the splash going.
// Goal: 1.1 or less.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "game/minigames/for_drag.hpp"
#include "game/minigames/minigames4.hpp"
#include "runtime/render/particle_emitter.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/scene/world.hpp"
#include "scene/room_frame.hpp"

namespace {

constexpr int kWidth = 2400, kHeight = 1080;

class Dishes : public bench::RoomFrame {
  public:
    Dishes() : RoomFrame("Kitchen", kWidth, kHeight, "dishes_bench") {
        controller_ = World().FindComponent<game::minigames4>();
        if (!controller_) std::abort();
        controller_->MiniGames2Started();
        for (int i = 0; i < 60; ++i) Frame();  // the stage opens, its pictures are made
        PrepareBare();
    }
    /// The first dish in the sink, scrubbed, under the running tap with the splash going. The tap's
    /// own button would stop the water after two seconds and slide the dish away; the benchmark keeps
    /// the water running instead, so that every timed frame is a rinsing one.
    void Rinse() {
        if (rinsing_) return;  // the benchmark library may run a benchmark more than once
        rinsing_ = true;
        game::ForDrag* dish = controller_->dirty.front().Get();
        if (!dish) std::abort();
        dish->GetNode().SetLocalPosition({-0.61f, -2.2f, 0});
        controller_->ItemPlaced();
        while (controller_->counter < controller_->target) controller_->OnSponge();
        for (int i = 0; i < 70; ++i) Frame();  // the sponge goes back, the tap button shows
        rt::ParticleEmitter* water = controller_->water.Get();
        rt::ParticleEmitter* splash = controller_->splash.Get();
        if (!water || !splash) std::abort();
        water->Play();
        splash->Play();
        for (int i = 0; i < 60; ++i) Frame();  // the stream and the splash fill up
        PrepareBare();
    }

  private:
    game::minigames4* controller_ = nullptr;
    bool rinsing_ = false;
};

Dishes& TheDishes() {
    static Dishes dishes;
    return dishes;
}

void BM_DishesStageFrameOverBare(benchmark::State& state) {
    bench::TimeRoomFrame(state, TheDishes());
}
BENCHMARK(BM_DishesStageFrameOverBare)->Unit(benchmark::kMillisecond);

void BM_DishesRinsingFrameOverBare(benchmark::State& state) {
    Dishes& dishes = TheDishes();
    dishes.Rinse();
    bench::TimeRoomFrame(state, dishes);
}
BENCHMARK(BM_DishesRinsingFrameOverBare)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
