// '2stp' TwoStripProcess: model.
#pragma once

#include "core/tools/ToolBase.h"

namespace Algorithm {

class TwoStripProcess : public PipelineScope::ToolBase {
public:
    // TileabilityTable, RendersOnPieces and RendersPointByPoint are asked about this id to choose
    // how the tool renders.
    static constexpr ToolId kId = '2stp';
    // Handed to the base constructor.
    static constexpr int kValueCount = 2;

    TwoStripProcess();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
};

}  // namespace Algorithm
