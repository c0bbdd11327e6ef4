#include "app/model/Registry.h"

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace {

// A change whose write fails is lost: the editor is told at the first failure, and not once per value
// while the store stays unwritable; a start-up notice already said so for the whole run.
TEST(Registry, AFailedWriteIsToldOncePerSpellOfFailures) {
    TestSupport::ScopedUserFolders folders;
    int told = 0;
    // More than the store takes in one file: refused without touching it.
    const std::vector<uint8_t> tooLarge(800 * 1024, 0x5A);
    const auto writes = [&](std::initializer_list<bool> fits) {
        for (bool ok : fits) {
            if (ok) WriteRegistryDword("RunCount", 1);
            else WriteRegistryBinary("Huge", tooLarge);
        }
        return told;
    };
    SetRegistryWriteFailureReport([&] { ++told; }, false);
    EXPECT_EQ(writes({true}), 0);
    EXPECT_EQ(writes({false}), 1);
    EXPECT_EQ(writes({false, false}), 1);
    EXPECT_EQ(writes({true, false}), 2);
    told = 0;
    SetRegistryWriteFailureReport([&] { ++told; }, true);
    EXPECT_EQ(writes({false}), 0);
    EXPECT_EQ(ReadRegistryDword("RunCount"), 1);
    SetRegistryWriteFailureReport({}, false);
    EXPECT_EQ(writes({false}), 0);
}

}  // namespace
