#include "platform/thread/Thread.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <thread>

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

// A raised thread's render starts a team of worker threads: they run at normal priority, as threads do
// on the designed platform, rather than taking every processor from the rest of the machine.
TEST(Thread, ARaisedPriorityIsNotPassedToTheThreadsItStarts) {
    const auto Nice = [] { return getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())); };
    int raised = 0, started = 0;
    Thread thread;
    ASSERT_TRUE(thread.Start([&] {
        raised = Nice();
        std::thread([&] { started = Nice(); }).join();
    }, Thread::Priority::TimeCritical));
    ASSERT_TRUE(thread.Wait(5000));
    if (raised >= Nice()) GTEST_SKIP() << "this process may not raise a thread's priority (run as root to check)";
    EXPECT_GT(started, raised) << "the raised priority of " << raised << " passed to a thread it started";
}
