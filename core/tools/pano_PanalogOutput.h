// 'pano' PanalogOutput: model.
#pragma once

#include "core/tools/IOBase.h"

namespace Algorithm {

// No Panalog encoding exists: values pass unchanged.
class PanalogOutput : public PipelineScope::IOBase {
public:
    static constexpr ToolId kId = 'pano';
    static constexpr int kValueCount = 0;

    PanalogOutput();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
};

}  // namespace Algorithm
