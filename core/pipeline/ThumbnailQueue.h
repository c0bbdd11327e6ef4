#pragma once
#include <list>
#include <vector>

#include "core/tools/PipelineScope.h"
#include "platform/sync/CriticalSection.h"

// The thumbnail requests (tools the render thread renders one after another, not owned) and the
// objects the user interface gave up while a request may still be rendering them (owned, deleted
// after the pass). Every operation takes the queue lock it is given, and only that lock.
class ThumbnailQueue {
public:
    using ToolBase = PipelineScope::ToolBase;

    explicit ThumbnailQueue(CriticalSection& queueLock) : lock_(queueLock) {}
    ~ThumbnailQueue() { DeleteDeferred(); }
    ThumbnailQueue(const ThumbnailQueue&) = delete;
    ThumbnailQueue& operator=(const ThumbnailQueue&) = delete;

    // A tool queued twice is rendered twice.
    void Queue(ToolBase* tool);
    // Removes the most recent entry for the tool; earlier ones stay.
    void Cancel(ToolBase* tool);
    // The oldest entry, taken off the list; null when there is none.
    ToolBase* Next();
    // The queue owns the object from here on.
    void DeferDelete(ToolBase* object);
    // Deletes the deferred objects in the order they were given up.
    void DeleteDeferred();

private:
    CriticalSection& lock_;
    std::list<ToolBase*> requests_;
    std::vector<ToolBase*> deferred_;
};
