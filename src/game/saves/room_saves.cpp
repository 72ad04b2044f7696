#include "game/saves/room_saves.hpp"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "runtime/core/log.hpp"
#include "runtime/data/scene_dumper.hpp"
#include "runtime/data/scene_manager.hpp"
#include "runtime/input/input_service.hpp"
#include "runtime/render/platform_events.hpp"
#include "runtime/store/atomic_file.hpp"
#include "runtime/store/key_value_store.hpp"
#include "runtime/tween/tween_service.hpp"

namespace fs = std::filesystem;

namespace game {

namespace {
// A room's save is some tens of kilobytes; anything this big is not one, and is not read into memory.
constexpr uintmax_t kMaxFileSize = 4u << 20;
// Names in the warning about things a room no longer has.
constexpr size_t kNamesShown = 5;
}  // namespace

RoomSaves::RoomSaves(rt::World& world, Options options) : world_(world), options_(std::move(options)) {
    rt::SceneManager* scenes = rt::SceneManager::Find(world_);
    if (scenes) {
        loadedToken_ = scenes->onSceneLoaded.Add([this](const std::string& s) { OnLoaded(s); });
        unloadingToken_ = scenes->onSceneUnloading.Add([this](const std::string& s) { OnUnloading(s); });
        if (options_.fresh && !options_.folder.empty()) {
            std::error_code ec;
            for (int i = kFirstPlayRoom; i < scenes->Builds().Count(); ++i)
                fs::remove(FileFor(scenes->Builds().NameOf(i)), ec);
        }
    }
    rt::PlatformEvents& platform = rt::PlatformEvents::Of(world_);
    pausedToken_ = platform.paused.Add([this] { SaveAndWait(); });
    quittingToken_ = platform.quitting.Add([this] { SaveAndWait(); });
    // The settings popup's ways out stop every motion before they load the next scene: what was
    // falling lands first, so the room is kept as it would have come to rest.
    killingToken_ = rt::TweenService::Of(world_).beforeKillAll.Add([this] { SettleAndSave(); });
    hook_ = world_.AddHook(rt::Stage::SceneChange, [this] { OnFrame(); });
}

RoomSaves::~RoomSaves() {
    world_.RemoveHook(hook_);
    if (rt::SceneManager* scenes = rt::SceneManager::Find(world_)) {
        scenes->onSceneLoaded.RemoveToken(loadedToken_);
        scenes->onSceneUnloading.RemoveToken(unloadingToken_);
    }
    if (auto* tweens = world_.FindService<rt::TweenService>()) tweens->beforeKillAll.RemoveToken(killingToken_);
    if (auto* platform = world_.FindService<rt::PlatformEvents>()) {
        platform->paused.RemoveToken(pausedToken_);
        platform->quitting.RemoveToken(quittingToken_);
    }
    rt::SceneDumper::RemoveSection("Saves");
}

RoomSaves& RoomSaves::Install(rt::World& world, bool fresh) {
    Options o;
    o.fresh = fresh;
    const std::string& prefs = rt::KeyValueStore::Game().Path();
    if (!prefs.empty()) {
        const fs::path p(prefs);
        o.folder = p.has_parent_path() ? p.parent_path().string() : std::string(".");
        o.prefix = p.stem().string();
    }
    RoomSaves& saves = world.AddService<RoomSaves>(world, std::move(o));
    rt::SceneDumper::AddSection("Saves", [](const rt::World& w) {
        const RoomSaves* s = RoomSaves::Find(w);
        return s ? s->DumpState() : rt::Json();
    });
    return saves;
}

std::string RoomSaves::FileFor(const std::string& scene) const {
    if (options_.folder.empty()) return {};
    return (fs::path(options_.folder) / (options_.prefix + "." + scene + ".save")).string();
}

// ------------------------------------------------------------------------------------------ loading

void RoomSaves::OnLoaded(const std::string& scene) {
    const rt::SceneManager* scenes = rt::SceneManager::Find(world_);
    kept_ = scenes && scenes->ActiveSceneIndex() >= kFirstPlayRoom;
    discard_ = false;
    scene_ = scene;
    file_ = FileFor(scene);
    found_ = "nothing";
    touched_ = false;
    restored_ = 0;
    missing_.clear();
    saves_ = 0;
    keys_.Clear();
    arrangement_.Clear();
    if (!kept_) return;
    // The save is put back over a room that has started, as it would be on its first frame: every
    // start snapshot (where a reset takes a thing) is taken from the scene as its data lays it out.
    world_.StartWaitingComponents();
    keys_.Build(world_);
    arrangement_.Build(keys_);
    std::string text;
    // A save put back leaves what every thing says up to date; a room without one (or with one that
    // was refused) is captured as it stands, so the next save compares with the room as it is now.
    if (!ReadSave(text) || !PutBack(text)) arrangement_.Refresh(keys_);
    stamp_ = arrangement_.Stamp();
    changed_ = false;
}

bool RoomSaves::ReadSave(std::string& text) const {
    if (options_.folder.empty()) {
        auto it = memory_.find(scene_);
        if (it == memory_.end()) return false;
        text = it->second;
        return true;
    }
    // A save still on its way to the disk is the newest one.
    switch (writer_.Waiting(file_, text)) {
        case rt::BackgroundWriter::Pending::Text: return true;
        case rt::BackgroundWriter::Pending::Removal: return false;
        case rt::BackgroundWriter::Pending::Nothing: break;
    }
    // Opened once and read in one go: the load waits for it.
    std::FILE* f = std::fopen(file_.c_str(), "rb");
    if (!f) {
        std::error_code ec;
        if (!fs::exists(file_, ec)) return false;
        text.clear();  // there, but not to be read: damaged
        return true;
    }
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    if (size < 0 || static_cast<uintmax_t>(size) > kMaxFileSize || std::fseek(f, 0, SEEK_SET) != 0) {
        std::fclose(f);
        text.clear();  // read as damaged
        return true;
    }
    text.resize(static_cast<size_t>(size));
    text.resize(std::fread(text.data(), 1, text.size(), f));
    std::fclose(f);
    return true;
}

bool RoomSaves::PutBack(const std::string& text) {
    rt::Json doc = rt::Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        SetAside(text.empty() ? "it is empty or too big" : "it is not JSON");
        return false;
    }
    RoomArrangement::Result r = arrangement_.Apply(std::move(doc), scene_, keys_);
    if (!r.fault.empty()) {
        SetAside(r.fault);
        return false;
    }
    found_ = "saved";
    restored_ = r.restored;
    missing_ = r.missing;
    if (missing_.empty()) return true;
    std::string names;
    for (size_t i = 0; i < missing_.size() && i < kNamesShown; ++i) names += (i ? ", '" : "'") + missing_[i] + "'";
    if (missing_.size() > kNamesShown) names += ", ...";
    rt::Log::Warning(rt::Log::OneLine("'" + (file_.empty() ? scene_ : file_) + "': the saved room names " +
                                      std::to_string(missing_.size()) +
                                      (missing_.size() == 1 ? " thing" : " things") +
                                      " the room no longer has (" + names + "); the rest is put back"));
    return true;
}

void RoomSaves::SetAside(const std::string& fault) {
    found_ = "damaged";
    std::string kept = "could not keep it";
    if (options_.folder.empty()) {
        memory_.erase(scene_);
        kept = "dropped it";
    } else {
        writer_.Flush();  // nothing of ours may land on the file while it goes aside
        std::string error;
        const std::string aside = rt::AtomicFile::MoveAside(file_, error);
        kept = aside.empty() ? "could not keep it (" + error + ")" : "kept it as '" + aside + "'";
    }
    rt::Log::Warning(rt::Log::OneLine("'" + (file_.empty() ? scene_ : file_) + "': the saved room cannot be used (" +
                                      fault + "); " + kept + ", the room starts as its scene lays it out"));
}

// ------------------------------------------------------------------------------------------- saving

bool RoomSaves::SaveNow() {
    if (!kept_) return false;
    lastSave_ = world_.GetTime().realtime;
    changed_ = false;
    // Only what changed since the last save is captured again; a room that did not change makes no
    // text at all.
    if (!arrangement_.Refresh(keys_)) return true;
    std::string text = arrangement_.Document(scene_).dump();
    // A room the child has not touched since it started fresh is only settling by itself (things
    // landing where the scene drops them): it has nothing of the child's to keep, and a tidied room
    // keeps no save.
    if (!touched_ && found_ != "saved") return true;
    ++saves_;
    if (options_.folder.empty())
        memory_[scene_] = std::move(text);
    else
        writer_.Write(file_, std::move(text));
    return true;
}

void RoomSaves::OnFrame() {
    if (!kept_ || discard_) return;
    if (!touched_) {
        const rt::InputService& input = rt::InputService::Of(world_);
        touched_ = input.MouseButtonDown() || input.MouseButton();
    }
    const uint64_t stamp = arrangement_.Stamp();
    if (stamp != stamp_) {
        stamp_ = stamp;
        changed_ = true;
    }
    if (changed_ && world_.GetTime().realtime - lastSave_ >= kMinSeconds) SaveNow();
}

void RoomSaves::SettleAndSave() {
    if (!kept_ || discard_) return;
    // Whatever is still on its way gets there first: the room is saved as it comes to rest.
    arrangement_.Settle();
    SaveNow();
}

void RoomSaves::OnUnloading(const std::string&) {
    SettleAndSave();
    kept_ = false;
    keys_.Clear();
    arrangement_.Clear();
}

void RoomSaves::SaveAndWait() {
    SettleAndSave();
    // The phone may end the game while it is away, and a run that ends takes its thread along.
    writer_.Flush();
}

void RoomSaves::Forget() {
    if (!kept_) return;
    discard_ = true;
    if (options_.folder.empty())
        memory_.erase(scene_);
    else
        writer_.Remove(file_);
}

rt::Json RoomSaves::DumpState() const {
    return rt::Json{{"room", scene_},
                    {"kept", kept_},
                    {"file", file_},
                    {"found", found_},
                    {"restored", restored_},
                    {"missing", missing_},
                    {"things", arrangement_.Count()},
                    {"saves", saves_},
                    {"written", writer_.Written()},
                    {"failed", writer_.Failed()}};
}

}  // namespace game
