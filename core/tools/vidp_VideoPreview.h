// 'vidp' VideoPreview: model.
#pragma once

#include "core/tools/vido_VideoOutput.h"

namespace Algorithm {

// The monitor encoding of the image being graded: a video output that follows the output tool.
class VideoPreview : public VideoOutput {
public:
    static constexpr ToolId kId = 'vidp';

    VideoPreview();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
};

}  // namespace Algorithm
