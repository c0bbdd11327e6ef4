/*
 * Renders the six tools that have a reduced-copy pass in two ways so their results can be
 * compared. Whole copies the picture into a fresh context and calls RenderCpu. Tiled stores it as
 * one tile of scratch image 0, then calls RenderTiled and reads the region back. StateOf exposes
 * the pass context and downsample factor that a tool keeps. Blurred gives a reference through the
 * context's RecursiveGaussian. Renderer sets the band pixel budget for its own lifetime.
 */
#pragma once
// The tools with a reduced-copy whole-image pass, rendered whole (RenderCpu on a loaded picture) and
// band by band (RenderTiled over scratch image 0), for the tests that compare the two.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "core/pipeline/Pipeline.h"
#include "core/tools/ToolCatalogue.h"
#include "core/tools/anam_Anamorphic.h"
#include "core/tools/dflr_Deflare.h"
#include "core/tools/diff_Diffusion.h"
#include "core/tools/edgs_EdgeSoftness.h"
#include "core/tools/strk_ShutterStreak.h"
#include "core/tools/tele_Telecine.h"
#include "render/cpu/CpuContext.h"
#include "render/cpu/TiledBands.h"
#include "tests/support/TempHome.h"

namespace ReducedTest {

// A failed ASSERT here leaves only this helper; the calling test carries on.
inline void Picture(FloatBufferRGBA& img, int w, int h, const std::function<FloatPixelRGBA(int, int)>& at) {
    ASSERT_TRUE(img.AllocatePixels(w, h, false));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.Row(y)[x] = at(x, y);
}

// Unlike the harness's Make, this one assigns even an empty list, which clears the defaults.
inline std::unique_ptr<PipelineScope::ToolBase> Make(ToolId id, const std::vector<double>& values) {
    std::unique_ptr<PipelineScope::ToolBase> tool(CreateTool(id));
    if (tool) tool->values = values;
    return tool;
}

// The pass context and factor a tool holds, whichever of the six it is.
struct PassState {
    CpuContext* context;
    int32_t factor;
};
// The first matching cast wins. Any other tool records a failure and gets a null context with
// factor 0.
inline PassState StateOf(PipelineScope::ToolBase& tool) {
    using namespace Algorithm;
    if (auto* t = dynamic_cast<Telecine*>(&tool)) return {t->tileContext, t->tileDownsample};
    if (auto* t = dynamic_cast<Diffusion*>(&tool)) return {t->tileContext, t->tileDownsample};
    if (auto* t = dynamic_cast<Deflare*>(&tool)) return {t->tileContext, t->tileDownsample};
    if (auto* t = dynamic_cast<Anamorphic*>(&tool)) return {t->tileContext, t->tileDownsample};
    if (auto* t = dynamic_cast<ShutterStreak*>(&tool)) return {t->tileContext, t->tileDownsample};
    if (auto* t = dynamic_cast<EdgeSoftness*>(&tool)) return {t->tileContext, t->tileDownsample};
    ADD_FAILURE() << "not a reduced-copy tool";
    return {nullptr, 0};
}

// One pipeline (so Pipeline::Instance exists for the band callbacks) and a private paged-image folder.
struct Renderer {
    TempHome home;
    Pipeline pipeline;

    // The destructor resets the budget to kEditorBandBudget, not to whatever value was set before.
    explicit Renderer(int64_t bandBudget) { SetBandPixelBudget(bandBudget); }
    ~Renderer() { SetBandPixelBudget(kEditorBandBudget); }

    void Whole(PipelineScope::ToolBase& tool, const FloatBufferRGBA& picture, FloatBufferRGBA& out) {
        CpuContext context;
        ASSERT_TRUE(context.fullImage.AllocatePixels(picture.width, picture.height, true));
        for (int y = 0; y < picture.height; ++y) std::copy_n(picture.Row(y), picture.width, context.fullImage.Row(y));
        context.BeginFrame(false);
        tool.RenderCpu(pipeline, context);
        const FloatBufferRGBA& result = *context.CurrentImage();
        Picture(out, picture.width, picture.height, [&](int x, int y) { return result.Row(y)[x]; });
    }

    // The progress callback gets the range 0 to 1. The result is read back from the same scratch
    // image the picture was stored in.
    void Tiled(PipelineScope::ToolBase& tool, const FloatBufferRGBA& picture, FloatBufferRGBA& out,
               TileProgressFn progress = nullptr) {
        CpuContext context;
        VirtualImageBuffer& whole = *context.ScratchImage(0);
        ASSERT_TRUE(whole.CreateTiles(picture.width, picture.height, 1, 1));
        ASSERT_TRUE(whole.GetTile(0, 0)->Store(picture, 0, 0));
        tool.RenderTiled(pipeline, context, progress, 0.0, 1.0);
        ASSERT_TRUE(whole.ReadRegion({0, 0, picture.width, picture.height}, out));
    }
};

// The picture blurred as the tools blur it: the context's Gaussian of the given size.
inline void Blurred(const FloatBufferRGBA& picture, double size, bool skipY, bool skipX, FloatBufferRGBA& out) {
    CpuContext context;
    ASSERT_TRUE(context.fullImage.AllocatePixels(picture.width, picture.height, true));
    for (int y = 0; y < picture.height; ++y) std::copy_n(picture.Row(y), picture.width, context.fullImage.Row(y));
    context.BeginFrame(false);
    // skipY and skipX are passed through unchanged, so a test can blur along one axis only.
    ASSERT_TRUE(context.RecursiveGaussian(size, skipY, skipX));
    const FloatBufferRGBA& b = *context.CurrentImage();
    Picture(out, picture.width, picture.height, [&](int x, int y) { return b.Row(y)[x]; });
}

inline bool Finite(const FloatPixelRGBA& p) {
    return std::isfinite(p.r) && std::isfinite(p.g) && std::isfinite(p.b) && std::isfinite(p.a);
}

}  // namespace ReducedTest
