// 'hrcv' HighlightRecovery: graphics-card program.
#include "core/tools/hrcv_HighlightRecovery.h"

#include <algorithm>

#include "core/pipeline/Pipeline.h"
#include "render/cpu/ToolValues.h"
#include "render/gpu/LowLevelShader.h"

namespace Algorithm {

namespace {

// Units kept free beside the last part of a minimum: the blend below and the end of the program.
constexpr int32_t kBlendUnits = 20;

// t0 = the minimum over the (2d + 1) square around each texel of the pass's input: a row minimum,
// then a column minimum, each in as many passes as the card's limits need. The last part stays
// open for what follows.
void SquareMinimum(Pipeline& p, LowLevelShader& b, int d) {
    bool drawn = false;
    for (const bool vertical : {false, true})
        for (int left = d; left > 0;) {
            if (drawn) p.FlushPass(true);
            const int r = b.NeighbourMinRadiusThatFits(left, kBlendUnits);
            b.EmitNeighbourMinAxis(vertical, r, vertical ? p.renderHeight : p.renderWidth);
            left -= r;
            drawn = true;
        }
}

}  // namespace

// The parts above 0.95 eroded by repeated neighbour minima, desaturated and added back by the amount.
void HighlightRecovery::BuildGpuProgram(Pipeline& p) {
    if (!(Value(0) > 0.0)) return;
    const double s = Value(0) / 100.0;
    const int d = std::min(ToolValues::Truncated(Value(1)), kMaxFilterSize);
    const int n = ToolValues::Count(Value(2), kMaxPasses);
    // Without a round nothing is added: the image stays (the weight must not reach the output).
    if (n <= 0) return;
    LowLevelShader& b = *p.ProgramBuilder();
    p.DrawPass(0, 0, 0, 0, 0, 0, nullptr, true);
    p.SnapshotToTexture(1);
    p.FlushPass(true);
    // (x - 0.95) / 0.05 per channel, as the processor works it out in single precision.
    b.EmitMulVec(0, 0, 19.999996185302734, 19.999996185302734, 19.999996185302734, 1.0);
    b.EmitAddVec(0, 0, -18.999996185302734, -18.999996185302734, -18.999996185302734, 0.0);
    b.EmitMax(0.0);
    for (int i = 0; i < n; ++i) {
        const bool last = i == n - 1;
        p.FlushPass(true);
        SquareMinimum(p, b, d);
        if (!last) {
            p.DrawPass(0, 0, 0, 0, 0, 0, nullptr, true);
            p.CopyToTexture(0, 0, p.renderWidth, p.renderHeight, 3, 8);
            p.FlushPass(true);
        }
        b.EmitMulScalar(0, 0, 0.04);
        b.EmitSaturationMix(0, 0, 1, 0.5, 0.2126, 0.7152, 0.0722);
        b.EmitTex(1, 1, 0, nullptr);
        b.EmitMadVec(0, 0, s, s, s, 0.0, 1);
        if (!last) {
            p.DrawPass(0, 0, 0, 0, 0, 0, nullptr, true);
            p.SnapshotToTexture(1);
            p.FlushPass(true);
            b.EmitTex(0, 3, 0, nullptr);
        }
    }
}

}  // namespace Algorithm
