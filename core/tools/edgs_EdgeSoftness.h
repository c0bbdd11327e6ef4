// 'edgs' EdgeSoftness: model.
#pragma once

#include "core/tools/ToolBase.h"

namespace Algorithm {

class EdgeSoftness : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'edgs';
    static constexpr int kValueCount = 6;

    EdgeSoftness();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
    void RenderTiled(Pipeline& pipeline, CpuContext& context, TileProgressFn progress, double from, double to) override;

    // Working context and downsample factor of one whole-image pass; valid only inside RenderTiled.
    CpuContext* tileContext = nullptr;
    int32_t tileDownsample = 0;
};

}  // namespace Algorithm
