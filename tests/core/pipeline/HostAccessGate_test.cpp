// The gate between processor steps and a host's frames: steps never wait for each other, a block
// waits for the steps in host memory and turns later ones away.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/pipeline/HostAccessGate.h"

TEST(HostAccessGate, BlockWaitsForStepsInHostMemoryAndRefusesLaterOnes) {
    HostAccessGate gate;
    std::atomic<bool> stepsDone{false};
    bool doneWhenBlockReturned = false;
    std::thread blocker;
    {
        // Steps on many bands at once.
        HostAccessGate::Access first(gate), second(gate);
        ASSERT_TRUE(first);
        ASSERT_TRUE(second);
        blocker = std::thread([&] {
            gate.Block();
            doneWhenBlockReturned = stepsDone.load();
        });
        while (!gate.Blocked()) std::this_thread::yield();
        {
            // A step turned away must not count as one of the steps the block waits for.
            HostAccessGate::Access late(gate);
            EXPECT_FALSE(late);
        }
        stepsDone = true;
    }
    blocker.join();
    EXPECT_TRUE(doneWhenBlockReturned);
    EXPECT_FALSE(HostAccessGate::Access(gate));
    // With no step in host memory the block returns at once.
    gate.Block();
    gate.Unblock();
    EXPECT_TRUE(HostAccessGate::Access(gate));
}
