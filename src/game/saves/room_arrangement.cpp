#include "game/saves/room_arrangement.hpp"

#include <algorithm>
#include <array>
#include <cstring>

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

// The n-th component of a kind on a node ("Interactable#2" is the second), or null.
rt::Component* ComponentByKey(const rt::Node& node, const std::string& key) {
    std::string kind = key;
    int nth = 1;
    if (const size_t hash = key.find('#'); hash != std::string::npos) {
        kind = key.substr(0, hash);
        nth = std::atoi(key.c_str() + hash + 1);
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

}  // namespace

void RoomArrangement::Build(const RoomKeys& keys) {
    entries_.clear();
    drawnAtLoad_ = 0;
    for (const RoomKeys::Entry& e : keys.Entries()) {
        rt::Node* node = e.node.Get();
        if (!node || UnderCanvas(*node)) continue;
        for (size_t i = 0; i < node->ComponentCount(); ++i) {
            rt::Component* c = node->ComponentAt(i);
            if (const auto* d = dynamic_cast<const rt::Drawable*>(c))
                drawnAtLoad_ = std::max(drawnAtLoad_, d->CreationSequence());
            const ComponentSaver* saver = Savers::For(*c);
            if (!saver || c->IsBeingDestroyed()) continue;
            int same = 0;
            for (size_t j = 0; j < i; ++j) same += std::strcmp(node->ComponentAt(j)->KindName(), c->KindName()) == 0;
            std::string kind = c->KindName();
            if (same > 0) kind += "#" + std::to_string(same + 1);
            entries_.push_back(Entry{c, node, saver, e.key, std::move(kind), nullptr});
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

rt::Json RoomArrangement::Capture(const std::string& scene, const RoomKeys& keys) {
    const CaptureContext ctx(keys, drawnAtLoad_);
    // While anything is on its way, the whole room is written as it last stood still: a lifted thing
    // leaves its parent for the finger, which shifts the places of the siblings it left behind, and
    // nothing else can change while one thing is carried or settles (a press waits for a drop).
    const bool frozen = AnyInMotion();
    rt::Json things = rt::Json::array();
    for (Entry& e : entries_) {
        const rt::Component* c = e.component.Get();
        if (!c) {
            // Only a thing that is gone altogether is written so; a component taken off a thing
            // that is still there says nothing.
            if (!e.node.Get()) things.push_back({{"path", e.path}, {"kind", e.kind}, {"gone", true}});
            continue;
        }
        if (!frozen || e.last.is_null()) e.last = e.saver->Capture(*c, ctx);
        if (e.last.is_null()) continue;
        things.push_back({{"path", e.path}, {"kind", e.kind}, {"state", e.last}});
    }
    return rt::Json{{"format", kFormat}, {"version", kVersion}, {"scene", scene}, {"things", std::move(things)}};
}

RoomArrangement::Result RoomArrangement::Apply(const rt::Json& doc, const std::string& scene,
                                               const RoomKeys& keys) {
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
        const rt::Json* thing;
        rt::Node* node = nullptr;
        rt::Component* component = nullptr;
        const ComponentSaver* saver = nullptr;
    };
    std::vector<Found> found;
    RestoreContext ctx(keys);
    size_t index = 0;
    for (const rt::Json& thing : doc["things"]) {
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
        f.saver = f.component ? Savers::For(*f.component) : Savers::ForKind(kindKey.substr(0, kindKey.find('#')));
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

    const CaptureContext now(keys, drawnAtLoad_);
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
            if (f.saver->Capture(*f.component, now) == state) continue;
            const std::string& path = (*f.thing)["path"].get_ref<const std::string&>();
            ctx.Reading((*f.thing)["kind"].get_ref<const std::string&>(), path);
            f.saver->Restore(f.component, state, ctx);
            ++result.restored;
        }
        if (phase == static_cast<int>(SavePhase::Places)) ctx.FinishPlaces();
    }
    result.missing = ctx.MissingNames();
    return result;
}

}  // namespace game
