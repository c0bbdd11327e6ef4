/*
 * Checks reading and setting environment variables. An unset variable reads as nullopt, and one
 * set to the empty string reads as an empty string. Names containing '=' and empty names are
 * refused.
 */
#include "platform/process/Environment.h"

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

TEST(Environment, ReadsSetsAndTellsUnsetFromEmpty) {
    TestSupport::ScopedEnv clean("RZ_ENV_PROBE", std::nullopt);
    EXPECT_EQ(Platform::GetEnvironmentVariable("RZ_ENV_PROBE"), std::nullopt);
    EXPECT_TRUE(Platform::SetEnvironmentVariable("RZ_ENV_PROBE", ""));
    EXPECT_EQ(Platform::GetEnvironmentVariable("RZ_ENV_PROBE"), std::string());
    EXPECT_TRUE(Platform::SetEnvironmentVariable("RZ_ENV_PROBE", "TRUE"));
    EXPECT_EQ(Platform::GetEnvironmentVariable("RZ_ENV_PROBE"), std::string("TRUE"));
    // A name the environment cannot hold is refused, not half set.
    EXPECT_FALSE(Platform::SetEnvironmentVariable("RZ=PROBE", "1"));
    EXPECT_FALSE(Platform::SetEnvironmentVariable("", "1"));
}
