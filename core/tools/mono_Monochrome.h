// 'mono' Monochrome: model.
#pragma once

#include "core/tools/ToolBase.h"

namespace Algorithm {

// Declares the three-value mono tool with overrides for cloning, GPU program building and CPU
// rendering; it declares no DefaultValue override.
class Monochrome : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'mono';
    static constexpr int kValueCount = 3;

    Monochrome();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
};

}  // namespace Algorithm
