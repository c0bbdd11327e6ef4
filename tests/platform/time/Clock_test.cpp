/*
 * Checks that MilliSeconds rises by at least a slept 30 ms, yet by well under five seconds.
 */
#include "platform/time/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

TEST(Clock, CountsMillisecondsForward) {
    const uint32_t start = Platform::MilliSeconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const uint32_t elapsed = Platform::MilliSeconds() - start;
    EXPECT_GE(elapsed, 30u);
    EXPECT_LT(elapsed, 5000u);
}
