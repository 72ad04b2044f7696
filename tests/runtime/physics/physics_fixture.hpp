#pragma once
// A world with a physics service and helpers that put colliders on new objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/physics/box_collider.hpp"
#include "runtime/physics/circle_collider.hpp"
#include "runtime/physics/physics_world.hpp"
#include "runtime/physics/polygon_collider.hpp"
#include "runtime/scene/world.hpp"

namespace rt::testing {

struct Pose {
    Vec3 position{};
    Vec3 euler{};  // degrees
    Vec3 scale{1, 1, 1};
};

class PhysicsTest : public ::testing::Test {
protected:
    World world;
    PhysicsWorld& physics = PhysicsWorld::Of(world);

    // Everything goes at once (as on a scene change), so no exit reaches a listener's journal after
    // the derived fixture that owns it is gone.
    void TearDown() override { world.DestroySceneNow(); }

    Node* MakeNode(const std::string& name, const Pose& pose = {}, Node* parent = nullptr) {
        Node* n = world.CreateNode(name, parent);
        n->SetLocalPosition(pose.position);
        n->SetLocalEuler(pose.euler);
        n->SetLocalScale(pose.scale);
        return n;
    }
    // The fields are set before the collider wakes, as the scene loader does.
    BoxCollider* AddBox(const std::string& name, Vec2 size, const Pose& pose = {}, Vec2 offset = {}, Node* parent = nullptr) {
        Node* n = MakeNode(name, pose, parent);
        world.SuspendWaking();
        auto* c = n->AddComponent<BoxCollider>();
        c->SetSize(size);
        c->SetOffset(offset);
        world.ResumeWaking();
        return c;
    }
    CircleCollider* AddCircle(const std::string& name, float radius, const Pose& pose = {}, Vec2 offset = {}) {
        Node* n = MakeNode(name, pose);
        world.SuspendWaking();
        auto* c = n->AddComponent<CircleCollider>();
        c->SetRadius(radius);
        c->SetOffset(offset);
        world.ResumeWaking();
        return c;
    }
    PolygonCollider* AddPolygon(const std::string& name, std::vector<Vec2> points, const Pose& pose = {}) {
        Node* n = MakeNode(name, pose);
        world.SuspendWaking();
        auto* c = n->AddComponent<PolygonCollider>();
        c->SetPoints(std::move(points));
        world.ResumeWaking();
        return c;
    }
    std::vector<Collider*> AtPoint(Vec2 p, const QueryFilter& f = {}) {
        std::vector<Collider*> out;
        physics.OverlapPoint(p, out, f);
        return out;
    }
    std::vector<Collider*> InCircle(Vec2 c, float r, const QueryFilter& f = {}) {
        std::vector<Collider*> out;
        physics.OverlapCircle(c, r, out, f);
        return out;
    }
    std::vector<std::string> Names(const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->GetNode().Name());
        return out;
    }
    std::vector<std::string> HitNames(const std::vector<RayHit>& hits) {
        std::vector<std::string> out;
        for (const RayHit& h : hits) out.push_back(h.collider->GetNode().Name());
        return out;
    }
};

}  // namespace rt::testing
