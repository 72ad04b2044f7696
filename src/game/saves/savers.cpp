#include "game/saves/savers.hpp"

#include <cstring>
#include <unordered_map>

namespace game {

namespace {
struct Registered {
    std::string kind;
    bool (*accepts)(const rt::Component&);
    std::unique_ptr<ComponentSaver> saver;
};
std::vector<Registered>& Table() {
    static std::vector<Registered> table;
    return table;
}
// Which saver keeps each kind, found once per kind: a room's load asks for every component it has,
// and the search through the kinds each derives from would cost a cast per registered kind each time.
// By the kind's name as the component gives it, one pointer per kind, so a look-up makes no text.
std::unordered_map<const char*, const ComponentSaver*>& Found() {
    static std::unordered_map<const char*, const ComponentSaver*> found;
    return found;
}
}  // namespace

void Savers::AddKind(std::string kind, Accepts accepts, std::unique_ptr<ComponentSaver> saver) {
    Found().clear();
    for (Registered& r : Table())
        if (r.kind == kind) {
            r.accepts = accepts;
            r.saver = std::move(saver);
            return;
        }
    Table().push_back(Registered{std::move(kind), accepts, std::move(saver)});
}

void Savers::Remove(const std::string& kind) {
    Found().clear();
    auto& t = Table();
    for (auto it = t.begin(); it != t.end(); ++it)
        if (it->kind == kind) {
            t.erase(it);
            return;
        }
}

const ComponentSaver* Savers::For(const rt::Component& c) {
    const char* kind = c.KindName();
    auto& found = Found();
    if (auto it = found.find(kind); it != found.end()) return it->second;
    const ComponentSaver* saver = Search(c);
    found.emplace(kind, saver);
    return saver;
}

const ComponentSaver* Savers::Search(const rt::Component& c) {
    const char* kind = c.KindName();
    for (const Registered& r : Table())
        if (std::strcmp(r.kind.c_str(), kind) == 0) return r.saver.get();
    // No saver of its own: the one of the kind it derives from (derived kinds register later).
    const ComponentSaver* found = nullptr;
    for (const Registered& r : Table())
        if (r.accepts(c)) found = r.saver.get();
    return found;
}

const ComponentSaver* Savers::ForKind(std::string_view kind) {
    for (const Registered& r : Table())
        if (r.kind == kind) return r.saver.get();
    return nullptr;
}

std::vector<std::string> Savers::Kinds() {
    std::vector<std::string> out;
    for (const Registered& r : Table()) out.push_back(r.kind);
    return out;
}

}  // namespace game
