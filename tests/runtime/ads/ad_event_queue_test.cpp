#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "runtime/ads/ad_event_queue.hpp"
#include "runtime/core/log.hpp"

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

// A report that throws is logged and the batch goes on; nothing of that batch runs again on the next
// drain (a reward paid twice would be a real fault).
TEST(AdEventQueue, AThrowingReportIsLoggedAndNoReportRunsTwice) {
    AdEventQueue queue;
    int rewards = 0, after = 0;
    queue.Post([&] { ++rewards; });
    queue.Post([] { throw std::runtime_error("network said no"); });
    queue.Post([] { throw 7; });
    queue.Post([&] { ++after; });
    LogCapture log;
    EXPECT_NO_THROW(queue.Drain());
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"ads: a report of the ad network threw: network said no",
                                        "ads: a report of the ad network threw: unknown exception"}));
    EXPECT_EQ(queue.Drain(), 0);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(after, 1);
}

}  // namespace
}  // namespace rt
