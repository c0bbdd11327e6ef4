#pragma once
// The blur, flare, streak and edge-softness tools of the reduced-copy pass, for the tests that render
// them whole and band by band (WholeImageHarness.h).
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
#include "tests/render/cpu/WholeImageHarness.h"

namespace ReducedTest {

inline void Picture(FloatBufferRGBA& img, int w, int h, const std::function<FloatPixelRGBA(int, int)>& at) {
    ASSERT_TRUE(img.AllocatePixels(w, h, false));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.Row(y)[x] = at(x, y);
}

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

// The band loops find Pipeline::Instance through the harness's pipeline.
using Renderer = WholeImage::Harness;

// The picture blurred as the tools blur it: the context's Gaussian of the given size.
inline void Blurred(const FloatBufferRGBA& picture, double size, bool skipY, bool skipX, FloatBufferRGBA& out) {
    CpuContext context;
    ASSERT_TRUE(context.fullImage.AllocatePixels(picture.width, picture.height, true));
    for (int y = 0; y < picture.height; ++y) std::copy_n(picture.Row(y), picture.width, context.fullImage.Row(y));
    context.BeginFrame(false);
    ASSERT_TRUE(context.RecursiveGaussian(size, skipY, skipX));
    const FloatBufferRGBA& b = *context.CurrentImage();
    Picture(out, picture.width, picture.height, [&](int x, int y) { return b.Row(y)[x]; });
}

inline bool Finite(const FloatPixelRGBA& p) {
    return std::isfinite(p.r) && std::isfinite(p.g) && std::isfinite(p.b) && std::isfinite(p.a);
}

}  // namespace ReducedTest
