#include "game/saves/savers.hpp"

#include <cstring>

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
}  // namespace

void Savers::AddKind(std::string kind, Accepts accepts, std::unique_ptr<ComponentSaver> saver) {
    for (Registered& r : Table())
        if (r.kind == kind) {
            r.accepts = accepts;
            r.saver = std::move(saver);
            return;
        }
    Table().push_back(Registered{std::move(kind), accepts, std::move(saver)});
}

void Savers::Remove(const std::string& kind) {
    auto& t = Table();
    for (auto it = t.begin(); it != t.end(); ++it)
        if (it->kind == kind) {
            t.erase(it);
            return;
        }
}

const ComponentSaver* Savers::For(const rt::Component& c) {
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
