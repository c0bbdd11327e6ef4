/*
 * Holds the render thread's thumbnail requests in arrival order, with a count per tool, and holds
 * back the deletion of objects that a request or a running pass may still use. Queue and Cancel
 * add and withdraw entries. Next hands the oldest entry to the pass and marks the pass running.
 * DeferDelete parks given-up objects until DeleteDeferred frees them and ends the pass.
 */
#include "core/pipeline/ThumbnailQueue.h"

#include <algorithm>

#include "core/tools/ToolBase.h"

void ThumbnailQueue::Queue(ToolBase* tool) {
    CriticalSectionLock hold(lock_);
    requests_.push_back(tool);
    ++queued_[tool];
}

void ThumbnailQueue::Forget(const ToolBase* tool) {
    const auto entry = queued_.find(tool);
    if (entry != queued_.end() && --entry->second <= 0) queued_.erase(entry);
}

void ThumbnailQueue::Cancel(ToolBase* tool) {
    CriticalSectionLock hold(lock_);
    if (queued_.count(tool) == 0) return;  // a chain's tools going at once need not search the queue
    const auto last = std::find(requests_.rbegin(), requests_.rend(), tool);
    if (last == requests_.rend()) return;
    // std::next(last).base() is the forward iterator of the element that last points at, so the
    // latest entry is the one erased.
    requests_.erase(std::next(last).base());
    Forget(tool);
}

PipelineScope::ToolBase* ThumbnailQueue::Next() {
    CriticalSectionLock hold(lock_);
    if (requests_.empty()) return nullptr;
    ToolBase* tool = requests_.front();
    requests_.pop_front();
    Forget(tool);
    passRunning_ = true;
    return tool;
}

void ThumbnailQueue::DeferDelete(ToolBase* object) {
    {
        CriticalSectionLock hold(lock_);
        if (passRunning_ || queued_.count(object) != 0) {
            deferred_.push_back(object);
            return;
        }
    }
    delete object;
}

void ThumbnailQueue::DeleteDeferred() {
    CriticalSectionLock hold(lock_);
    for (ToolBase*& object : deferred_) {
        delete object;
        object = nullptr;
    }
    deferred_.clear();  // keeps its storage for the next pass
    passRunning_ = false;
}

size_t ThumbnailQueue::DeferredCount() const {
    CriticalSectionLock hold(lock_);
    return deferred_.size();
}
