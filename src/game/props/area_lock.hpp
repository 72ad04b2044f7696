#pragma once
// AreaLock: what locking means for the placing areas inside a locker, behind a curtain or behind a
// cell gate. The things kept in an area get isAllowToDrag cleared, so the drag controller no longer
// lifts them; the area's collider is disabled, so drops no longer land in it (the drop resolution
// finds areas through their colliders); and, when the prop hides its inside, the area's object is
// deactivated, which hides it with everything in it. Unlocking undoes all three.
//
// "The things kept in an area" are found by position in the tree, as the placing area lays them out:
// the first child of each snap point (child i of the area's node, for i below the number of points),
// or, in an area without points, its direct children. Lockers also search the area's active
// descendants, which catches things the scene nests deeper.
#include <vector>

#include "runtime/scene/object.hpp"

namespace rt {
class Collider;
}

namespace game {

class Interactable;

class AreaLock {
  public:
    /// Locks (unlock false) or unlocks the areas: first the things inside, then the colliders and, with
    /// `hide`, the areas' objects. An unlock shows hidden areas before it looks for their things, so
    /// the search of the descendants (`searchDescendants`) finds them.
    static void Apply(const std::vector<rt::Handle<rt::Collider>>& areas, bool unlock, bool hide,
                      bool searchDescendants);

    /// Sets isAllowToDrag on the interactable first on each snap point of the area; with
    /// `orChildren`, on those of its direct children when it has no points. Nothing for an area
    /// without a placing area.
    static void SetOnPoints(const rt::Collider* area, bool value, bool orChildren);
    /// Sets isAllowToDrag on every interactable on the area's object and its active descendants.
    static void SetOnActiveDescendants(const rt::Collider* area, bool value);

    /// Every interactable in the area's object and below it, active or not (for dumps and checks).
    static std::vector<Interactable*> Contents(const rt::Collider* area);
};

}  // namespace game
