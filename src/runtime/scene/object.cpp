/*
 * Gives each Object a slot in one table and turns ids back into pointers. Construction and copying
 * take a freed slot or append one; destruction empties the slot, raises its generation and puts it
 * up for reuse.
 */
#include "runtime/scene/object.hpp"

#include <vector>

namespace rt {
namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
struct IdTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used, so a zero id is always "none"
    std::vector<uint32_t> freeList;
    size_t live = 0;
};
IdTable& Table() {
    static IdTable t;
    return t;
}
ObjectId Allocate(Object* o) {
    IdTable& t = Table();
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[index].object = o;
    ++t.live;
    return {index, t.slots[index].generation};
}
}  // namespace

Object::Object() : id_(Allocate(this)) {}
Object::Object(const Object&) : id_(Allocate(this)) {}
Object& Object::operator=(const Object&) { return *this; }

Object::~Object() {
    IdTable& t = Table();
    Slot& s = t.slots[id_.index];
    s.object = nullptr;
    // Id {5, 1} stops matching once slot 5 moves to generation 2, even when a new object takes the
    // slot. Wrapping skips 0, which marks an empty id.
    if (++s.generation == 0) s.generation = 1;
    t.freeList.push_back(id_.index);
    --t.live;
}

Object* Object::Find(ObjectId id) {
    if (!id.Valid()) return nullptr;
    IdTable& t = Table();
    if (id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

size_t Object::LiveCount() { return Table().live; }

}  // namespace rt
