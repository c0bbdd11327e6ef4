// The render engine's graphics-card road: targets sized to the frame, the source upload of float
// mode, and the direct programs a host draws itself.
#include <algorithm>

#include "core/pipeline/Pipeline.h"
#include "core/imaging/BufferDesc.h"
#include "render/gpu/GLExtensions.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/OGLContext.h"

namespace {

constexpr GLenum kRect = GL_TEXTURE_RECTANGLE_ARB;
constexpr int kSourceSlot = 0;
constexpr int kDroppedSlot = 3;
constexpr int kBlendUnit = 3;

}  // namespace

bool Pipeline::PrepareTargets(int32_t width, int32_t height, uint32_t targetFormat) {
    if (RendersOnProcessor()) return true;
    CriticalSectionLock render(renderLock);
    OGLContext& gl = *glContext_;
    width = std::max(width, 1);
    height = std::max(height, 1);
    gl.CreateRenderTargets(width, height, false);
    gl.CreateVideoPBuffer(targetFormat);
    gl.MakeCurrent();
    previewScale = 1.0;
    previewWidth = gl.ImageWidth();
    previewHeight = gl.ImageHeight();
    // The frame size was checked against the card's limit: anything smaller means no targets.
    return gl.ImageWidth() == std::min(width, gl.MaxRectangleSize()) &&
           gl.ImageHeight() == std::min(height, gl.MaxRectangleSize());
}

bool Pipeline::UploadSourceDirect(const BufferDesc* source) {
    if (!source) return false;
    // Through the source slot, where the strength blend and the alpha of the result read it too;
    // one-channel frames keep their own layout instead of being read as four bytes a pixel.
    SetSourceImageGL(source, true, true, false, false, 1.0);
    CriticalSectionLock render(renderLock);
    int32_t w = 0, h = 0;
    glContext_->TextureSize(kSourceSlot, &w, &h);
    return w == std::min(source->width, glContext_->MaxRectangleSize()) &&
           h == std::min(source->height, glContext_->MaxRectangleSize());
}

void Pipeline::DropSourceTexture() {
    if (RendersOnProcessor() || keepSourceTexture) return;
    CriticalSectionLock render(renderLock);
    glContext_->DeleteSlotTexture(kDroppedSlot);
}

bool Pipeline::BuildDirectProgram(const BufferDesc* source, const BufferDesc* destination, bool finalOutput) {
    return BuildDirect(source, destination, finalOutput, false);
}

bool Pipeline::RenderDirectPasses(const BufferDesc* source, const BufferDesc* destination, bool finalOutput) {
    return BuildDirect(source, destination, finalOutput, true);
}

bool Pipeline::BuildDirect(const BufferDesc* source, const BufferDesc* destination, bool finalOutput, bool passes) {
    if (!source || !destination) return false;
    CriticalSectionLock render(renderLock);
    OGLContext& gl = *glContext_;
    gpuPassFailed_ = false;
    const int32_t w = source->width, h = source->height;
    if (source->texture <= 0 || w <= 0 || h <= 0) {
        FailGpuRender("Pipeline::BuildDirectProgram: no source texture");
        return false;
    }
    gl.CreateRenderTargets(w, h, false);
    if (gl.ImageWidth() != std::min(w, gl.MaxRectangleSize()) || gl.ImageHeight() != std::min(h, gl.MaxRectangleSize())) {
        FailGpuRender("Pipeline::BuildDirectProgram: no render targets");
        return false;
    }
    // The host's texture stands in slot 0 only while it is bound: the slot never owns it, and the
    // next upload must not write into or delete it.
    if (gl.Slot(kSourceSlot).texture) gl.DeleteSlotTexture(kSourceSlot);
    gl.Slot(kSourceSlot) = {static_cast<uint32_t>(source->texture), w, h, 0};
    sourceChannelOrder = source->channelOrder;
    sourceGain = static_cast<double>(source->gain);
    gpuSourceScale = 1.0;
    previewScale = 1.0;
    previewWidth = w;
    previewHeight = h;
    renderScale = 1.0;
    renderWidth = w;
    renderHeight = h;
    inputTextureUnit = 0;
    pendingLinear.mode = PendingLinearOp::kNone;
    storedSlots = 0;
    singlePass = !passes;

    int blendUnit = 0;
    if (passes) {
        gl.BeginRendering(kSourceSlot, true);
        EmitChainProgram(finalOutput, true);
        FlushPass(true);
        gl.EndRendering();
        gl.BindTargetAsTexture(gl.SourceIndex(), 0);
        gl.BindTexture(kBlendUnit, kSourceSlot, kRect);
        blendUnit = kBlendUnit;
        // The host draws the last program into its own frame buffer.
        if (GLEntry().BindFramebufferEXT) GLEntry().BindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    } else {
        gl.MakeCurrent();
        gl.BindTexture(0, kSourceSlot, kRect);
        EmitChainProgram(finalOutput, true);
    }
    EmitHostFinish(*destination, blendUnit, passes);
    if (!gl.LoadProgram(shader_->TextData(), static_cast<int32_t>(shader_->TextLength()))) gpuPassFailed_ = true;
    gl.Slot(kSourceSlot) = {};
    singlePass = false;
    return !gpuPassFailed_;
}
