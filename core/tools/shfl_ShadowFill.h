// 'shfl' ShadowFill: model.
#pragma once

#include "core/tools/ToolBase.h"
#include "core/tools/CurveTableCache.h"

namespace Algorithm {

// Declares the four-value shfl tool with overrides for cloning, GPU program building and CPU
// rendering, plus a public CurveTableCache member held by each instance.
class ShadowFill : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'shfl';
    static constexpr int kValueCount = 4;

    ShadowFill();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;

    CurveTableCache curveCache;
};

}  // namespace Algorithm
