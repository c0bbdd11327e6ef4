// 'vidi' VideoInput: graphics-card program.
#include "core/tools/vidi_VideoInput.h"

#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/ToolProgramCommon.h"

namespace Algorithm {

// Value indices do not follow argument order: the break comes from Value 4 and the stretch from
// Value 3, the boost point from Value 6 and the boost from Value 5. The sRGB and ITU switches are
// on only when their value is exactly 1.
void VideoInput::BuildGpuProgram(Pipeline& p) {
    const double gamma = Value(0), stretchBreak = Value(4), stretch = Value(3), boostAt = Value(6), boost = Value(5);
    const double rollOn = Value(7);
    const bool srgb = Value(1) == 1.0, itu = Value(2) == 1.0;
    ToolProgram::WriteInOpenProgram(p, [=](LowLevelShader& s) {
        s.EmitInputTransfer(gamma, stretchBreak, stretch, boostAt, boost, rollOn, srgb, itu);
    });
    // The gray reference becomes 0.18 after the transfer.
    double gains[3];
    ChannelGains(gains);
    // The channel gain is added only when some channel differs from 1. The exposure, in stops, is
    // added only when it is nonzero, and 1 stop doubles.
    if (gains[0] != 1.0 || gains[1] != 1.0 || gains[2] != 1.0) p.AddRGBGain(gains[0], gains[1], gains[2]);
    if (Value(8) != 0.0) p.AddGain(std::exp2(Value(8)));
}

}  // namespace Algorithm
