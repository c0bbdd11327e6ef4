// 'star' StarFilter: model.
#pragma once

#include "core/tools/ToolBase.h"

namespace Algorithm {

class StarFilter : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'star';
    static constexpr int kValueCount = 9;

    StarFilter();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
    void RenderTiled(Pipeline& pipeline, CpuContext& context, TileProgressFn progress, double from, double to) override;

    // Working context and downsample factor of one whole-image pass; valid only inside RenderTiled.
    CpuContext* tileContext = nullptr;
    int32_t tileDownsample = 0;
};

}  // namespace Algorithm
