// Multicast events: the order listeners run in, and listeners that change the list while it is raised.
#include "runtime/core/event.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/core/log.hpp"
#include "scene/allocation_counter.hpp"

namespace rt {
namespace {

struct Listener {
    std::vector<std::string>* calls = nullptr;
    std::string name;
    void Heard(int v) { calls->push_back(name + std::to_string(v)); }
    void Throws(int) { throw std::runtime_error("broken " + name); }
    void ThrowsAnything(int) { throw 42; }
    std::string Describe() const { return "Listener '" + name + "'"; }
};

TEST(Event, ListenersRunInTheOrderTheySubscribed) {
    std::vector<std::string> calls;
    Listener a{&calls, "a"}, b{&calls, "b"};
    Event<int> e;
    e.Add(&a, &Listener::Heard);
    e.Add([&](int v) { calls.push_back("l" + std::to_string(v)); });
    e.Add(&b, &Listener::Heard);
    e.Add(&a, &Listener::Heard);
    e.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "l1", "b1", "a1"}));
    // Removing takes away one registration, the first.
    calls.clear();
    e.Remove(&a, &Listener::Heard);
    e.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"l2", "b2", "a2"}));
}

// A listener that removes a later one stops it at once; one it adds waits for the next raise.
TEST(Event, ChangesDuringARaiseApplyAtOnceForRemovalsAndNextTimeForAdditions) {
    std::vector<std::string> calls;
    Listener late{&calls, "late"}, added{&calls, "added"};
    Event<int> e;
    e.Add([&](int) {
        e.Remove(&late, &Listener::Heard);
        e.Add(&added, &Listener::Heard);
    });
    e.Add(&late, &Listener::Heard);
    e.Raise(1);
    EXPECT_TRUE(calls.empty());
    e.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"added2"}));
    EXPECT_EQ(e.Count(), 3);  // the first listener, and the two it has added
}

// A throwing listener is logged against itself and the raise goes on; the event is not left half-raised:
// a listener removed afterwards no longer runs, and one added afterwards runs on the next raise.
TEST(Event, AThrowingListenerIsLoggedWithItsOwnerAndTheOthersStillRun) {
    struct Case {
        const char* name;
        void (Listener::*throws)(int);
        const char* logged;
    };
    for (const Case& c :
         {Case{"exception", &Listener::Throws, "event listener of Listener 'bad' threw: broken bad"},
          Case{"anything", &Listener::ThrowsAnything,
               "event listener of Listener 'bad' threw: unknown exception"}}) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> calls;
        Listener bad{&calls, "bad"}, after{&calls, "after"}, late{&calls, "late"};
        Event<int> e;
        e.Add(&bad, c.throws);
        e.Add(&after, &Listener::Heard);
        LogCapture log;
        EXPECT_NO_THROW(e.Raise(1));
        EXPECT_EQ(calls, (std::vector<std::string>{"after1"}));
        EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>{c.logged}));

        calls.clear();
        e.Remove(&after, &Listener::Heard);
        e.Add(&late, &Listener::Heard);
        e.Raise(2);
        EXPECT_EQ(calls, (std::vector<std::string>{"late2"}));
        EXPECT_EQ(e.Count(), 2);
    }
}

// Raising calls each listener where it is stored: no copy of a std::function per listener per raise
// (a member listener's callable is too big for std::function's inline buffer).
TEST(Event, RaisingDoesNotAllocate) {
    std::vector<std::string> calls;
    calls.reserve(64);
    Listener a{&calls, "a"}, b{&calls, "b"};
    Event<int> e;
    e.Add(&a, &Listener::Heard);
    e.Add(&b, &Listener::Heard);
    e.Raise(0);
    calls.clear();
    const uint64_t before = bench::AllocationCount();
    for (int i = 0; i < 10; ++i) e.Raise(1);
    EXPECT_EQ(bench::AllocationCount() - before, 0u);
}

// Listeners belong to whoever subscribed them: a copy of the event (a copied component's) has none,
// and the original keeps its own.
TEST(Event, ACopyStartsWithoutListeners) {
    std::vector<std::string> calls;
    Listener a{&calls, "a"};
    Event<int> e;
    e.Add(&a, &Listener::Heard);
    Event<int> copy(e);
    EXPECT_EQ(copy.Count(), 0);
    copy.Raise(1);
    EXPECT_TRUE(calls.empty());
    Event<int> assigned;
    assigned.Add(&a, &Listener::Heard);
    assigned = e;
    EXPECT_EQ(assigned.Count(), 0);
    e.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2"}));
}

// A listener may raise the event again (a nested raise) and subscribe others meanwhile: each
// listener runs once per raise, the new one from the first raise that starts after the outer one ends.
TEST(Event, ANestedRaiseRunsTheListenersOfItsOwnTime) {
    std::vector<std::string> calls;
    Listener added{&calls, "added"};
    Event<int> e;
    bool nested = false;
    e.Add([&](int v) {
        calls.push_back("outer" + std::to_string(v));
        if (nested) return;
        nested = true;
        e.Add(&added, &Listener::Heard);
        e.Raise(v + 10);
    });
    e.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer1", "outer11"}));
    calls.clear();
    e.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer2", "added2"}));
}

}  // namespace
}  // namespace rt
