#pragma once
// Renders a whole-image tool both ways: RenderCpu on the whole picture, and RenderTiled on the
// picture kept as the engine keeps it (scratch image 0), run in bands of a small pixel budget.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "core/tools/ToolBase.h"
#include "render/cpu/CpuContext.h"
#include "render/cpu/TiledBands.h"
#include "support/TempHome.h"

namespace WholeImage {

struct Harness {
    TempHome home;
    Pipeline pipeline;

    explicit Harness(int64_t bandBudget) { SetBandPixelBudget(bandBudget); }
    ~Harness() { SetBandPixelBudget(kEditorBandBudget); }

    void RenderWhole(PipelineScope::ToolBase& tool, const FloatBufferRGBA& picture, FloatBufferRGBA& result) {
        CpuContext context;
        ASSERT_TRUE(context.fullImage.AllocatePixels(picture.width, picture.height, true));
        for (int y = 0; y < picture.height; ++y) std::copy_n(picture.Row(y), picture.width, context.fullImage.Row(y));
        context.BeginFrame(false);
        tool.RenderCpu(pipeline, context);
        const FloatBufferRGBA& out = *context.CurrentImage();
        ASSERT_TRUE(result.AllocatePixels(out.width, out.height, false));
        for (int y = 0; y < out.height; ++y) std::copy_n(out.Row(y), out.width, result.Row(y));
    }

    void RenderTiled(PipelineScope::ToolBase& tool, const FloatBufferRGBA& picture, FloatBufferRGBA& result,
                     TileProgressFn progress = nullptr) {
        CpuContext engine;
        VirtualImageBuffer& frame = *engine.ScratchImage(0);
        ASSERT_TRUE(frame.CreateTiles(picture.width, picture.height, 1, 1));
        ASSERT_TRUE(frame.GetTile(0, 0)->Store(picture, 0, 0));
        tool.RenderTiled(pipeline, engine, progress, 0.0, 1.0);
        ASSERT_TRUE(frame.ReadRegion({0, 0, picture.width, picture.height}, result));
    }
};

// The largest difference over all four channels of two images of one size.
inline float MaxDifference(const FloatBufferRGBA& a, const FloatBufferRGBA& b) {
    float worst = 0.0f;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            for (int c = 0; c < 4; ++c)
                worst = std::max(worst, std::fabs((&a.Row(y)[x].r)[c] - (&b.Row(y)[x].r)[c]));
    return worst;
}

}  // namespace WholeImage
