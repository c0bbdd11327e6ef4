// 'shol' Shoulder: model.
#pragma once

#include "core/tools/ToolBase.h"

namespace Algorithm {

// Declares the three-value shol tool, overriding cloning, GPU program building and CPU rendering;
// it declares no DefaultValue override.
class Shoulder : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'shol';
    static constexpr int kValueCount = 3;

    Shoulder();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
};

}  // namespace Algorithm
