// The UI's share of a frame: layout, hit tests and button handling for a finger moving over a grid of
// buttons, and the same grid drawn through the software renderer. Counters: heap allocations per
// frame in steady state (should be 0) and the cost per element.
#include <benchmark/benchmark.h>

#include "runtime/input/input_service.hpp"
#include "runtime/render/picture.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/render/software_canvas.hpp"
#include "runtime/scene/world.hpp"
#include "runtime/ui/canvas.hpp"
#include "runtime/ui/ui_button.hpp"
#include "runtime/ui/ui_image.hpp"
#include "runtime/ui/ui_rect.hpp"
#include "runtime/ui/ui_service.hpp"
#include "scene/allocation_counter.hpp"

namespace {

// `count` buttons in a grid over a 1280x720 canvas, each with a picture.
void BuildGrid(rt::World& world, int count) {
    // One Picture is created before the loop and handed to each button, so the SVG text goes
    // through FromMemory once per world, outside the timed part.
    auto picture = rt::Picture::FromMemory(
        "button.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40'><circle cx='20' cy='20' r='18' fill='#3a7'/></svg>");
    rt::Node* canvas = world.CreateNode("Canvas");
    canvas->AddComponent<rt::Canvas>();
    const int columns = 40;
    for (int i = 0; i < count; ++i) {
        rt::Node* n = world.CreateNode("Button", canvas);
        auto* r = n->AddComponent<rt::UiRect>();
        r->SetAnchors({0, 0}, {0, 0});
        // Column i % 40 and row i / 40 give the place: button 41 sits in column 1, row 1, at (48,
        // 34). The steps of 32 and 18 leave 4 units between 28x14 buttons. Rows wrap after 40, so
        // buttons from index 1600 on would lie over earlier ones.
        r->anchoredPosition = {16.0f + 32.0f * static_cast<float>(i % columns), 16.0f + 18.0f * static_cast<float>(i / columns % 40)};
        r->sizeDelta = {28, 14};
        n->AddComponent<rt::UiImage>()->picture = picture;
        n->AddComponent<rt::UiButton>();
    }
}

// Plays one press per 60 frames: down on frame 0, moves on 1 to 58, up on 59. Callers must pass
// consecutive frame numbers, or a stroke loses its start or end.
void FingerStep(rt::InputService& input, int frame) {
    using A = rt::InputService::PointerAction;
    // x runs from 100 to 699 and then jumps back. Because 600 is a multiple of 60, the jump falls
    // between an up and the next down, never inside a stroke.
    const rt::Vec2 p{100.0f + static_cast<float>(frame % 600), 300.0f};
    if (frame % 60 == 0) input.InjectPointer(A::Down, p);
    else if (frame % 60 == 59) input.InjectPointer(A::Up, p);
    else input.InjectPointer(A::Move, p);
}

void BM_UiPointerFrame(benchmark::State& state) {
    rt::World world;
    auto& input = world.AddService<rt::InputService>(world, rt::Vec2{1280, 720});
    rt::UiService::Of(world);
    BuildGrid(world, static_cast<int>(state.range(0)));
    int frame = 0;
    // Two whole press cycles run untimed, so first-use allocations stay out of the count and the
    // timed loop starts at frame 120, again on a down.
    for (int i = 0; i < 120; ++i) {
        FingerStep(input, frame++);
        world.Frame(1.0 / 60);
    }
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        FingerStep(input, frame++);
        world.Frame(1.0 / 60);
    }
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
    // The flags turn the element count into time per element: 100 buttons at 10 microseconds a
    // frame give 100 ns each.
    state.counters["ns/element"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}
BENCHMARK(BM_UiPointerFrame)->Arg(100)->Arg(1000);

void BM_UiDrawFrame(benchmark::State& state) {
    // Declared before the world, so it is destroyed after it and the SDL renderer outlives the
    // service that was given it.
    rt::SoftwareCanvas screen(1280, 720);
    rt::World world;
    world.AddService<rt::Renderer>(world, screen.Sdl());
    auto& input = world.AddService<rt::InputService>(world, rt::Vec2{1280, 720});
    rt::UiService::Of(world);
    BuildGrid(world, static_cast<int>(state.range(0)));
    int frame = 0;
    for (int i = 0; i < 120; ++i) {
        FingerStep(input, frame++);
        world.Frame(1.0 / 60);
    }
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        FingerStep(input, frame++);
        world.Frame(1.0 / 60);
        // SDL can queue draw commands; flushing inside the loop makes their execution part of the
        // measured frame.
        SDL_RenderFlush(screen.Sdl());
    }
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_UiDrawFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
