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

    // The exponent of the space the curve works in ("Gamma Space:", value 36), as both renders use
    // it. The stored default is 0 (the panel starts at 2.2); 0, below 0 or not finite as a float would
    // turn every pixel into 0, 1 or NaN, so such a space means no space: 1.
    float GammaSpace() const;

    CurveTableCache curveCache;
};

}  // namespace Algorithm
