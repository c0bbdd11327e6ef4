// 'pola' Polarizer: model.
#pragma once

#include "core/tools/ToolBase.h"

namespace Algorithm {

// Declares the three-value pola tool, with overrides for cloning, GPU program building and CPU
// rendering; it declares no DefaultValue override.
class Polarizer : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'pola';
    static constexpr int kValueCount = 3;

    Polarizer();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
};

}  // namespace Algorithm
