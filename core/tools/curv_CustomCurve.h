// 'curv' CustomCurve: model.
#pragma once

#include "core/tools/ToolBase.h"
#include "core/tools/CurveTableCache.h"

namespace Algorithm {

class CustomCurve : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'curv';
    static constexpr int kValueCount = 37;

    CustomCurve();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;

    CurveTableCache curveCache;
};

}  // namespace Algorithm
