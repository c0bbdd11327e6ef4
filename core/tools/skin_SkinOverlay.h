// 'skin' SkinOverlay: model.
#pragma once

#include "core/tools/ToolBase.h"

namespace Algorithm {

// Declares the skin tool, which has no values, together with its overrides for cloning, GPU
// program building and CPU rendering.
class SkinOverlay : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'skin';
    static constexpr int kValueCount = 0;

    SkinOverlay();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
};

}  // namespace Algorithm
