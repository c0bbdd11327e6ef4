#pragma once
// The processor-versus-card fixture: one tool chain rendered over one picture by the tools'
// processor renders and by their graphics-card programs through the Pipeline's pass services, and
// the largest difference per channel.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/pipeline/Pipeline.h"
#include "core/tools/ToolBase.h"
#include "render/cpu/CpuContext.h"
#include "render/gpu/LowLevelShader.h"
#include "support/GpuHarness.h"
#include "support/TempHome.h"

namespace GpuHarness {

// A Pipeline whose graphics device is probed on a session of its own.
struct PipelineOnCard {
    TempHome home;
    GlSession session;
    Pipeline pipeline;
    bool usable = session.Attach(*pipeline.GraphicsContext());

    PipelineOnCard() = default;
    ~PipelineOnCard() {
        if (session.Ready()) pipeline.GraphicsContext()->ReleaseResources();
    }
    bool Ready() const { return session.Ready(); }
    OGLContext& Gl() { return *pipeline.GraphicsContext(); }
};

using ToolChain = std::vector<PipelineScope::ToolBase*>;

// The chain on the card: the picture (float RGBA) in slot 0 as the first pass's source, a program
// opened with its fetch, every tool's BuildGpuProgram in order, the last pass drawn, and the image
// last drawn read back. Fails when a pass could not be drawn as built (with the ring's message).
inline ::testing::AssertionResult RenderOnCard(Pipeline& p, const ToolChain& tools, const FloatBufferRGBA& picture,
                                               FloatBufferRGBA& result) {
    OGLContext& gl = *p.GraphicsContext();
    const int w = picture.width, h = picture.height;
    gl.CreateRenderTargets(w, h, false);
    if (gl.ImageWidth() != w || gl.ImageHeight() != h) {
        const char* message = gl.NextErrorMessage();
        return ::testing::AssertionFailure() << "no render targets of " << w << " x " << h << " "
                                             << (message ? message : "(no message)");
    }
    gl.MakeCurrent();
    gl.UploadTexture(11, picture.pixels, w, h, picture.rowBytes / static_cast<int>(sizeof(FloatPixelRGBA)), true, 0, 0,
                     GL_TEXTURE_RECTANGLE_ARB);
    p.renderWidth = w;
    p.renderHeight = h;
    p.renderScale = 1.0;
    p.inputTextureUnit = 0;
    p.pendingLinear.mode = PendingLinearOp::kNone;
    p.storedSlots = 0;
    p.ClearGpuPassFailure();
    p.ProgramBuilder()->Clear();
    gl.BeginRendering(0, true);
    p.BeginProgram(true);
    for (PipelineScope::ToolBase* tool : tools) tool->BuildGpuProgram(p);
    p.DrawPass(0, 0, 0, 0, 0, 0, nullptr, false);
    if (!result.AllocatePixels(w, h, false)) return ::testing::AssertionFailure() << "no memory for the result";
    gl.ReadPixels(11, result.pixels, result.rowBytes / static_cast<int>(sizeof(FloatPixelRGBA)), 0, 0, w, h, 0, 0);
    gl.EndRendering();
    if (p.GpuPassFailed()) {
        const char* message = gl.NextErrorMessage();
        return ::testing::AssertionFailure() << "a pass failed: " << (message ? message : "(no message)");
    }
    return ::testing::AssertionSuccess();
}

// The chain on the processor: every tool's RenderCpu over a context holding the picture.
inline ::testing::AssertionResult RenderOnProcessor(Pipeline& p, const ToolChain& tools,
                                                    const FloatBufferRGBA& picture, FloatBufferRGBA& result) {
    CpuContext context;
    if (!context.fullImage.AllocatePixels(picture.width, picture.height, true))
        return ::testing::AssertionFailure() << "no memory for the picture";
    for (int y = 0; y < picture.height; ++y) std::copy_n(picture.Row(y), picture.width, context.fullImage.Row(y));
    context.BeginFrame(false);
    for (PipelineScope::ToolBase* tool : tools) tool->RenderCpu(p, context);
    const FloatBufferRGBA& out = *context.CurrentImage();
    if (!result.AllocatePixels(out.width, out.height, false)) return ::testing::AssertionFailure() << "no memory";
    for (int y = 0; y < out.height; ++y) std::copy_n(out.Row(y), out.width, result.Row(y));
    return ::testing::AssertionSuccess();
}

// Both renders and their largest difference per channel.
inline ::testing::AssertionResult CompareRenders(Pipeline& p, const ToolChain& tools, const FloatBufferRGBA& picture,
                                                 ChannelDifference& difference) {
    FloatBufferRGBA onProcessor, onCard;
    if (auto r = RenderOnProcessor(p, tools, picture, onProcessor); !r) return r;
    if (auto r = RenderOnCard(p, tools, picture, onCard); !r) return r;
    if (onProcessor.width != onCard.width || onProcessor.height != onCard.height)
        return ::testing::AssertionFailure() << "the renders differ in size";
    difference = Difference(onProcessor, onCard);
    return ::testing::AssertionSuccess();
}

}  // namespace GpuHarness
