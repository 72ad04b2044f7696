// The lifecycle and frame-order contracts that game components rely on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/log.hpp"
#include "runtime/scene/registry.hpp"
#include "runtime/scene/world.hpp"

namespace rt {
namespace {

// Set to the running fixture's journal and null between tests. Probes then note nothing, which
// also covers callbacks made while the fixture's world is destroyed after TearDown.
std::vector<std::string>* gJournal = nullptr;

// Notes "label.callback" for each lifecycle call. The hooks run after their own entry is written,
// so whatever a hook sets off appears later in the journal.
class Probe : public Component {
    RT_COMPONENT(Probe)
public:
    std::string label = "p";
    std::function<void(Probe&)> onUpdate;
    std::function<void(Probe&)> onStart;
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override {
        Note("Start");
        if (onStart) onStart(*this);
    }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) {
        if (gJournal) gJournal->push_back(label + "." + what);
    }
};

// Throws on each Update, to show what one failing component does to the rest of the frame.
class Thrower : public Component {
    RT_COMPONENT(Thrower)
public:
    void Update() override { throw std::runtime_error("boom"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { gJournal = &journal; }
    void TearDown() override { gJournal = nullptr; }
    // Waking is held back while the label is set, so the journal shows the label from Awake on.
    Probe* AddProbe(Node* n, std::string label) {
        // Without the hold, Awake and OnEnable could be noted under the default label "p" before
        // the real label is set.
        n->GetWorld().SuspendWaking();
        auto* p = n->AddComponent<Probe>();
        p->label = std::move(label);
        n->GetWorld().ResumeWaking();
        return p;
    }
    // Declared before the world so that it is destroyed after it.
    std::vector<std::string> journal;
    World world;
};

TEST_F(LifecycleTest, SceneLoadedTogetherWakesInSceneOrderThenStartsBeforeFirstUpdate) {
    world.SuspendWaking();
    Node* a = world.CreateNode("A");
    Node* b = world.CreateNode("B", a);
    Node* c = world.CreateNode("C");
    // Labels are set after waking would have happened, so use the node names instead.
    b->AddComponent<Probe>()->label = "b";
    a->AddComponent<Probe>()->label = "a";
    c->AddComponent<Probe>()->label = "c";
    EXPECT_TRUE(journal.empty()) << "nothing wakes while waking is suspended";
    world.ResumeWaking();
    world.Frame(1.0 / 60);
    // Components were attached b, a, c: wake follows creation order of the nodes they were attached in.
    std::vector<std::string> expected{"b.Awake", "b.OnEnable", "a.Awake", "a.OnEnable", "c.Awake", "c.OnEnable",
                                      "b.Start",  "a.Start",     "c.Start",  "b.Update",    "a.Update",  "c.Update",
                                      "b.LateUpdate", "a.LateUpdate", "c.LateUpdate"};
    // Start, Update and LateUpdate are separate passes over all three components, whereas Awake
    // and OnEnable run as a pair for one component before the next one wakes.
    EXPECT_EQ(journal, expected);
}

TEST_F(LifecycleTest, ComponentCreatedDuringUpdateWakesAtOnceAndStartsNextFrame) {
    Node* n = world.CreateNode("N");
    Probe* p = AddProbe(n, "first");
    Probe* made = nullptr;
    p->onUpdate = [&](Probe& self) {
        // The guard makes one late probe in the first frame; the second frame must not add
        // another.
        if (!made) made = AddProbe(self.GetNode().GetWorld().CreateNode("Late"), "late");
    };
    world.Frame(1.0 / 60);
    // The late probe wakes between the first probe's Update and LateUpdate but gets no Start,
    // Update or LateUpdate in this frame.
    std::vector<std::string> frame1{"first.Awake", "first.OnEnable", "first.Start", "first.Update",
                                    "late.Awake", "late.OnEnable", "first.LateUpdate"};
    EXPECT_EQ(journal, frame1);
    journal.clear();
    world.Frame(1.0 / 60);
    // Two frames of 1/60 s add up to about 0.033 s, enough for one fixed step of 0.02 s. That step
    // comes before the late probe's Start, so the late probe has no FixedUpdate here.
    std::vector<std::string> frame2{"first.FixedUpdate", "late.Start", "first.Update", "late.Update", "first.LateUpdate", "late.LateUpdate"};
    EXPECT_EQ(journal, frame2);
}

TEST_F(LifecycleTest, DeactivationDisablesAndDestroyIsDeferredToEndOfFrame) {
    Node* n = world.CreateNode("N");
    Probe* p = AddProbe(n, "p");
    world.Frame(1.0 / 60);
    journal.clear();
    n->SetActive(false);
    // OnDisable runs inside SetActive, without waiting for a frame.
    EXPECT_EQ(journal, std::vector<std::string>{"p.OnDisable"});
    world.Frame(1.0 / 60);
    EXPECT_EQ(journal, std::vector<std::string>{"p.OnDisable"}) << "inactive components get no steps";
    journal.clear();
    // Reactivating gives OnEnable again, but neither Awake nor Start is repeated.
    n->SetActive(true);
    Handle<Node> hn = n;
    Handle<Probe> hp = p;
    world.Destroy(n);
    EXPECT_TRUE(hn) << "destroy is deferred";
    world.Frame(1.0 / 60);
    EXPECT_EQ(journal, (std::vector<std::string>{"p.OnEnable", "p.OnDisable", "p.OnDestroy"}))
        << "a node being destroyed gets no more steps";
    EXPECT_FALSE(hn);
    EXPECT_FALSE(hp);
}

TEST_F(LifecycleTest, ThrowIsLoggedWithComponentAndObjectAndFrameGoesOn) {
    LogCapture log;
    Node* n = world.CreateNode("Broken");
    n->AddComponent<Thrower>();
    AddProbe(world.CreateNode("Fine"), "fine");
    world.Frame(1.0 / 60);
    world.Frame(1.0 / 60);
    // Two frames give two log lines, so a component that throws is not switched off, and the probe
    // on the other node keeps its Update in both frames.
    EXPECT_EQ(log.Count("Update of Thrower on 'Broken' threw: boom"), 2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "fine.Update"), 2);
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTimeWithCapAndStepLimit) {
    AddProbe(world.CreateNode("N"), "p");
    auto fixedCount = [&] { return std::count(journal.begin(), journal.end(), "p.FixedUpdate"); };
    world.Frame(0.1);  // 5 fixed steps owed
    // The steps owed in this frame are not saved up for the probe: the next frame gives it 5, not
    // 10.
    EXPECT_EQ(fixedCount(), 0) << "no fixed step before Start";
    journal.clear();
    world.Frame(0.1);
    EXPECT_EQ(fixedCount(), 5 + 0);
    journal.clear();
    world.Frame(10.0);  // capped at 1/3 s, and at most 8 steps
    EXPECT_FLOAT_EQ(world.GetTime().deltaTime, 1.0f / 3.0f);
    // A third of a second owes 16 steps of 0.02 s, and the limit lets 8 of them run.
    EXPECT_EQ(fixedCount(), 8);
    journal.clear();
    world.SetTimeScale(0);
    world.Frame(0.1);
    // At scale 0 no new steps are owed, and the steps cut off by the limit are not made up here
    // either.
    EXPECT_EQ(fixedCount(), 0);
}

}  // namespace
}  // namespace rt
