#include "core/pipeline/ThumbnailQueue.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/tools/ToolCatalogue.h"

TEST(ThumbnailQueue, OldestFirstAndCancelTakesTheMostRecentEntry) {
    CriticalSection lock;
    ThumbnailQueue queue(lock);
    std::unique_ptr<PipelineScope::ToolBase> a(CreateTool('expo')), b(CreateTool('cont')), c(CreateTool('satu'));
    EXPECT_EQ(queue.Next(), nullptr);
    queue.Queue(a.get());
    queue.Queue(b.get());
    queue.Queue(a.get());
    queue.Queue(c.get());
    queue.Queue(b.get());
    queue.Cancel(a.get());  // the second 'a' goes; the first stays
    queue.Cancel(c.get());
    queue.Cancel(c.get());  // nothing left to cancel
    EXPECT_EQ(queue.Next(), a.get());
    EXPECT_EQ(queue.Next(), b.get());
    EXPECT_EQ(queue.Next(), b.get());
    EXPECT_EQ(queue.Next(), nullptr);
}

// An object a pass took lives until that pass ends, whatever happened to its request; one still queued
// lives until a pass ends too. Without a pass holding it, a given-up object goes at once.
TEST(ThumbnailQueue, DeferredObjectsLiveUntilThePassThatMayHoldThemEnds) {
    CriticalSection lock;
    ThumbnailQueue queue(lock);
    PipelineScope::ToolBase* taken = CreateTool('expo');
    PipelineScope::ToolBase* other = CreateTool('cont');
    queue.Queue(taken);
    queue.Queue(other);
    ASSERT_EQ(queue.Next(), taken);  // a pass is rendering it
    queue.Cancel(taken);             // too late: nothing to cancel
    queue.DeferDelete(taken);
    queue.Cancel(other);
    queue.DeferDelete(other);  // not in the pass, but the pass runs: kept for its end
    EXPECT_EQ(queue.DeferredCount(), 2u);
    taken->values[0] = 1.5;  // still alive: ASan would flag an early delete
    queue.DeleteDeferred();
    EXPECT_EQ(queue.DeferredCount(), 0u);
    queue.DeleteDeferred();  // an empty list is fine

    PipelineScope::ToolBase* queued = CreateTool('satu');
    queue.Queue(queued);
    queue.DeferDelete(queued);  // given up without a cancel: a later pass may still take it
    EXPECT_EQ(queue.DeferredCount(), 1u);
    EXPECT_EQ(queue.Next(), queued);
    queued->values[0] = 1.5;
    queue.DeleteDeferred();

    for (int i = 0; i < 1000; ++i) {
        PipelineScope::ToolBase* idle = CreateTool('expo');
        queue.Queue(idle);
        queue.Cancel(idle);
        queue.DeferDelete(idle);
    }
    EXPECT_EQ(queue.DeferredCount(), 0u) << "no pass ran: nothing needs to wait for one";
    queue.Queue(CreateTool('cont'));  // taken and deferred: the destructor deletes what is left
    queue.DeferDelete(queue.Next());
}
