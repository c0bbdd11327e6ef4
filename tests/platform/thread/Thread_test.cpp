#include "platform/thread/Thread.h"

#include <gtest/gtest.h>

#include <atomic>

#include "platform/sync/Event.h"

using Platform::Thread;

TEST(Thread, RunsItsBodyAndIsWaitedForWithALimit) {
    Platform::Event release;
    std::atomic<bool> ran{false};
    Thread thread;
    EXPECT_TRUE(thread.Wait(0)) << "nothing started";
    ASSERT_TRUE(thread.Start([&] {
        release.Wait();
        ran = true;
    }, Thread::Priority::TimeCritical));  // whatever the privileges, the thread starts
    EXPECT_FALSE(thread.Start([] {})) << "one thread per object";
    EXPECT_FALSE(thread.Wait(30)) << "still blocked";
    release.Set();
    EXPECT_TRUE(thread.Wait(5000));
    EXPECT_TRUE(ran);
    EXPECT_FALSE(thread.Started());
    EXPECT_TRUE(thread.Wait(0));
}

TEST(Thread, AnOwnerGoingFirstLeavesARunningThreadAlone) {
    auto release = std::make_shared<Platform::Event>(true, false);
    auto done = std::make_shared<Platform::Event>(true, false);
    {
        Thread thread;
        ASSERT_TRUE(thread.Start([release, done] {
            release->Wait();
            done->Set();
        }));
    }
    release->Set();
    EXPECT_TRUE(done->Wait(5000));
}
