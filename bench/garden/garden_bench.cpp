// The garden while it is watered, as a child's phone would feel it: a whole headless frame at
// 1280 x 720 with the can held over a flower (the can tilted, its stream of drops, the flower growing
// and popping into each new step with its sparkle), beside the bare drawing loop of the very same
// rectangles (see RoomFrame). Goal: 1.1 or less.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include "game/garden/mud_digging.hpp"
#include "game/garden/water_can.hpp"
#include "runtime/render/particle_emitter.hpp"
#include "runtime/render/picture.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/node.hpp"
#include "scene/room_frame.hpp"

namespace {

// The garden with its middle patch dug, sown with tulips and covered, and the can, full, held so
// that its stream falls on the flower.
class WateredGarden : public bench::RoomFrame {
  public:
    WateredGarden() : RoomFrame("Garden", 1280, 720, "garden_bench") {
        rt::World& w = World();
        patch_ = w.FindByPath("Patch2")->GetComponent<game::MudDigging>();
        patch_->isDigged = patch_->isSeeded = patch_->isReady = true;
        patch_->Flower->GetComponent<rt::SpriteRenderer>()->picture = patch_->FlowerPictureFor(1);
        can_ = w.FindByPath("Garden/Floor/WateringCan")->GetComponent<game::WaterCan>();
        stream_ = w.FindByPath("Garden/Floor/WateringCan/Body/Rose")->GetComponent<rt::ParticleEmitter>();
        Refill();
        // The can taken by its body and carried until its stream is over the flower.
        Touch(SDL_FINGERDOWN, 6.8f, -3.3f);
        Frame();
        const float toX = -1.24f, toY = 1.5f;
        for (int i = 1; i <= 10; ++i) {
            const float k = static_cast<float>(i) / 10.0f;
            Touch(SDL_FINGERMOTION, 6.8f + (toX - 6.8f) * k, -3.3f + (toY + 3.3f) * k);
            Frame();
        }
        for (int i = 0; i < 60; ++i) Frame();  // tilted, pouring
        PrepareBare();
    }

    /// Keeps the garden watering: the can is topped up before it runs dry and the flower, once nearly
    /// grown, is made small again, so its steps keep coming.
    void KeepWatering() {
        if (can_->WaterLevel() < 0.2f) Refill();
        rt::Node* flower = patch_->Flower.Get();
        if (patch_->Growth() > 0.95f) flower->SetLocalScale({0.3f, 0.3f, 1});
    }

    int LiveDrops() const { return stream_->ParticleCount(); }
    bool Pouring() const { return can_->IsEmpty; }

  private:
    void Refill() {
        can_->LowerLayer->size.y = game::WaterCan::kLowerFull;
        can_->UpperLayer->size.y = game::WaterCan::kUpperFull;
    }

    game::MudDigging* patch_ = nullptr;
    game::WaterCan* can_ = nullptr;
    rt::ParticleEmitter* stream_ = nullptr;
};

WateredGarden& TheGarden() {
    static WateredGarden garden;
    return garden;
}

// Ours (kept watering) against the bare loop of the same frame; see TimeRoomFrame.
void BM_GardenWateringFrameOverBare(benchmark::State& state) {
    WateredGarden& garden = TheGarden();
    double drops = 0, frames = 0;
    bool poured = true;
    bench::TimeRoomFrame(state, garden, [&] {
        garden.KeepWatering();
        drops += garden.LiveDrops();
        poured = poured && garden.Pouring();
        ++frames;
    });
    if (!poured) state.SkipWithError("the can stopped pouring: the frames measured are not watering frames");
    state.counters["drops"] = drops / frames;
}
BENCHMARK(BM_GardenWateringFrameOverBare)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
