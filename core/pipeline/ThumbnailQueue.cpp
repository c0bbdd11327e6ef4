#include "core/pipeline/ThumbnailQueue.h"

#include <algorithm>

#include "core/tools/ToolBase.h"

void ThumbnailQueue::Queue(ToolBase* tool) {
    CriticalSectionLock hold(lock_);
    requests_.push_back(tool);
}

void ThumbnailQueue::Cancel(ToolBase* tool) {
    CriticalSectionLock hold(lock_);
    const auto last = std::find(requests_.rbegin(), requests_.rend(), tool);
    if (last != requests_.rend()) requests_.erase(std::next(last).base());
}

PipelineScope::ToolBase* ThumbnailQueue::Next() {
    CriticalSectionLock hold(lock_);
    if (requests_.empty()) return nullptr;
    ToolBase* tool = requests_.front();
    requests_.pop_front();
    return tool;
}

void ThumbnailQueue::DeferDelete(ToolBase* object) {
    CriticalSectionLock hold(lock_);
    deferred_.push_back(object);
}

void ThumbnailQueue::DeleteDeferred() {
    CriticalSectionLock hold(lock_);
    for (ToolBase*& object : deferred_) {
        delete object;
        object = nullptr;
    }
    deferred_.clear();  // keeps its storage for the next pass
}
