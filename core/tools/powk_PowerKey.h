// 'powk' PowerKey: model.
#pragma once

#include "core/tools/ToolBase.h"

namespace Algorithm {

// Declares the powk tool with fifty-five values and overrides for cloning, GPU program building
// and CPU rendering; it declares no DefaultValue override.
class PowerKey : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'powk';
    static constexpr int kValueCount = 55;

    PowerKey();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
};

}  // namespace Algorithm
