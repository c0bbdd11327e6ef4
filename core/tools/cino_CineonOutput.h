// 'cino' CineonOutput: model.
#pragma once

#include "core/tools/IOBase.h"

namespace Algorithm {

// Encodes linear light as Cineon code values; renders with its effective values.
class CineonOutput : public PipelineScope::IOBase {
public:
    static constexpr ToolId kId = 'cino';
    static constexpr int kValueCount = 9;
    enum Index { kLinkAll, kLinkGamma, kLinkLad, kLinkGray, kRedGamma, kGreenGamma, kBlueGamma, kLad, kMiddleGray };

    CineonOutput();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
    double DefaultValue(int index) const override;
    // Minus infinity at 0 and NaN below it: the logarithm is taken unclamped.
    double Transfer(double x) const override;
    int LinkSwitchIndex() const override { return kLinkAll; }
};

}  // namespace Algorithm
