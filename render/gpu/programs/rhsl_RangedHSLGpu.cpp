// 'rhsl' RangedHSL: graphics-card program.
#include "core/tools/rhsl_RangedHSL.h"

#include <cmath>

#include "CpuRender/HslRangeTable.h"
#include "core/pipeline/Pipeline.h"
#include "platform/ExceptionInfo.h"
#include "render/gpu/GLExtensions.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/OGLContext.h"

namespace Algorithm {

namespace {
constexpr int kTableUnit = 3, kTableSlot = 8, kTableSide = 256;
}  // namespace

// Per band a hue shift (values 3..10), a saturation (11..18) and a lightness change (19..26), in
// percent, spread over the hue circle by the process-wide table, which the program reads on unit 3;
// value 0 turns every hue. Master Sat and Master Lum (1, 2) are not rendered.
void RangedHSL::BuildGpuProgram(Pipeline& p) {
    double hue[8], saturation[8], lightness[8];
    for (int band = 0; band < 8; ++band) {
        hue[band] = HslRangeTable::HueShift(band, Value(3 + band) / 100.0);
        saturation[band] = Value(11 + band) / 100.0;
        lightness[band] = Value(19 + band) / 100.0;
    }
    // Without its table the program has nothing to read: the render fails before anything is drawn,
    // as the curve tools' does without theirs.
    if (!HslRangeTable::Build())
        throw App::ExceptionInfo(App::ExceptionInfo::kResource, "hue-range table: no memory for 262144 entries");
    p.FlushPass(true);
    HslRangeTable::Update(hue, saturation, lightness);
    OGLContext& gl = *p.GraphicsContext();
    gl.UploadTexture(11, HslRangeTable::Data(), kTableSide, kTableSide, kTableSide, true, kTableUnit, kTableSlot,
                     GL_TEXTURE_RECTANGLE_ARB);
    gl.BindTexture(kTableUnit, kTableSlot, GL_TEXTURE_RECTANGLE_ARB);
    // Whole turns change nothing, and the program wraps the hue once each way: the offset is kept
    // within one turn, as on the processor.
    const double hueOffset = std::fmod(Value(0) / 100.0, 1.0);
    p.ProgramBuilder()->EmitRangedHSL(hueOffset, hue, saturation, lightness, kTableUnit, kTableSide, kTableSide, 2.2f);
}

}  // namespace Algorithm
