// '3stp' ThreeStripProcess: model.
#pragma once

#include "core/tools/ToolBase.h"

namespace Algorithm {

class ThreeStripProcess : public PipelineScope::ToolBase {
public:
    // The tiled render's checks look up this id to decide whether the tool renders on pieces or
    // point by point.
    static constexpr ToolId kId = '3stp';
    // Given to ToolBase at construction.
    static constexpr int kValueCount = 2;

    ThreeStripProcess();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
};

}  // namespace Algorithm
