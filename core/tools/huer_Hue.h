// 'huer' Hue: model.
#pragma once

#include "core/tools/ToolBase.h"

namespace Algorithm {

// Declares the single-value huer tool, with overrides for cloning, GPU program building and CPU
// rendering, and no DefaultValue override of its own.
class Hue : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'huer';
    static constexpr int kValueCount = 1;

    Hue();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
};

}  // namespace Algorithm
