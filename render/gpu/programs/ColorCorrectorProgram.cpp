// The lift/gamma/gain family's graphics-card program, shared by its four tools.
#include "render/gpu/programs/ColorCorrectorProgram.h"

#include <algorithm>
#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "core/tools/ToolBase.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/ToolProgramCommon.h"

namespace ColorCorrectorProgram {
namespace {

struct Terms {
    double s = 1.0, gs = 1.0;
    double lift[3] = {1.0, 1.0, 1.0};   // x (1 - (l - 1)) + (l - 1), or an offset of l - 1
    double gain[3] = {1.0, 1.0, 1.0};
    double gamma[3] = {1.0, 1.0, 1.0};  // exponents k (power kinds) or soft gammas
    bool offset = false, soft = false;
};

bool AnyNotOne(const double v[3]) { return v[0] != 1.0 || v[1] != 1.0 || v[2] != 1.0; }

Terms TermsOf(const PipelineScope::ToolBase& tool, Kind kind) {
    Terms t;
    t.s = tool.Value(1) / 100.0;
    t.gs = std::max(0.1, tool.Value(0));
    t.offset = kind == Kind::kOffset;
    t.soft = kind == Kind::kSoftGamma;
    for (int c = 0; c < 3; ++c) {
        if (kind == Kind::kSlopeOffsetPower) {
            // slope x + offset as a lift and a gain, in single precision as the values are kept.
            const float slope = static_cast<float>(tool.Value(9 + c)), offset = static_cast<float>(tool.Value(6 + c));
            float i = slope + offset;
            float l = offset / i + 1.0f;
            if (!(i > 0.001f)) i = 0.001f, l = 0.001f;
            else l = std::max(0.001f, l);
            t.lift[c] = l;
            t.gain[c] = i;
            const double power = std::clamp(static_cast<double>(static_cast<float>(tool.Value(3 + c))),
                                            static_cast<double>(0.1f), 10.0);
            t.gamma[c] = t.gs / std::max(0.001, power);
        } else {
            t.lift[c] = tool.Value(3 + c);
            t.gain[c] = tool.Value(9 + c);
            t.gamma[c] = t.soft ? std::max(0.001, tool.Value(6 + c)) : t.gs / std::max(0.001, tool.Value(6 + c));
        }
    }
    return t;
}

void Write(LowLevelShader& s, const Terms& t) {
    // The ungraded colour, for the strength blend.
    const int keep = t.soft ? 4 : 3;
    if (t.soft)
        while (s.TempsDeclared() < 5) s.NewTemp();
    if (t.s < 1.0) s.EmitMov(keep, 0);
    // Into the gamma space: x^(1 / gs).
    if (!t.soft && t.gs != 1.0) {
        ToolProgram::ClampLow(s);
        s.EmitPowScalar(0, 0, 1.0 / t.gs);
    }
    if (AnyNotOne(t.lift)) {
        const double l[3] = {t.lift[0] - 1.0, t.lift[1] - 1.0, t.lift[2] - 1.0};
        if (t.offset) {
            // x + o.
            s.EmitAddVec(0, 0, l[0], l[1], l[2], 0.0);
        } else {
            // x (1 - l) + l: 1 stays, 0 rises to l.
            s.EmitMulVec(0, 0, 1.0 - l[0], 1.0 - l[1], 1.0 - l[2], 1.0);
            s.EmitAddVec(0, 0, l[0], l[1], l[2], 0.0);
        }
    }
    if (AnyNotOne(t.gain)) s.EmitMulVec(0, 0, t.gain[0], t.gain[1], t.gain[2], 1.0);
    if (t.soft) {
        if (AnyNotOne(t.gamma)) {
            ToolProgram::ClampLow(s);
            s.EmitLGG2(t.gamma[0], t.gamma[1], t.gamma[2]);
        }
        // Out of the gamma space: x^gs.
        if (t.gs != 1.0) {
            ToolProgram::ClampLow(s);
            s.EmitPowScalar(0, 0, t.gs);
        }
    } else if (AnyNotOne(t.gamma)) {
        // x^(gs / gamma): back from the gamma space with the channel's gamma.
        ToolProgram::ClampLow(s);
        s.EmitPowVec(0, 0, 1, t.gamma[0], t.gamma[1], t.gamma[2]);
    }
    ToolProgram::ClampHigh(s);
    // s x + (1 - s) ungraded.
    if (t.s < 1.0) s.EmitLrpConst(0, keep, 0, t.s);
}

}  // namespace

void Build(Pipeline& pipeline, const PipelineScope::ToolBase& tool, Kind kind) {
    const Terms terms = TermsOf(tool, kind);
    ToolProgram::WriteInOpenProgram(pipeline, [&terms](LowLevelShader& s) { Write(s, terms); });
    if (tool.Value(2) != 0.0) pipeline.AddGain(std::exp2(tool.Value(2)));
}

}  // namespace ColorCorrectorProgram
