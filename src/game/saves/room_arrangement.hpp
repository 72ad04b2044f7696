#pragma once
// RoomArrangement: the arrangement of one loaded room, the part of it a visit leaves behind: every
// component a ComponentSaver keeps (things' places, doors, lights, ...), captured into one JSON
// document and put back from one.
//
// The document:
//   {"format": "playhouse-room", "version": 1, "scene": "Kitchen",
//    "things": [{"path": "Kitchen/Fridge/TopShelf/P0/Milk", "kind": "Interactable", "state": {...}},
//               {"path": "Kitchen/Cake", "kind": "Interactable", "gone": true}, ...]}
// "path" is the thing's name in RoomKeys (where the scene put it), "kind" its component kind ("#2" for
// the second of a kind on one object), "state" what its saver captured. A thing the room has lost
// since it was loaded (a reset that deletes it) is "gone".
//
// Putting back checks the whole document first: a file that is not ours, is of a newer version, is of
// another room, or has a state its saver cannot read is refused as a whole and the room stays as its
// scene lays it out. Then the states are restored phase by phase (places, looks, props), and the order
// of siblings is put back. What the save names that the room no longer has is skipped and listed; the
// rest is restored, and things the save does not name stay at their start.
//
// Whom it talks to: the Savers registry and each saver, RoomKeys for names, RestoreContext.
#include <cstdint>
#include <string>
#include <vector>

#include "game/saves/component_saver.hpp"
#include "runtime/data/codecs.hpp"
#include "runtime/scene/object.hpp"

namespace game {

class RoomKeys;

class RoomArrangement {
  public:
    static constexpr const char* kFormat = "playhouse-room";
    /// The version this game writes and the newest it reads.
    static constexpr int kVersion = 1;

    /// Finds the room's kept components (every component with a saver, inactive objects included).
    void Build(const RoomKeys& keys);
    void Clear() { entries_.clear(); }
    size_t Count() const { return entries_.size(); }

    /// The document for `scene`, every thing captured afresh. A thing in motion is written as it last
    /// stood still, and with it what its leaving shifted: what it carries, and the place it stood in
    /// with everything there (the nearest thing it stood on, a tray or a character's hand, else the
    /// piece of the room under the scene's root: the sofa, the floor, the bar). The rest of the room is
    /// written as it is now.
    rt::Json Capture(const std::string& scene, const RoomKeys& keys);
    /// Brings what every thing says up to date, capturing again only the things that no longer match
    /// what they said (a leave or a save after one drop builds one state, not the room's). True when
    /// the room's document now differs from the one the last Capture, Refresh or Apply left.
    bool Refresh(const RoomKeys& keys);
    /// The document of what the things said at the last Capture, Refresh or Apply.
    rt::Json Document(const std::string& scene) const;
    /// Changes whenever a capture would say something new (see ComponentSaver::Stamp); allocates nothing.
    uint64_t Stamp() const;
    /// Ends every motion now (the room is being left), so a capture says where things came to rest.
    void Settle();
    /// Something the room keeps is on its way somewhere.
    bool AnyInMotion() const;

    struct Result {
        /// Empty when the document was used; else why it was refused (nothing was changed).
        std::string fault;
        /// What the document names that the room no longer has.
        std::vector<std::string> missing;
        /// States put back (a thing already in its saved state is not counted).
        int restored = 0;
    };
    /// Puts the room in the document's arrangement (see the class comment). What every thing says
    /// is then up to date, as after a Capture: the document's states are taken over where the room
    /// matches them, so a save with nothing changed since finds nothing to write.
    Result Apply(rt::Json doc, const std::string& scene, const RoomKeys& keys);

  private:
    // What a thing puts in the document.
    enum class Said : uint8_t { Nothing, State, Gone };
    struct Entry {
        rt::Handle<rt::Component> component;
        rt::Handle<rt::Node> node;
        const ComponentSaver* saver = nullptr;
        std::string path;
        std::string kind;  // with "#2" for the second of a kind on one object
        rt::Json last;     // the state of the last capture while it stood still
        rt::Handle<rt::Node> stoodIn;  // the node's parent then: where a motion took it from
        bool captured = false;
        Said said = Said::Nothing;
    };
    /// Brings `e` up to date (with `check`, a thing that still matches its last state is not captured
    /// again); true when what it puts in the document changed. `everything`: all things are kept as
    /// they last stood (see FindShifted).
    bool Update(Entry& e, const CaptureContext& ctx, bool everything, bool check) const;
    /// Fills shifted_ with the nodes whose subtrees are kept as they last stood still while things are
    /// in motion; true when that is the whole room (a thing in motion stood where no place is told).
    bool FindShifted();
    bool Shifted(const rt::Node* node) const;

    std::vector<Entry> entries_;
    std::vector<const rt::Node*> shifted_;  // kept between captures, so they allocate no list
    uint64_t drawnAtLoad_ = 0;  // the newest picture's creation number when the room was loaded
};

}  // namespace game
