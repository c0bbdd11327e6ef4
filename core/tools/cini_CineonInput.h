// 'cini' CineonInput: model.
#pragma once

#include "core/tools/IOBase.h"

namespace Algorithm {

// Decodes Cineon printing-density code values into linear light.
class CineonInput : public PipelineScope::IOBase {
public:
    static constexpr ToolId kId = 'cini';
    static constexpr int kValueCount = 7;
    // Value indices in storage order, seven entries to match kValueCount; the gammas sit together
    // at 0 to 2 for their shared link.
    enum Index { kRedGamma, kGreenGamma, kBlueGamma, kLad, kMiddleGray, kExposureCompensation, kPixelAspect };

    CineonInput();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
    // Starting values: gammas 0.49, 0.57 and 0.6, LAD 445, middle gray 0.18 and pixel aspect 1.
    double DefaultValue(int index) const override;
    // Takes a code value scaled to 0..1 (code / 1023) and returns linear light.
    double Transfer(double x) const override;
    int DefaultExemptIndex() const override { return kPixelAspect; }
};

}  // namespace Algorithm
