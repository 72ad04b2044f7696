// What keeping a room costs, in the room with the most to keep (its kept components counted by the
// saves' dump): a headless app at a phone's size, the room loaded from its scene file as the game
// loads it.
//  - BM_SaveBiggestRoom: a save's share of the main thread: the room captured into its document and
//    the document turned into the file's text (the writer thread does the disk). Goal: under 2 ms.
//  - BM_StampBiggestRoom: the check every frame makes for a change worth saving.
//  - BM_LoadBiggestRoomWithAndWithoutItsSave: the room loaded as its scene lays it out and its
//    components started, by turns without the saves service and with it and a save of every thing
//    to put back before the first frame (the file read from disk, parsed and put back each time).
//    Taking turns in one loop lets drift of the machine and the heap's state weigh on both alike.
//    Each timed load follows an untimed one of its own kind, so the one with the service also leaves
//    a kept room, as every move from room to room does. `without_ms` and `with_ms` are the medians
//    of the two, `ratio` the second over the first. Goal: under 1.1.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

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
    /// The saves service over the world, or none. It is made and dropped here rather than added to
    /// the world's services, which stay for the world's life.
    void KeepRooms(bool on) {
        if (!on) {
            saves_.reset();
            return;
        }
        if (saves_) return;
        game::RoomSaves::Options o;
        o.folder = fs::temp_directory_path().string();
        o.prefix = "playhouse_saves_bench_prefs";
        saves_ = std::make_unique<game::RoomSaves>(World(), std::move(o));
    }
    game::RoomSaves& Saves() { return *saves_; }
    /// The save the loads with the service put back: every kept thing of the room as it comes to rest
    /// (as a room is saved when it is left), so a load and a leave with nothing moved write nothing.
    void WriteSave() {
        game::RoomKeys keys;
        keys.Build(World());
        game::RoomArrangement arrangement;
        arrangement.Build(keys);
        arrangement.Settle();
        KeepRooms(true);
        std::ofstream(saves_->FileFor(kRoom)) << arrangement.Capture(kRoom, keys).dump();
        KeepRooms(false);
    }

  private:
    std::unique_ptr<rt::App> app_;
    std::unique_ptr<game::RoomSaves> saves_;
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

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    const size_t mid = v.size() / 2;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(mid), v.end());
    return v[mid];
}

void BM_LoadBiggestRoomWithAndWithoutItsSave(benchmark::State& state) {
    Bench& b = TheBench();
    b.WriteSave();
    std::vector<double> without, with;
    int restored = -1;
    bool putBack = true;
    // One load of each kind; the untimed one before it makes the room it leaves one of its kind.
    auto timedLoad = [&](bool keep) {
        b.KeepRooms(keep);
        b.Load();
        const Clock::time_point t0 = Clock::now();
        b.Load();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        if (keep) {
            // Put back from the file: the room it left wrote nothing that a load could take instead.
            const rt::Json found = b.Saves().DumpState();
            putBack = putBack && found["found"] == "saved" && found["written"] == 0 && found["saves"] == 0;
            restored = found["restored"].get<int>();
        }
        (keep ? with : without).push_back(ms);
        return ms;
    };
    bool withFirst = false;
    for (auto _ : state) {
        // Which goes first changes every time, so neither always follows the other.
        withFirst = !withFirst;
        const double first = timedLoad(withFirst);
        const double second = timedLoad(!withFirst);
        state.SetIterationTime((withFirst ? first : second) / 1000.0);
    }
    b.KeepRooms(false);
    if (!putBack) state.SkipWithError("the save was not put back from its file");
    const double withoutMs = Median(without), withMs = Median(with);
    state.counters["without_ms"] = withoutMs;
    state.counters["with_ms"] = withMs;
    if (withoutMs > 0) state.counters["ratio"] = withMs / withoutMs;
    state.counters["restored"] = restored;
}
// The time shown is a load's with its save.
BENCHMARK(BM_LoadBiggestRoomWithAndWithoutItsSave)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
