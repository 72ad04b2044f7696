// The party room's costs, as a child's phone would feel them: a whole headless frame at 2400 x 1080
// with the camera on the middle of the room, beside the bare loop of the same pictures (see
// bench/scene/room_frame.hpp):
//  - as it starts: the lights changing colour, the stars blinking, the cards turning, the bubbles
//    blowing, the balloons' strings and the bunting drawn;
//  - with every effect running: the fire lit with its crackle on top, the desk lamp's arm following a
//    finger that sweeps it to and fro (the rig and the head's turn each frame). Goal: 1.1 or less.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

#include "runtime/render/camera.hpp"
#include "runtime/render/particle_emitter.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/scene/world.hpp"
#include "scene/room_frame.hpp"

namespace {

constexpr int kWidth = 2400, kHeight = 1080;

// From the fireplace at -12.4 to the dispenser at 10 in a 22-unit view.
constexpr float kCameraX = -1.2f;

class PartyRoom : public bench::RoomFrame {
  public:
    PartyRoom() : RoomFrame("PartyRoom", kWidth, kHeight, "partyroom_bench") {
        rt::Camera* camera = rt::Camera::Main(World());
        if (!camera) std::abort();
        camera->GetNode().SetPosition({kCameraX, 0, -10});
        for (int i = 0; i < 30; ++i) Frame();
        PrepareBare();
    }
    /// The fire lit (as the lighter on wood lights it) and a finger on the lamp's head.
    void LightTheFireAndHoldTheLamp() {
        rt::Node* fire = World().FindByName("Fire", true);
        auto* flames = fire ? fire->GetComponent<rt::ParticleEmitter>() : nullptr;
        rt::Node* head = World().FindByName("Head", true);
        if (!flames || !head) std::abort();
        flames->Play();
        const rt::Vec3 h = head->Position();
        lampX_ = h.x + 0.4f;
        lampY_ = h.y;
        Touch(SDL_FINGERDOWN, lampX_, lampY_, kCameraX);
        for (int i = 0; i < 60; ++i) {
            Sweep();
            Frame();
        }
        PrepareBare();
    }
    /// The finger on the lamp moves a little every frame, so the arm never rests.
    void Sweep() {
        t_ += 1.0f / 60.0f;
        Touch(SDL_FINGERMOTION, lampX_ + 0.6f * std::sin(t_ * 2.0f), lampY_ + 0.3f * std::cos(t_ * 3.0f), kCameraX);
    }

  private:
    float lampX_ = 0, lampY_ = 0, t_ = 0;
};

PartyRoom& TheRoom() {
    static PartyRoom room;
    return room;
}

void BM_PartyRoomFrameOverBare(benchmark::State& state) {
    bench::TimeRoomFrame(state, TheRoom());
}
BENCHMARK(BM_PartyRoomFrameOverBare)->Unit(benchmark::kMillisecond);

void BM_PartyRoomFrameEveryEffectRunningOverBare(benchmark::State& state) {
    PartyRoom& room = TheRoom();
    room.LightTheFireAndHoldTheLamp();
    bench::TimeRoomFrame(state, room, [&room] { room.Sweep(); });
}
BENCHMARK(BM_PartyRoomFrameEveryEffectRunningOverBare)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
