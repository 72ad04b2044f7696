// Core additions the scene loader relies on: handle fields to classes that were incomplete where
// they were described still bind by path (and refuse the wrong kind), and layer names may be added
// from a loader thread while the main thread looks them up.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "late_kind.hpp"
#include "runtime/core/log.hpp"
#include "runtime/scene/layers.hpp"
#include "test_kinds.hpp"

namespace rt::test {

// Completes the class that Pointer's handle field saw only as a declaration, then shows that scene
// data can still fill that handle. Registration runs in SetUp, before any scene text names the
// kinds. One load puts a derived LaterKind behind the handle and must succeed, and another puts a
// Holder there and must be refused. A separate test adds layer names from two threads while the
// main thread looks them up.
class LateKind : public Component {
    RT_COMPONENT(LateKind)
};
class LaterKind : public LateKind {
    RT_COMPONENT(LaterKind)
  public:
    // RegisterLateKinds does not add LateKind by itself, so this link to the base is what ties a
    // LaterKind to a handle that wants a LateKind.
    static void Describe(KindBuilder<LaterKind>& k) { k.Base<LateKind>(); }
};

void RegisterLateKinds() {
    ComponentRegistry::Instance().Add<Pointer>();
    ComponentRegistry::Instance().Add<LaterKind>();
}

namespace {

class CoreAdditionsTest : public ::testing::Test, public SceneWorld {
  protected:
    void SetUp() override { RegisterLateKinds(); }
};

TEST_F(CoreAdditionsTest, AHandleToAnIncompleteTypeBindsThroughTheKindsItsTargetDerivesFrom) {
    const FieldInfo* f =
        ComponentRegistry::Instance().FindField(*ComponentRegistry::Instance().Find("Pointer"), "late");
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->ref, nullptr);
    // An empty accepts shows that the cast-based check is missing for this field. If it were set,
    // the loads below would pass without trying the match by registered kinds.
    EXPECT_FALSE(f->ref->accepts) << "described without the complete type";
    const char* text = R"({"objects": [
        {"name": "P", "components": [{"kind": "Pointer", "fields": {"late": "../T"}}]},
        {"name": "T", "components": [{"kind": "LaterKind"}]}]})";
    // P comes before T in the text, so the reference can be bound only once both objects exist.
    // The path "../T" goes up from P to the top of the scene and down to T.
    ASSERT_TRUE(scenes->LoadTextNow(text, "late.json")) << scenes->LastError();
    EXPECT_EQ(Get<Pointer>("P")->late.Get(), At("T")->GetComponent<LaterKind>());

    LogCapture log;
    const char* wrong = R"({"objects": [
        {"name": "P", "components": [{"kind": "Pointer", "fields": {"late": "../T"}}]},
        {"name": "T", "components": [{"kind": "Holder"}]}]})";
    EXPECT_FALSE(scenes->LoadTextNow(wrong, "late.json"));
    EXPECT_EQ(log.Texts(),
              std::vector<std::string>{
                  "late.json: object 'P', component Pointer, field 'late': 'T' has no LateKind"});
}

TEST(LayersTest, NamesAddedFromTwoThreadsWhileAThirdReadsEachGetOneIndex) {
    std::vector<std::string> names;
    for (int i = 0; i < 16; ++i) names.push_back("ThreadLayer" + std::to_string(i));
    auto add = [&](int from) {
        // Both threads add all 16 names but from different starting points: the second goes 7 to
        // 15 and then 0 to 6. They therefore meet both names that are new and names the other
        // thread has just added.
        for (int i = 0; i < 16; ++i) Layers::Index(names[static_cast<size_t>((from + i) % 16)]);
    };
    std::thread a(add, 0), b(add, 7);
    // The result is ignored because a name may not be there yet; what matters is reading during
    // the writes.
    for (int i = 0; i < 2000; ++i) (void)Layers::Find(names[static_cast<size_t>(i % 16)]);
    // Both threads must be finished before the checks, which expect every name to be present.
    a.join();
    b.join();
    std::vector<int> seen;
    for (const std::string& n : names) {
        const int i = Layers::Find(n);
        ASSERT_GE(i, 0) << n;
        EXPECT_EQ(Layers::Name(i), n);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), i), 0) << "each name its own index";
        seen.push_back(i);
    }
}

}  // namespace
}  // namespace rt::test
