#pragma once
// Stand-in tools for graphics-card tests: linear steps that render alike on both renderers, and a
// program the card refuses.
#include "core/pipeline/Pipeline.h"
#include "render/cpu/CpuContext.h"
#include "render/gpu/LowLevelShader.h"

namespace GpuTestTools {

struct GainTool : PipelineScope::ToolBase {
    double r, g, b;
    GainTool(double red, double green, double blue) : ToolBase('expo', 1, 0), r(red), g(green), b(blue) {}
    ToolBase* Clone() const override { return nullptr; }
    void BuildGpuProgram(Pipeline& p) override { p.AddRGBGain(r, g, b); }
    void RenderCpu(Pipeline&, CpuContext& c) override { c.MulVec(r, g, b, 1.0); }
};

// A colour matrix mixing red, green and blue with offsets; alpha kept.
struct MatrixTool : PipelineScope::ToolBase {
    ColorMatrix4 matrix;
    MatrixTool() : ToolBase('satu', 1, 0) {
        matrix.SetRow(0, 0.7, 0.1, 0.1, 0.0);
        matrix.SetRow(1, 0.2, 0.8, 0.2, 0.0);
        matrix.SetRow(2, 0.1, 0.1, 0.7, 0.0);
        matrix.SetRow(3, 0.02, -0.01, 0.03, 1.0);
    }
    ToolBase* Clone() const override { return nullptr; }
    void BuildGpuProgram(Pipeline& p) override { p.AddMatrix(matrix); }
    // Through the context's operation, so it sees only the rows a band holds.
    void RenderCpu(Pipeline&, CpuContext& c) override {
        KernelRegion region;
        if (!c.BeginOp(region, true)) return;
        const auto& m = matrix.m;
        for (int y = region.y0; y < region.y1; ++y) {
            const FloatPixelRGBA* in = region.Src(y);
            FloatPixelRGBA* out = region.Dst(y);
            for (int x = 0; x < region.Width(); ++x) {
                const double r = in[x].r, g = in[x].g, b = in[x].b;
                const float a = in[x].a;
                out[x].r = static_cast<float>(r * m[0][0] + g * m[1][0] + b * m[2][0] + m[3][0]);
                out[x].g = static_cast<float>(r * m[0][1] + g * m[1][1] + b * m[2][1] + m[3][1]);
                out[x].b = static_cast<float>(r * m[0][2] + g * m[1][2] + b * m[2][2] + m[3][2]);
                out[x].a = a;
            }
        }
    }
};

// Blurs the image so far on the card by the Pipeline's blur (radius a fraction of the width).
struct BlurTool : PipelineScope::ToolBase {
    double radius;
    explicit BlurTool(double r) : ToolBase('diff', 1, 0), radius(r) {}
    ToolBase* Clone() const override { return nullptr; }
    void BuildGpuProgram(Pipeline& p) override { p.GpuBlur(radius, false, false); }
    void RenderCpu(Pipeline&, CpuContext&) override {}
};

// An instruction the card does not know: the pass cannot be drawn as built.
struct BrokenTool : PipelineScope::ToolBase {
    BrokenTool() : ToolBase('test', 1, 0) {}
    ToolBase* Clone() const override { return nullptr; }
    void BuildGpuProgram(Pipeline& p) override {
        p.BeginProgram(true);
        p.ProgramBuilder()->Append("FROB t0, t0;\n", 2);
    }
    void RenderCpu(Pipeline&, CpuContext&) override {}
};

}  // namespace GpuTestTools
