// Steps the tools' graphics-card programs share.
#include "render/gpu/programs/ToolProgramCommon.h"

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"

namespace ToolProgram {

int32_t MeasureUnits(const Writer& write) {
    // Begun with the pass's four temporaries, so a writer that declares more counts its declarations.
    LowLevelShader probe;
    probe.BeginProgram(0, 4, true, false, 1.0);
    const int32_t before = probe.InstructionCount();
    write(probe);
    return probe.InstructionCount() - before;
}

int32_t PendingUnits(const PendingLinearOp& pending) {
    switch (pending.mode) {
    case PendingLinearOp::kGain: return pending.gain != 1.0 ? 2 : 0;
    case PendingLinearOp::kRGBGain: return 2;
    case PendingLinearOp::kMatrix: return 10;
    default: return 0;
    }
}

void WriteInOpenProgram(Pipeline& pipeline, const Writer& write) {
    pipeline.BeginProgram(true);
    // The pending operation is held back while the reservation may end the pass, so it lands in the
    // program whose room was reserved for it.
    const PendingLinearOp pending = pipeline.pendingLinear;
    pipeline.pendingLinear.mode = PendingLinearOp::kNone;
    pipeline.ReserveInstructions(PendingUnits(pending) + MeasureUnits(write));
    pipeline.pendingLinear = pending;
    pipeline.FlushLinearOp();
    write(*pipeline.ProgramBuilder());
}

void ClampLow(LowLevelShader& shader) { shader.EmitMax(0.000001); }

void ClampHigh(LowLevelShader& shader) { shader.EmitMin(999.999); }

ColorMatrix4 SaturationMatrix(double s, double wr, double wg, double wb) {
    const double vr = wr * (1.0 - s), vg = wg * (1.0 - s), vb = wb * (1.0 - s);
    ColorMatrix4 m;
    m.SetIdentity();
    m.SetRow(0, s + vr, vr, vr, 0.0);
    m.SetRow(1, vg, s + vg, vg, 0.0);
    m.SetRow(2, vb, vb, s + vb, 0.0);
    return m;
}

}  // namespace ToolProgram
