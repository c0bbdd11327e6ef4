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

TEST(ThumbnailQueue, DeferredObjectsLiveUntilDeleteDeferred) {
    CriticalSection lock;
    ThumbnailQueue queue(lock);
    PipelineScope::ToolBase* given = CreateTool('expo');
    queue.Queue(given);
    queue.Cancel(given);
    queue.DeferDelete(given);
    given->values[0] = 1.5;  // still alive: ASan would flag an early delete
    queue.DeleteDeferred();
    queue.DeleteDeferred();  // an empty list is fine
    queue.DeferDelete(CreateTool('cont'));  // the destructor deletes what is left
}
