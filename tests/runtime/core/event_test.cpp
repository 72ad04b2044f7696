// Multicast events: the order listeners run in, and listeners that change the list while it is raised.
#include "runtime/core/event.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rt {
namespace {

struct Listener {
    std::vector<std::string>* calls = nullptr;
    std::string name;
    void Heard(int v) { calls->push_back(name + std::to_string(v)); }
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

}  // namespace
}  // namespace rt
