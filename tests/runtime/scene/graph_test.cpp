// Scene graph contracts: transforms, re-parenting, look-ups, copies.
#include <gtest/gtest.h>

#include "runtime/scene/registry.hpp"
#include "runtime/scene/world.hpp"

namespace rt {
namespace {

// Carries a single handle, a list of handles and a plain value, which a copy has to treat
// differently. Describe names the three fields for the registry.
class Holder : public Component {
    RT_COMPONENT(Holder)
public:
    Handle<Node> target;
    std::vector<Handle<Node>> many;
    int value = 0;
    static void Describe(KindBuilder<Holder>& k) {
        k.Field("target", &Holder::target).Field("many", &Holder::many).Field("value", &Holder::value);
    }
};

TEST(SceneGraph, ReparentingKeepsWorldPositionRotationAndScale) {
    World w;
    Node* parent = w.CreateNode("P");
    parent->SetPosition({2, 3, 0});
    parent->SetEuler({0, 0, 90});
    // The parent is moved, turned and scaled, so keeping the world pose means recomputing the
    // child's local values: world scale 1 under a parent of scale 2 becomes local 0.5.
    parent->SetLocalScale({2, 2, 2});
    Node* n = w.CreateNode("N");
    n->SetPosition({1, 1, 0});
    n->SetEuler({0, 0, 30});
    n->SetLocalScale({1, 1, 1});
    n->SetParent(parent);
    EXPECT_TRUE(NearlyEqual(n->Position(), Vec3{1, 1, 0}));
    EXPECT_TRUE(NearlyEqual(n->Rotation(), Quat::Euler(0, 0, 30)));
    EXPECT_TRUE(NearlyEqual(n->LossyScale(), Vec3{1, 1, 1}));
    EXPECT_TRUE(NearlyEqual(n->LocalScale(), Vec3{0.5f, 0.5f, 0.5f}));
    n->SetParent(nullptr, /*keepWorldPose=*/false);
    // A root has no parent transform to apply, so both positions must agree after detaching.
    EXPECT_TRUE(NearlyEqual(n->Position(), n->LocalPosition()));
}

TEST(SceneGraph, EulerRoundTripsAndYRotationHalvesWidth) {
    for (Vec3 e : {Vec3{0, 0, 45}, Vec3{30, 0, 0}, Vec3{0, 60, 0}, Vec3{10, 20, 30}}) {
        Quat q = Quat::Euler(e);
        // Rotations are compared instead of angles, because different Euler triples can stand for
        // the same rotation.
        EXPECT_TRUE(NearlyEqual(Quat::Euler(q.ToEuler()), q)) << e.x << "," << e.y << "," << e.z;
    }
    Vec3 x = Quat::Euler(0, 60, 0) * Vec3{1, 0, 0};
    EXPECT_NEAR(x.x, 0.5f, 1e-5f);
}

TEST(SceneGraph, LookupsByNameTagAndKind) {
    World w;
    Node* a = w.CreateNode("A");
    Node* b = w.CreateNode("Item", a);
    Node* c = w.CreateNode("Item");
    b->SetTag("Ground");
    c->SetTag("Ground");
    // b sits under the first root and c is the second root, so b comes first.
    EXPECT_EQ(w.FindByName("Item"), b) << "first in scene order";
    auto tagged = w.FindAllWithTag("Ground");
    ASSERT_EQ(tagged.size(), 2u);
    EXPECT_EQ(tagged[0], b);
    b->SetActive(false);
    // Inactive nodes drop out of name and tag look-ups, which leaves c.
    EXPECT_EQ(w.FindByName("Item"), c);
    EXPECT_EQ(w.FindAllWithTag("Ground").size(), 1u);
    Holder* h = b->AddComponent<Holder>();
    EXPECT_EQ(a->GetComponentInChildren<Holder>(), nullptr) << "inactive skipped";
    EXPECT_EQ(a->GetComponentInChildren<Holder>(true), h);
    // The upward search begins at the node itself and, like the path look-up below, still finds b
    // while it is inactive.
    EXPECT_EQ(b->GetComponentInParent<Holder>(), h);
    EXPECT_EQ(w.FindByPath("A/Item"), b);
}

TEST(SceneGraph, CopiesRemapInnerReferencesAndKeepOuterOnes) {
    ComponentRegistry::Instance().Add<Holder>();
    World w;
    Node* outside = w.CreateNode("Outside");
    Node* tpl = w.CreateNode("Template");
    Node* inner = w.CreateNode("Inner", tpl);
    Holder* h = tpl->AddComponent<Holder>();
    h->target = inner;
    h->many = {inner, outside};
    h->value = 7;
    Node* copy = w.Instantiate(*tpl);
    ASSERT_NE(copy, tpl);
    Holder* hc = copy->GetComponent<Holder>();
    ASSERT_NE(hc, nullptr);
    EXPECT_EQ(hc->value, 7);
    // A handle to a node inside the template now names the matching node in the copy, while a
    // handle to a node outside it is left alone.
    EXPECT_EQ(hc->target.Get(), copy->Child(0));
    EXPECT_EQ(hc->many[0].Get(), copy->Child(0));
    EXPECT_EQ(hc->many[1].Get(), outside);
    // No frame has run, so the copy was woken within Instantiate.
    EXPECT_TRUE(hc->IsAwake());
}

TEST(SceneGraph, PersistentRootsSurviveSceneTeardown) {
    World w;
    Node* keep = w.CreateNode("Keep");
    Node* go = w.CreateNode("Go");
    // Handles can be tested after their node is gone; the raw pointer go must not be used after
    // the teardown.
    Handle<Node> hk = keep, hg = go;
    w.KeepAcrossLoads(keep);
    w.DestroySceneNow();
    EXPECT_TRUE(hk);
    EXPECT_FALSE(hg);
    EXPECT_EQ(w.FindByName("Keep"), keep);
}

}  // namespace
}  // namespace rt
