// What keeping a room costs, in the room with the most to keep (its kept components counted by the
// saves' dump): a headless app at a phone's size, the room loaded from its scene file as the game
// loads it.
//  - BM_SaveBiggestRoom: a save's share of the main thread: the room captured into its document and
//    the document turned into the file's text (the writer thread does the disk). Goal: under 2 ms.
//  - BM_StampBiggestRoom: the check every frame makes for a change worth saving.
//  - BM_LoadBiggestRoom, then BM_LoadBiggestRoomWithItsSave: the room loaded as its scene lays it out
//    and its components started, without the saves service, then the same with the service and a
//    save of every thing to put back before the first frame; `ratio` is the second over the first.
//    Goal: under 1.1.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/game_registration.hpp"
#include "game/saves/room_arrangement.hpp"
#include "game/saves/room_keys.hpp"
#include "game/saves/room_saves.hpp"
#include "runtime/app/app.hpp"
#include "runtime/data/scene_manager.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The room with the most kept components (the saves' dump, "things": the kitchen 72, the living room
// and the party room 57, the bedroom 46).
constexpr const char* kRoom = "Kitchen";

std::string BenchFile(const std::string& name) {
    return (fs::temp_directory_path() / ("playhouse_saves_bench_" + name)).string();
}

class Bench {
  public:
    Bench() {
        rt::AppOptions o;
        o.headless = true;
        o.width = 2400;
        o.height = 1080;
        o.fixedDt = 1.0 / 60.0;
        o.prefsFile = BenchFile("prefs.txt");
        o.pictureCache = BenchFile("pictures");
        std::remove(o.prefsFile.c_str());
        app_ = std::make_unique<rt::App>(o);
        if (app_->Start() != 0) std::abort();
        game::RegisterGameComponents();
        Load();
    }
    rt::World& World() { return app_->GetWorld(); }
    /// The room loaded and its components started, as the first frame would start them (the saves
    /// start them before the save is put back, so both loads count the same work).
    void Load() {
        if (!rt::SceneManager::Find(World())->LoadSceneNow(kRoom)) std::abort();
        World().StartWaitingComponents();
    }
    /// The saves service, from now on; the save it puts back holds every kept thing of the room.
    game::RoomSaves& Saves() {
        if (!saves_) {
            saves_ = &game::RoomSaves::Install(World(), false);
            game::RoomKeys keys;
            keys.Build(World());
            game::RoomArrangement arrangement;
            arrangement.Build(keys);
            std::ofstream(saves_->FileFor(kRoom)) << arrangement.Capture(kRoom, keys).dump();
        }
        return *saves_;
    }
    double baselineMs = 0;

  private:
    std::unique_ptr<rt::App> app_;
    game::RoomSaves* saves_ = nullptr;
};

Bench& TheBench() {
    static Bench b;
    return b;
}

void BM_SaveBiggestRoom(benchmark::State& state) {
    Bench& b = TheBench();
    game::RoomKeys keys;
    keys.Build(b.World());
    game::RoomArrangement arrangement;
    arrangement.Build(keys);
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = arrangement.Capture(kRoom, keys).dump();
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["things"] = static_cast<double>(arrangement.Count());
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveBiggestRoom)->Unit(benchmark::kMillisecond);

void BM_StampBiggestRoom(benchmark::State& state) {
    Bench& b = TheBench();
    game::RoomKeys keys;
    keys.Build(b.World());
    game::RoomArrangement arrangement;
    arrangement.Build(keys);
    for (auto _ : state) benchmark::DoNotOptimize(arrangement.Stamp());
}
BENCHMARK(BM_StampBiggestRoom)->Unit(benchmark::kMicrosecond);

double TimeLoads(benchmark::State& state, Bench& b) {
    double total = 0;
    int64_t n = 0;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        b.Load();
        const Clock::time_point t1 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        total += std::chrono::duration<double, std::milli>(t1 - t0).count();
        ++n;
    }
    return n ? total / static_cast<double>(n) : 0;
}

void BM_LoadBiggestRoom(benchmark::State& state) {
    Bench& b = TheBench();
    b.baselineMs = TimeLoads(state, b);
}
BENCHMARK(BM_LoadBiggestRoom)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_LoadBiggestRoomWithItsSave(benchmark::State& state) {
    Bench& b = TheBench();
    game::RoomSaves& saves = b.Saves();
    const double ms = TimeLoads(state, b);
    if (saves.DumpState()["found"] != "saved") state.SkipWithError("the save was not put back");
    if (b.baselineMs > 0) state.counters["ratio"] = ms / b.baselineMs;
    state.counters["restored"] = saves.DumpState()["restored"].get<double>();
}
BENCHMARK(BM_LoadBiggestRoomWithItsSave)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
