#pragma once
// Savers: the registry of ComponentSavers by component kind, filled once at start-up by the game's
// registration. A component is kept by the saver of its own kind, or else by the saver of the nearest
// registered kind it derives from (a kind that adds nothing to keep needs no saver of its own); base
// kinds register before the kinds derived from them, and the last registered kind that fits wins.
//
//   Savers::Add<LockerObject>(std::make_unique<LockerSaver>());
//
// Registration data, not game state: it is not reset between tests.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/saves/component_saver.hpp"
#include "runtime/scene/component.hpp"

namespace game {

class Savers {
  public:
    /// Registers `saver` for kind T (replacing one registered before for it).
    template <class T>
    static void Add(std::unique_ptr<ComponentSaver> saver) {
        AddKind(T::kKindName, [](const rt::Component& c) { return dynamic_cast<const T*>(&c) != nullptr; },
                std::move(saver));
    }
    /// The saver that keeps `c`, or null.
    static const ComponentSaver* For(const rt::Component& c);
    /// The saver registered for the kind of this name, or null.
    static const ComponentSaver* ForKind(std::string_view kind);
    /// The kinds with a saver of their own, in registration order.
    static std::vector<std::string> Kinds();
    static void Remove(const std::string& kind);

  private:
    using Accepts = bool (*)(const rt::Component&);
    static const ComponentSaver* Search(const rt::Component& c);
    static void AddKind(std::string kind, Accepts accepts, std::unique_ptr<ComponentSaver> saver);
};

}  // namespace game
