#pragma once
// Renders one tool on the processor over a small picture, as the chain render does: a frame begins
// on the loaded picture and the tool's RenderCpu runs on the context.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/pipeline/Pipeline.h"
#include "core/tools/ToolCatalogue.h"
#include "render/cpu/CpuContext.h"

namespace RenderTest {

struct Harness {
    Pipeline pipeline;
    CpuContext context;

    // Loads `picture` as the frame (or as the tile at origin ox, oy of a whole picture of wholeW x wholeH).
    void Load(const FloatBufferRGBA& picture, int ox = 0, int oy = 0, int wholeW = 0, int wholeH = 0) {
        ASSERT_TRUE(context.fullImage.AllocatePixels(picture.width, picture.height, true));
        for (int y = 0; y < picture.height; ++y) std::copy_n(picture.Row(y), picture.width, context.fullImage.Row(y));
        context.tileOrigin.x = ox;
        context.tileOrigin.y = oy;
        context.wholeSize.width = wholeW;
        context.wholeSize.height = wholeH;
    }
    const FloatBufferRGBA& Render(PipelineScope::ToolBase& tool) {
        context.BeginFrame(false);
        tool.RenderCpu(pipeline, context);
        return *context.CurrentImage();
    }
};

inline std::unique_ptr<PipelineScope::ToolBase> Make(ToolId id, const std::vector<double>& values = {}) {
    std::unique_ptr<PipelineScope::ToolBase> tool(CreateTool(id));
    if (tool && !values.empty()) tool->values = values;
    return tool;
}

// The two-piece power curve of the weighted tools, as its definition reads.
inline double Shape(double w, double k) {
    k = std::clamp(k, 0.001, 0.999);
    const double q = std::fabs(k - 0.5) * 5 + 2.5;
    return w <= k ? k * std::pow(w / k, q) : 1 - (1 - k) * std::pow((1 - w) / (1 - k), q);
}

}  // namespace RenderTest
