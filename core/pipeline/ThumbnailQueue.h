#pragma once
#include <list>
#include <unordered_map>
#include <vector>

#include "core/tools/PipelineScope.h"
#include "platform/sync/CriticalSection.h"

// The thumbnail requests (tools the render thread renders one after another, not owned) and the
// objects the user interface gave up while a request may still be rendering them (owned, deleted
// after the pass). Every operation takes the queue lock it is given, and only that lock.
// A pass runs from the first request Next hands out to the DeleteDeferred that ends it.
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
    // The queue owns the object from here on. Deleted at once when no pass runs and no request for it
    // is left, since then no render can hold it: a library reloaded again and again with no render
    // between (a render thread that is busy or gone) does not pile up its old looks.
    void DeferDelete(ToolBase* object);
    // Deletes the deferred objects in the order they were given up; the pass, if one ran, is over.
    void DeleteDeferred();
    // The objects waiting for the end of a pass.
    size_t DeferredCount() const;

private:
    void Forget(const ToolBase* tool);  // one request for the tool is gone; the lock is held

    CriticalSection& lock_;
    std::list<ToolBase*> requests_;
    std::vector<ToolBase*> deferred_;
    std::unordered_map<const ToolBase*, int> queued_;  // the requests per tool, so a give-up need not search
    bool passRunning_ = false;
};
