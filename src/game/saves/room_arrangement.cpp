#include "game/saves/room_arrangement.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "game/interaction/interactable.hpp"
#include "game/saves/restore_context.hpp"
#include "game/saves/room_keys.hpp"
#include "game/saves/savers.hpp"
#include "runtime/render/drawable.hpp"
#include "runtime/scene/node.hpp"
#include "runtime/scene/world.hpp"
#include "runtime/ui/canvas.hpp"
#include <cstdlib>

namespace game {

namespace {

// The kind of a kind key ("Interactable" of "Interactable#2").
std::string_view KindOf(std::string_view key) {
    return key.substr(0, key.find('#'));
}

// The n-th component of a kind on a node ("Interactable#2" is the second), or null.
rt::Component* ComponentByKey(const rt::Node& node, std::string_view key) {
    const std::string_view kind = KindOf(key);
    int nth = 1;
    if (kind.size() < key.size()) {
        nth = std::atoi(key.data() + kind.size() + 1);  // the key is a whole string: its digits end
        if (nth < 2) return nullptr;
    }
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        rt::Component* c = node.ComponentAt(i);
        if (c->IsBeingDestroyed() || kind != c->KindName()) continue;
        if (--nth == 0) return c;
    }
    return nullptr;
}

// The screen's panels and buttons (the settings popup, its gate) are not part of the room: each visit
// opens them as the game shows them.
bool UnderCanvas(const rt::Node& node) {
    for (const rt::Node* n = &node; n; n = n->Parent())
        if (n->GetComponent<rt::Canvas>()) return true;
    return false;
}

// The place a thing stood in, as far as its leaving shifts anything there: the nearest thing it stood
// on (a tray, a character's hand or lap: the holder's other things, and its own state, which an area
// driving the holder's animator changes), else the piece of the room under the scene's root (a sofa
// and its seats, the floor whose things close up among their siblings, the bar whose characters make
// room).
const rt::Node* PlaceOf(const rt::Node& stoodIn) {
    const rt::Node* n = &stoodIn;
    for (; n->Parent() && n->Parent()->Parent(); n = n->Parent())
        if (n->GetComponent<Interactable>()) return n;
    return n;
}

}  // namespace

void RoomArrangement::Build(const RoomKeys& keys) {
    entries_.clear();
    // Every picture of the room is made by now: one with a later number was put down since.
    drawnAtLoad_ = rt::Drawable::LastCreationSequence();
    for (const RoomKeys::Entry& e : keys.Entries()) {
        rt::Node* node = e.node.Get();
        if (!node) continue;
        bool underCanvas = false, looked = false;  // looked up only for a node with something to keep
        for (size_t i = 0; i < node->ComponentCount(); ++i) {
            rt::Component* c = node->ComponentAt(i);
            const ComponentSaver* saver = Savers::For(*c);
            if (!saver || c->IsBeingDestroyed()) continue;
            if (!looked) {
                underCanvas = UnderCanvas(*node);
                looked = true;
            }
            if (underCanvas) break;
            int same = 0;
            for (size_t j = 0; j < i; ++j) same += std::strcmp(node->ComponentAt(j)->KindName(), c->KindName()) == 0;
            std::string kind = c->KindName();
            if (same > 0) kind += "#" + std::to_string(same + 1);
            entries_.push_back(Entry{c, node, saver, std::string(e.key), std::move(kind), nullptr, {}});
        }
    }
}

uint64_t RoomArrangement::Stamp() const {
    StampHash h;
    for (const Entry& e : entries_) {
        if (const rt::Component* c = e.component.Get())
            h.Add(e.saver->Stamp(*c));
        else
            h.Add(e.node.Get() != nullptr);
    }
    return h.Value();
}

bool RoomArrangement::AnyInMotion() const {
    for (const Entry& e : entries_)
        if (const rt::Component* c = e.component.Get(); c && e.saver->InMotion(*c)) return true;
    return false;
}

void RoomArrangement::Settle() {
    for (const Entry& e : entries_)
        if (rt::Component* c = e.component.Get(); c && e.saver->InMotion(*c)) e.saver->Settle(*c);
}

bool RoomArrangement::FindShifted() {
    shifted_.clear();
    for (const Entry& e : entries_) {
        const rt::Component* c = e.component.Get();
        if (!c || !e.saver->InMotion(*c)) continue;
        // Only a thing that stood at the top of the room, or on a parent gone since, has no place.
        const rt::Node* from = e.stoodIn.Get();
        if (!from) return true;
        shifted_.push_back(&c->GetNode());
        shifted_.push_back(PlaceOf(*from));
    }
    return false;
}

bool RoomArrangement::Shifted(const rt::Node* node) const {
    if (shifted_.empty()) return false;  // nothing on its way: no walk up from every thing
    for (const rt::Node* n = node; n; n = n->Parent())
        if (std::find(shifted_.begin(), shifted_.end(), n) != shifted_.end()) return true;
    return false;
}

bool RoomArrangement::Update(Entry& e, const CaptureContext& ctx, bool everything, bool check) const {
    bool changed = false;
    Said now = Said::Nothing;
    if (const rt::Component* c = e.component.Get()) {
        const bool frozen = everything || Shifted(&c->GetNode());
        if (!e.captured || (!frozen && !(check && e.saver->Matches(*c, e.last, ctx)))) {
            e.last = e.saver->Capture(*c, ctx);
            e.stoodIn = c->GetNode().Parent();
            e.captured = true;
            changed = true;
        }
        if (!e.last.is_null()) now = Said::State;
    } else if (!e.node.Get()) {
        // Only a thing that is gone altogether is written so; a component taken off a thing that is
        // still there says nothing.
        now = Said::Gone;
    }
    if (now != e.said) {
        e.said = now;
        changed = true;
    }
    return changed;
}

rt::Json RoomArrangement::Capture(const std::string& scene, const RoomKeys& keys) {
    const CaptureContext ctx(keys, drawnAtLoad_);
    // A lifted thing leaves its parent for the finger, which shifts what it left behind (its siblings'
    // places close up, an area's latch and its owner's animator let go, the bar's characters make room)
    // and what it carries (in the finger's layer): those are written as they last stood still, with
    // the thing, until it has settled. Everything else says where it is now: a toy let go before
    // another was lifted is kept where it landed.
    const bool everything = FindShifted();
    for (Entry& e : entries_) Update(e, ctx, everything, /*check=*/false);
    return Document(scene);
}

bool RoomArrangement::Refresh(const RoomKeys& keys) {
    const CaptureContext ctx(keys, drawnAtLoad_);
    const bool everything = FindShifted();  // as for Capture
    bool changed = false;
    for (Entry& e : entries_) changed |= Update(e, ctx, everything, /*check=*/true);
    return changed;
}

rt::Json RoomArrangement::Document(const std::string& scene) const {
    rt::Json things = rt::Json::array();
    for (const Entry& e : entries_) {
        if (e.said == Said::State)
            things.push_back({{"path", e.path}, {"kind", e.kind}, {"state", e.last}});
        else if (e.said == Said::Gone)
            things.push_back({{"path", e.path}, {"kind", e.kind}, {"gone", true}});
    }
    return rt::Json{{"format", kFormat}, {"version", kVersion}, {"scene", scene}, {"things", std::move(things)}};
}

RoomArrangement::Result RoomArrangement::Apply(rt::Json doc, const std::string& scene, const RoomKeys& keys) {
    Result result;
    auto refuse = [&](std::string why) {
        result.fault = std::move(why);
        return result;
    };
    if (!doc.is_object() || !doc.contains("format") || doc["format"] != kFormat)
        return refuse("it is not a saved room");
    const rt::Json& version = doc.contains("version") ? doc["version"] : rt::Json();
    if (!version.is_number_integer() || version.get<int64_t>() < 1)
        return refuse("its version is not a whole number from 1 up");
    if (version.get<int64_t>() > kVersion)
        return refuse("it was written by a newer game (version " + std::to_string(version.get<int64_t>()) +
                      ", this game reads up to " + std::to_string(kVersion) + ")");
    if (!doc.contains("scene") || doc["scene"] != scene) return refuse("it is the save of another room");
    if (!doc.contains("things") || !doc["things"].is_array()) return refuse("it has no list of things");

    // What each saved state belongs to now; checked as a whole before the room changes.
    struct Found {
        rt::Json* thing;
        rt::Node* node = nullptr;
        rt::Component* component = nullptr;
        const ComponentSaver* saver = nullptr;
    };
    std::vector<Found> found;
    found.reserve(doc["things"].size());
    RestoreContext ctx(keys);
    const CaptureContext now(keys, drawnAtLoad_);
    size_t index = 0;
    for (rt::Json& thing : doc["things"]) {
        ++index;
        auto where = [index] { return "thing " + std::to_string(index); };  // only a refusal needs it
        if (!thing.is_object() || !thing.contains("path") || !thing["path"].is_string() || !thing.contains("kind") ||
            !thing["kind"].is_string())
            return refuse(where() + " has no path or kind");
        const bool gone = thing.contains("gone");
        if (gone ? thing["gone"] != true : !thing.contains("state") || !thing["state"].is_object())
            return refuse(where() + " has no state");
        const std::string& path = thing["path"].get_ref<const std::string&>();
        const std::string& kindKey = thing["kind"].get_ref<const std::string&>();
        Found f{&thing};
        f.node = keys.NodeOf(path);
        if (f.node) f.component = ComponentByKey(*f.node, kindKey);
        f.saver = f.component ? Savers::For(*f.component) : Savers::ForKind(KindOf(kindKey));
        if (!gone && f.saver) {
            ctx.Reading(kindKey, path);
            f.saver->Restore(nullptr, thing["state"], ctx);
            if (ctx.Faulty()) return refuse(ctx.FirstFault());
        }
        if (!f.node)
            ctx.Missing(path);
        else if (!gone && !f.component)
            ctx.Missing(path + " (" + kindKey + ")");
        found.push_back(f);
    }

    for (int phase = 0; phase < static_cast<int>(SavePhase::Count); ++phase) {
        for (const Found& f : found) {
            if (!f.node) continue;
            if (f.thing->contains("gone")) {
                if (phase == 0) {
                    f.node->GetWorld().Destroy(f.node);
                    ++result.restored;
                }
                continue;
            }
            if (!f.component || !f.saver || static_cast<int>(f.saver->Phase()) != phase) continue;
            // A thing already as the save has it (most of a room stays where its scene puts it) is
            // left alone: putting a door or a dress back costs what opening or changing it does.
            const rt::Json& state = (*f.thing)["state"];
            if (f.saver->Matches(*f.component, state, now)) continue;
            const std::string& path = (*f.thing)["path"].get_ref<const std::string&>();
            ctx.Reading((*f.thing)["kind"].get_ref<const std::string&>(), path);
            f.saver->Restore(f.component, state, ctx);
            ++result.restored;
        }
        if (phase == static_cast<int>(SavePhase::Places)) ctx.FinishPlaces();
    }
    result.missing = ctx.MissingNames();

    // What every thing says now. A saved state the room matches after all is put back is taken over
    // as it is (a thing put back can still differ: its parent is gone, or its siblings moved under
    // it); the rest are captured.
    shifted_.clear();  // nothing is on its way in a room just put back
    std::unordered_map<const rt::Component*, rt::Json*> saved;
    saved.reserve(found.size());
    for (const Found& f : found)
        if (f.component && !f.thing->contains("gone")) saved.emplace(f.component, &(*f.thing)["state"]);
    for (Entry& e : entries_) {
        e.captured = false;
        e.said = Said::Nothing;
        const rt::Component* c = e.component.Get();
        if (auto it = c ? saved.find(c) : saved.end(); it != saved.end() && e.saver->Matches(*c, *it->second, now)) {
            e.last = std::move(*it->second);
            e.stoodIn = c->GetNode().Parent();
            e.captured = true;
            e.said = Said::State;
        } else {
            Update(e, now, /*everything=*/false, /*check=*/false);
        }
    }
    return result;
}

}  // namespace game
