#pragma once
#include <cstdint>
#include <memory>

#include "core/tools/ToolBase.h"

namespace SampleLook {

// A whole look (its tools and its input tool) as one thumbnail request: its thumbnail starts as a
// copy of the sample image, and the Pipeline's thumbnail pass turns it into the look applied to the
// sample. It never enters the chain. Each entry of the look library owns one and gives it up only
// through Release, never by deleting it: the render thread may be rendering it.
class Builder : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'look';
    static constexpr int32_t kThumbnailFlags = 6;  // 4: the builder converts from and to 2.2 itself

    PipelineScope::ToolList tools;  // the look's chain
    bool pending = true;            // the thumbnail holds a fresh copy of the sample that waits for a render
    ToolId inputToolId = 0;         // of the look file's input and output tools; 0 when it has none
    ToolId outputToolId = 0;
    std::unique_ptr<PipelineScope::ToolBase> inputTool;  // at its defaults, from inputToolId

    Builder();
    ~Builder() override;

    // When pending: clears the flag, queues the builder for the thumbnail pass and wakes the render
    // thread; true when a request was made.
    bool RequestThumbnail();
    // Cancels every request this builder still has in the queue: its thumbnail is about to become a
    // fresh copy of the sample, which one render must turn into the look, not two.
    void WithdrawRequests();
    // Cancels every request this builder still has in the queue and hands it to the Pipeline, which
    // deletes it after its current thumbnail pass. Without a Pipeline it is deleted at once.
    static void Release(Builder* builder);

    PipelineScope::ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;

private:
    int queued_ = 0;  // requests made; Release cancels as many (cancelling an absent one does nothing)
};

}  // namespace SampleLook
