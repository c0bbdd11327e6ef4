// 'pani' PanalogInput: model.
#pragma once

#include "core/tools/IOBase.h"

namespace Algorithm {

// Decodes Panalog camera log values into linear light through the Panalog table.
class PanalogInput : public PipelineScope::IOBase {
public:
    static constexpr ToolId kId = 'pani';
    static constexpr int kValueCount = 3;
    enum Index { kSetup, kExposureCompensation, kPixelAspect };

    PanalogInput();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
    double DefaultValue(int index) const override;
    double Transfer(double x) const override;
    int DefaultExemptIndex() const override { return kPixelAspect; }
};

}  // namespace Algorithm
