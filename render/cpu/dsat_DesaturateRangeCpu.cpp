// 'dsat' DesaturateRange: processor render.
#include "core/tools/dsat_DesaturateRange.h"

#include <algorithm>
#include <cmath>

#include "CpuRender/CpuColor.h"
#include "render/cpu/ColorCorrectorCommon.h"
#include "render/cpu/CpuContext.h"
#include "render/cpu/PointToolCommon.h"

namespace Algorithm {
namespace {

// Saturation p percent about the grey wR R + wG G + wB B, row-vector convention.
void SaturationMatrix(double p, double wr, double wg, double wb, double m[16]) {
    const double s = p * 0.01, k = 1.0 - s;
    const double rows[16] = {
        s + wr * k, wr * k,     wr * k,     0.0,  //
        wg * k,     s + wg * k, wg * k,     0.0,  //
        wb * k,     wb * k,     s + wb * k, 0.0,  //
        0.0,        0.0,        0.0,        1.0,
    };
    std::copy(rows, rows + 16, m);
}

}  // namespace

void DesaturateRange::RenderCpu(Pipeline&, CpuContext& context) {
    double shadows[16], midtones[16], highlights[16];
    SaturationMatrix(Value(0), Value(7), Value(8), Value(9), shadows);
    SaturationMatrix(Value(1), Value(7), Value(8), Value(9), midtones);
    SaturationMatrix(Value(2), Value(7), Value(8), Value(9), highlights);
    try {
        // The matte view is selected by the threshold values' own indices (4 mid-tone, 5 highlight).
        if (shownParameter >= 0 && ValueCount() > 10 && Value(10) == 1.0) {
            const int shown = shownParameter == 4 ? 1 : shownParameter == 5 ? 2 : 0;
            ColorCorrector::ThresholdMatte(context, shown, Value(3), Value(4), Value(5));
            return;
        }
        const KernelRegion region = PointTool::OpenStepOrThrow(context);
        const ToneRanges ranges{static_cast<float>(Value(3)), static_cast<float>(Value(4)), static_cast<float>(Value(5))};
        ThreeSat(region, ranges, shadows, midtones, highlights);
        if (Value(6) != 0.0) context.MulScalar(std::exp2(Value(6)));
        shownParameter = -1;
    } catch (...) {
        // The picture stays as the last completed step left it.
    }
}

}  // namespace Algorithm
