#pragma once
// RestoreContext: what a saver needs while it reads a saved state and puts a component back in it:
// typed readers that note the first fault of a damaged file (so one check of the whole file decides
// whether it is used at all), the names of saved nodes turned back into the room's nodes, and a list
// of what the save names that the room no longer has (the scene changed in an update), which the room
// reports in one warning.
//
// Whom it talks to: the savers, RoomKeys, and RoomArrangement, which reads the faults and the missing
// names afterwards.
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "runtime/core/math.hpp"
#include "runtime/data/codecs.hpp"
#include "runtime/scene/object.hpp"

namespace rt {
class Drawable;
class Node;
}  // namespace rt

namespace game {

class RoomKeys;

class RestoreContext {
  public:
    explicit RestoreContext(const RoomKeys& keys) : keys_(keys) {}

    // ---- Reading. Each reader returns the field's value, or a harmless default after noting a fault
    // ("LockerObject on 'Kitchen/Fridge': 'open' is not true or false").
    /// Sets the record the readers report faults for.
    void Reading(std::string_view kind, std::string_view path);
    bool Bool(const rt::Json& state, const char* field);
    int Int(const rt::Json& state, const char* field);
    float Float(const rt::Json& state, const char* field);
    rt::Vec3 Vec3(const rt::Json& state, const char* field);
    rt::Quat Quat(const rt::Json& state, const char* field);
    std::string String(const rt::Json& state, const char* field);
    /// An array field (empty after a fault).
    const rt::Json& Array(const rt::Json& state, const char* field);
    /// A field that may be missing (null then), for states that grew a field in a later version.
    const rt::Json& Optional(const rt::Json& state, const char* field) const;
    /// Notes a fault of the record being read; the first one is kept.
    void Fault(std::string_view what);
    const std::string& FirstFault() const { return fault_; }
    bool Faulty() const { return !fault_.empty(); }

    // ---- Names.
    /// The room's node a saved name stands for. Null for a null name (no node: a scene root's parent)
    /// and for a name the room no longer has, which is noted as missing.
    rt::Node* NodeOf(const rt::Json& key);
    /// Notes a saved name the room does not have.
    void Missing(const std::string& key);
    const std::vector<std::string>& MissingNames() const { return missing_; }

    // ---- Order among siblings. Re-parenting puts a thing last under its new parent; where it stood
    // among its siblings is put back once every thing has its parent.
    /// `node` is to stand at `index` among its parent's children.
    void PlaceAmongSiblings(rt::Node& node, int index);
    /// `d` was put down after the room was loaded, as the `rank`-th of those (1 first): among
    /// pictures of equal layer and order the one put down later lies on top.
    void PutDownAgain(rt::Drawable& d, uint64_t rank);
    /// Reorders the children of every parent a wish was made for (wished children at their places,
    /// the others in the gaps in the order they stand), then lays the pictures put down again on top
    /// of their ties in the order they were put down.
    void FinishPlaces();

  private:
    struct SiblingWish {
        rt::Handle<rt::Node> node;
        int index;
    };
    const RoomKeys& keys_;
    std::vector<SiblingWish> wishes_;
    std::vector<std::pair<uint64_t, rt::Handle<rt::Drawable>>> putDown_;
    // The record being read, put into words only for a fault: the views point into the document.
    std::string_view kind_, path_;
    std::string fault_;
    std::vector<std::string> missing_;  // in the order they were noted, for the warning
    std::unordered_set<std::string> missingSet_;
};

}  // namespace game
