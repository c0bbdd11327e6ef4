#include "lookfiles/SampleLook.h"

#include <cstring>

#include "core/pipeline/Pipeline.h"

namespace SampleLook {

Builder::Builder() : ToolBase(kId, 0, 0) { thumbnailFlags = kThumbnailFlags; }

Builder::~Builder() = default;

bool Builder::RequestThumbnail() {
    if (!pending || !Pipeline::Exists()) return false;
    pending = false;
    Pipeline& pipeline = Pipeline::Instance();
    pipeline.QueueThumbnail(this);
    ++queued_;
    pipeline.RequestRender(6, 1);
    return true;
}

void Builder::Release(Builder* builder) {
    if (!builder) return;
    if (!Pipeline::Exists()) {
        delete builder;  // no Pipeline, no render thread
        return;
    }
    builder->WithdrawRequests();
    Pipeline::Instance().DeferDelete(builder);
}

void Builder::WithdrawRequests() {
    if (!Pipeline::Exists()) return;
    Pipeline& pipeline = Pipeline::Instance();
    // A cancel removes one request, so one per request made leaves none that could reach the pass
    // later: after a deferred delete, or on pixels already rendered.
    for (; queued_ > 0; --queued_) pipeline.CancelThumbnail(this);
}

PipelineScope::ToolBase* Builder::Clone() const {
    auto* copy = new (std::nothrow) Builder();
    if (!copy) return nullptr;
    copy->thumbnailFlags = 0;
    copy->toolId = toolId;
    copy->flags = flags;
    copy->bypassed = bypassed;
    std::memcpy(copy->customName, customName, sizeof customName);
    copy->values = values;
    copy->pending = false;
    return copy;
}

}  // namespace SampleLook
