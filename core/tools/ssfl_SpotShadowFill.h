// 'ssfl' SpotShadowFill: model.
#pragma once

#include "core/tools/ToolBase.h"
#include "core/tools/CurveTableCache.h"

namespace Algorithm {

// Declares the ssfl tool with ten values and overrides for cloning, GPU program building and CPU
// rendering, plus a public CurveTableCache member held by each instance.
class SpotShadowFill : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'ssfl';
    static constexpr int kValueCount = 10;

    SpotShadowFill();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;

    CurveTableCache curveCache;
};

}  // namespace Algorithm
