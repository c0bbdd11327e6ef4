// 'ouga' OutputGamma: model.
#pragma once

#include "core/tools/ToolBase.h"

namespace Algorithm {

// Declares the two-value ouga tool; it overrides cloning, GPU program building, CPU rendering and
// DefaultValue, and its Clone copies through CopyAllFrom rather than CloneByConstruction.
class OutputGamma : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'ouga';
    static constexpr int kValueCount = 2;

    OutputGamma();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
    double DefaultValue(int index) const override;
};

}  // namespace Algorithm
