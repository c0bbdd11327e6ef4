// 'fill' FillLight: model.
#pragma once

#include "core/tools/ToolBase.h"

namespace Algorithm {

// Five-value kind that overrides only BuildGpuProgram, not RenderCpu; its Clone builds by
// construction.
class FillLight : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'fill';
    static constexpr int kValueCount = 5;

    FillLight();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
};

}  // namespace Algorithm
