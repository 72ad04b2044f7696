/*
 * Checks that reports posted to the queue wait for Drain() and then run in posting order, even
 * when they come from another thread.
 */
#include <gtest/gtest.h>

#include <thread>

#include "runtime/ads/ad_event_queue.hpp"

namespace rt {
namespace {

TEST(AdEventQueue, ReportsPostedFromAnotherThreadRunOnDrainInOrder) {
    AdEventQueue queue;
    std::vector<int> ran;
    std::thread network([&] {
        for (int i = 0; i < 100; ++i) queue.Post([&ran, i] { ran.push_back(i); });
    });
    // Joining first means all 100 posts are done, so the count is exact.
    network.join();
    EXPECT_TRUE(ran.empty()) << "nothing runs before the main thread drains";
    EXPECT_EQ(queue.Drain(), 100);
    ASSERT_EQ(ran.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(ran[i], i);
}

TEST(AdEventQueue, AReportPostedWhileDrainingWaitsForTheNextDrain) {
    AdEventQueue queue;
    int second = 0;
    // The inner report arrives during the drain and must not extend it.
    queue.Post([&] { queue.Post([&] { ++second; }); });
    EXPECT_EQ(queue.Drain(), 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(queue.Pending(), 1u);
    EXPECT_EQ(queue.Drain(), 1);
    EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace rt
