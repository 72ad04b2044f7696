// The raster workers are sized by the cores this process may run on: pinned to fewer cores than the
// machine has (as CI pins a run to two), the count must follow the pin.
#include <gtest/gtest.h>

#include <sched.h>

#include "runtime/core/usable_cores.hpp"

namespace rt::test {
namespace {

TEST(UsableCores, FollowsTheAffinityMaskNotTheMachine) {
    cpu_set_t all;
    CPU_ZERO(&all);
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(UsableCores(), CPU_COUNT(&all));
    int first = 0;
    while (!CPU_ISSET(first, &all)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const int pinned = UsableCores();
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(pinned, 1);
}

}  // namespace
}  // namespace rt::test
