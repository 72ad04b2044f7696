#pragma once
// RoomSaves: every play room remembers how the child left it. One save file per room, beside the
// preferences ("<prefs name>.<Room>.save": another --prefs file is another player, with rooms of its
// own), holding the RoomArrangement's document.
//
// When a play room has been loaded, its components are started at once and its save is put back
// before its first frame is drawn, so nothing is seen to jump. A save that cannot be used (not ours,
// damaged, of a newer game) is set aside as "<file>.damaged" with one warning and the room starts as
// its scene lays it out; a save that names things the room no longer has (the scene changed in an
// update) is put back for the rest, with one warning naming them.
//
// Saving: every frame the arrangement's stamp is compared with the last one (nothing is allocated);
// when it has changed, which happens when a drop has settled or a prop has been tapped, the room is
// captured (at most four times a second) and, when its text differs from the last one written, handed
// to a BackgroundWriter, which replaces the file atomically off the main thread, one write of a file
// at a time. A room that started fresh and that no finger has touched yet writes nothing: it is only
// settling as its scene lays it out. Leaving the room (a door, the back key, a settings button,
// anything that loads another scene, the settings popup's buttons stopping every motion), the app
// going to the background and the run ending save at once, after every motion has been brought to
// its end; the last two also wait until the file is on disk.
//
// Tidy up (a grown-up's button in the settings popup, TidyUp) forgets the room's save before the room
// is loaded again as its scene lays it out. With --fresh the saves of every room of the build list are
// removed when the game starts.
//
// Whom it talks to: SceneManager (loaded, unloading, the build list, reloading), PlatformEvents
// (background, quitting), the World (starting the new room's components), RoomKeys and RoomArrangement,
// the BackgroundWriter, the log, and the dump (section "Saves").
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/saves/room_arrangement.hpp"
#include "game/saves/room_keys.hpp"
#include "runtime/scene/world.hpp"
#include "runtime/store/background_writer.hpp"

namespace game {

class RoomSaves : public rt::Service {
  public:
    struct Options {
        /// Where the files go; empty keeps the saves in memory only (tests).
        std::string folder;
        /// The first part of each file's name (the preferences file's name without its extension).
        std::string prefix = "prefs";
        /// Remove the saves of every room of the build list first.
        bool fresh = false;
    };
    /// Rooms at or past this build index are play rooms, the ones that are kept.
    static constexpr int kFirstPlayRoom = 3;
    /// The shortest time between two saves while playing (leaving saves at once).
    static constexpr double kMinSeconds = 0.25;

    RoomSaves(rt::World& world, Options options);
    ~RoomSaves() override;
    RoomSaves(const RoomSaves&) = delete;
    RoomSaves& operator=(const RoomSaves&) = delete;

    /// Adds the service to the world, with its files beside the preferences file of
    /// rt::KeyValueStore::Game() (memory only when that has no file), and adds the dump section.
    static RoomSaves& Install(rt::World& world, bool fresh);
    static RoomSaves* Find(const rt::World& world) { return world.FindService<RoomSaves>(); }

    /// The save file of a room (empty in memory-only mode).
    std::string FileFor(const std::string& scene) const;
    /// The running scene is a play room, which is kept.
    bool Keeps() const { return kept_; }
    const std::string& Room() const { return scene_; }

    /// Captures the running room and hands it to the writer when it changed. False when the room is
    /// not kept.
    bool SaveNow();
    /// Forgets the running room (Tidy up): its save goes, and nothing of this visit is saved any more,
    /// so the next load of the room, which the caller asks for, starts it as its scene lays it out.
    void Forget();
    /// Waits until every save so far is on disk.
    void Flush() { writer_.Flush(); }

    /// What the dump shows: the room, its file, what its load found, the saves made.
    rt::Json DumpState() const;

  private:
    void OnLoaded(const std::string& scene);
    void OnUnloading(const std::string& scene);
    void SettleAndSave();
    void SaveAndWait();
    void OnFrame();
    /// The text of the room's save, or false when it has none.
    bool ReadSave(std::string& text) const;
    /// Puts the save's text back into the room; false when it was refused (and set aside).
    bool PutBack(const std::string& text);
    void SetAside(const std::string& fault);

    rt::World& world_;
    Options options_;
    rt::BackgroundWriter writer_;
    std::map<std::string, std::string> memory_;  // memory-only mode: the saves by room
    RoomKeys keys_;
    RoomArrangement arrangement_;
    bool kept_ = false;
    bool discard_ = false;  // tidied up: leaving saves nothing
    std::string scene_;
    std::string file_;
    uint64_t stamp_ = 0;
    bool changed_ = false;
    bool touched_ = false;  // a finger has been down since the room was loaded
    double lastSave_ = -1e9;
    // What the dump tells of this room's load and saves.
    std::string found_;  // "nothing", "saved", "damaged"
    int restored_ = 0;
    std::vector<std::string> missing_;
    int saves_ = 0;
    int hook_ = 0;
    int loadedToken_ = 0, unloadingToken_ = 0, pausedToken_ = 0, quittingToken_ = 0, killingToken_ = 0;
};

}  // namespace game
