#pragma once
// The private parts shared by the files of PhysicsWorld (physics_world.cpp: registration, the tree and
// the queries; physics_pointer.cpp: pointer routing; physics_triggers.cpp: trigger pairs). Box2D's
// tree stays behind this header: only those files include it.
#include <box2d/b2_dynamic_tree.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "runtime/physics/physics_world.hpp"
#include "runtime/physics/world_shape.hpp"

namespace rt {

// The tree and, by proxy id, the world shape of each collider in it (its tight box first) and its
// trigger flag. They sit beside the tree in one array, so a query tests a candidate with one jump
// through memory and touches the collider and its object only for the colliders it keeps.
struct PhysicsWorld::Tree {
    struct Proxy {
        Collider* collider = nullptr;
        bool trigger = false;
        WorldShape shape;
    };
    b2DynamicTree tree;
    std::vector<Proxy> proxies;
    WorldShape spare;  // where a shape that is not in the tree yet is built
    Proxy& At(int id) { return proxies[static_cast<size_t>(id)]; }
    const Proxy& At(int id) const { return proxies[static_cast<size_t>(id)]; }
};

namespace physics_detail {

inline bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

inline std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// (snprintf rather than "(" + ...: GCC 12 at -O3 warns falsely about such concatenations.)
inline std::string Text(Vec2 v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%g, %g)", static_cast<double>(v.x), static_cast<double>(v.y));
    return buf;
}

inline std::string Text(Vec3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%g, %g, %g)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return buf;
}

inline bool SeqLess(const Collider* a, const Collider* b) {
    return a->RegistrationNumber() < b->RegistrationNumber();
}

// b2DynamicTree calls back into these with each proxy whose fat box meets the query.
template <class F>
struct QueryVisitor {
    F fn;
    bool QueryCallback(int32 proxy) {
        fn(proxy);
        return true;
    }
};
template <class F>
void ForEachInBox(const b2DynamicTree& tree, const b2AABB& box, F fn) {
    QueryVisitor<F> v{fn};
    tree.Query(&v, box);
}

template <class F>
struct RayVisitor {
    F fn;
    float RayCastCallback(const b2RayCastInput& in, int32 proxy) {
        fn(proxy);
        return in.maxFraction;  // keep going without shortening: we want every hit
    }
};

}  // namespace physics_detail
}  // namespace rt
