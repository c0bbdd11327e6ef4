// 'vido' VideoOutput: graphics-card program.
#include "core/tools/vido_VideoOutput.h"

#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/ToolProgramCommon.h"

namespace Algorithm {

void VideoOutput::BuildGpuProgram(Pipeline& p) {
    // Gray reference back from 0.18 before the encoding.
    double gains[3];
    ChannelGains(gains);
    if (gains[0] != 1.0 || gains[1] != 1.0 || gains[2] != 1.0) {
        const double r = 1.0 / gains[0], g = 1.0 / gains[1], b = 1.0 / gains[2];
        ToolProgram::WriteInOpenProgram(p, [=](LowLevelShader& s) { s.EmitMulVec(0, 0, r, g, b, 1.0); });
    }
    // The output transfer reserves its own room, stage by stage.
    p.BeginProgram(true);
    p.FlushLinearOp();
    p.ProgramBuilder()->EmitOutputTransfer(Effective(7), Effective(11), Effective(10), Effective(12), Effective(8) == 1.0,
                                           Effective(9) == 1.0);
}

}  // namespace Algorithm
