// 'pani' PanalogInput: graphics-card program.
#include "core/tools/pani_PanalogInput.h"

#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/ToolProgramCommon.h"
#include "core/tools/PanalogDecodeTable.h"
#include "render/gpu/GLExtensions.h"
#include "render/gpu/OGLContext.h"

namespace Algorithm {

void PanalogInput::BuildGpuProgram(Pipeline& p) {
    OGLContext& gl = *p.GraphicsContext();
    // The decode table is uploaded to its slot on every build and then bound to unit 2, before the
    // program that emits the decoding is begun.
    gl.UploadTable(PanalogDecodeTable.data(), kPanalogEntryCount, 2, Pipeline::kPanalogSlot);
    gl.BindTexture(2, Pipeline::kPanalogSlot, GL_TEXTURE_RECTANGLE_ARB);
    // The decoding reserves its own room.
    p.BeginProgram(true);
    // Any pending linear operation is written first, so the decoding follows it.
    p.FlushLinearOp();
    p.ProgramBuilder()->EmitPanalogInput(Value(0) == 1.0);
    // A zero boost adds nothing; otherwise 2^Value(1) joins the gain, for example 4 for a boost of
    // 2.
    if (Value(1) != 0.0) p.AddGain(std::exp2(Value(1)));
}

}  // namespace Algorithm
