/*
 * Checks that CriticalSection is re-entrant for its owner and keeps other threads out until every
 * Enter has a matching Leave, and that the scoped lock releases it while an exception unwinds.
 */
#include "platform/sync/CriticalSection.h"

#include <gtest/gtest.h>

#include <thread>

TEST(CriticalSection, OwnerMayEnterAgainAndOthersWait) {
    CriticalSection cs;
    cs.Enter();
    cs.Enter();  // re-entrant, as the design's locking relies on
    bool otherGotIn = true;
    // TryEnter runs on a second thread, because the owner's own TryEnter would succeed.
    std::thread([&] { otherGotIn = cs.TryEnter(); if (otherGotIn) cs.Leave(); }).join();
    EXPECT_FALSE(otherGotIn);
    cs.Leave();
    std::thread([&] { otherGotIn = cs.TryEnter(); if (otherGotIn) cs.Leave(); }).join();
    EXPECT_FALSE(otherGotIn) << "still held once";
    cs.Leave();
    std::thread([&] { otherGotIn = cs.TryEnter(); if (otherGotIn) cs.Leave(); }).join();
    EXPECT_TRUE(otherGotIn);
}

TEST(CriticalSection, ScopedLockLeavesOnException) {
    CriticalSection cs;
    try {
        CriticalSectionLock lock(cs);
        throw 1;
    } catch (int) {
    }
    bool got = false;
    std::thread([&] { got = cs.TryEnter(); if (got) cs.Leave(); }).join();
    EXPECT_TRUE(got);
}
