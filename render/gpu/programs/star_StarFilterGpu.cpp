// 'star' StarFilter: graphics-card program.
#include "core/tools/star_StarFilter.h"

#include <algorithm>
#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/cpu/ToolValues.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/OGLContext.h"
#include "render/gpu/programs/ToolProgramCommon.h"

namespace Algorithm {

namespace {

// The shrink of the turned frame, so that its corners stay inside the target.
double Shrink(int32_t w, int32_t h) { return w < h ? 0.7 * w / h : 0.7 * h / w; }

// Model-view of the frame turned by `angle` and scaled by `scale` about its centre.
void TurnView(Pipeline& p, int32_t w, int32_t h, double scale, double angle) {
    p.ResetView();
    p.TranslateView(-0.5 * w, -0.5 * h);
    p.ScaleView(scale, scale);
    p.RotateView(angle);
    p.TranslateView(0.5 * w, 0.5 * h);
}

}  // namespace

// Two streak axes at right angles: each keys the highlights of the image before the tool in a frame
// turned so that its axis runs along the rows, blurs them along the rows and turns them back; both
// are tinted and added to the image.
void StarFilter::BuildGpuProgram(Pipeline& p) {
    LowLevelShader& b = *p.ProgramBuilder();
    p.DrawPass(0, 0, 0, 0, 0, 0, nullptr, true);
    if (shownParameter >= 0 && ToolValues::On(Value(8))) {
        p.FlushPass(true);
        ToolProgram::WriteRangePreview(p, 1, Value(1));
        return;
    }
    p.SnapshotToTexture(1);
    int32_t w = 0, h = 0;
    p.GetRenderSize(&w, &h, false);
    double u = Shrink(w, h);
    p.FlushPass(true);
    // The angle is the processor's, on the picture with its top row first; the view turns the other
    // way in the stored rows, so it takes the angle negated unless the rows are stored bottom first.
    const double degrees = p.rowsAscending == 1 ? Value(4) : -Value(4);
    const double first = degrees / 180.0 * 3.14159265358979;
    const double lo = std::max(0.0, Value(1) - Value(2) / 2.0), hi = Value(1) + Value(2) / 2.0;
    const double gain = std::exp2(Value(3));
    for (int axis = 0; axis < 2; ++axis) {
        const double angle = axis == 0 ? first : first + 1.570796326794895;
        // Both axes start from the image before the tool: the second reads it from the snapshot.
        const int32_t source = axis == 0 ? 0 : 1;
        if (axis == 1) {
            p.GetRenderSize(&w, &h, false);
            u = Shrink(w, h);
            p.FlushPass(true);
        }
        TurnView(p, w, h, u, -angle);
        p.inputTextureUnit = source;
        b.SetInputUnit(source);
        b.EmitBilinearSample();
        b.EmitHighlightKey(lo, hi, gain);
        // The turned frame covers only part of the target: the rest must be black, not the last image.
        p.GraphicsContext()->Clear();
        p.DrawPass(0, 0, w, h, 0, 0, nullptr, true);
        p.ResetView();
        p.inputTextureUnit = 0;
        b.SetInputUnit(0);
        p.GpuBlur(Value(0) / 100.0, true, false);
        TurnView(p, w, h, 1.0 / u, angle);
        b.EmitBilinearSample();
        p.DrawPass(0, 0, 0, 0, 0, 0, nullptr, true);
        p.ResetView();
        if (axis == 0) p.CopyToTexture(0, 0, p.renderWidth, p.renderHeight, 3, 8);
    }
    p.FlushPass(true);
    b.EmitTex(3, 3, 0, nullptr);
    b.EmitAdd(0, 0, 3);
    b.EmitTex(1, 1, 0, nullptr);
    b.EmitMadVec(0, 0, Value(5), Value(6), Value(7), 1.0, 1);
    shownParameter = -1;
}

}  // namespace Algorithm
