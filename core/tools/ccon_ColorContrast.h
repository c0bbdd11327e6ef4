// 'ccon' ColorContrast: model.
#pragma once

#include "core/tools/ToolBase.h"

namespace Algorithm {

// Five-value kind with a GPU program and a CPU render; the .cpp adds only construction and a
// by-construction Clone.
class ColorContrast : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'ccon';
    static constexpr int kValueCount = 5;

    ColorContrast();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
};

}  // namespace Algorithm
