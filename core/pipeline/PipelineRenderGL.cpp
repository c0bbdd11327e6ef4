// The graphics-card path of the render entries: source upload and its reduced copy, the chain render
// pass by pass, the view renders and the thumbnail pass.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "core/pipeline/Pipeline.h"
#include "core/imaging/BufferDesc.h"
#include "render/gpu/GLExtensions.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/OGLContext.h"

namespace {

// Drives the graphics-card render: the host's source is uploaded into a rectangle texture slot,
// optionally reduced into a proxy copy, and each render then builds one shader program from the
// input stage, the active tools and the output or preview stage before drawing and reading pixels
// back. Each render entry takes renderLock and resets inputTextureUnit, the pending linear op and
// storedSlots before any tool builds its program. Reads into host or display buffers happen after
// the draw, under displayLock. A pass that fails sets gpuPassFailed_, and the chain render checks
// it before writing a host frame. Thumbnails are taken from a queue one at a time, with
// thumbnailPass pointing BaseImageGL at the thumbnail slot.
constexpr GLenum kRect = GL_TEXTURE_RECTANGLE_ARB;
constexpr int kTemps = 4;
constexpr int kSourceSlot = 0;
constexpr int kProxySlot = 1;
constexpr int kThumbnailSlot = 4;
constexpr int kThumbnailMaskSlot = 5;
constexpr int kBlendUnit = 3;
constexpr int32_t kNoGammaFlag = 4;

// Host formats that carry their channel order: channel order, pixel layout and whether the upload
// is in float whatever the caller asked.
struct HostFormat {
    int32_t order, layout;
    bool forceFloat;
};
// In-range formats come from the table indexed by format; out-of-range ones pass through as their
// own layout, with order 0 and no forced float.
HostFormat MapHostFormat(int32_t format) {
    static constexpr HostFormat kTable[kBufferFormatCount] = {
        {0, 0, false},  {0, 1, false}, {1, 1, false}, {2, 1, false}, {0, 4, false},  {0, 5, false},
        {1, 5, false},  {0, 7, true},  {0, 8, true},  {1, 8, true},  {0, 10, true},  {0, 11, true},
        {1, 11, true},  {0, 13, false}, {0, 14, false}, {0, 15, true}, {0, 16, true}, {2, 11, true},
    };
    if (format < 0 || format >= kBufferFormatCount) return {0, format, false};
    return kTable[format];
}

// Order 0 and unknown orders return nullptr, so callers append nothing; orders 2 and 4 share one
// swizzle.
const char* SourceOrderSwizzleOfT1(int32_t order) {
    switch (order) {
    case 1: return "MOV t1, t1.gbar;\n";
    case 2:
    case 4: return "MOV t1, t1.bgra;\n";
    case 3: return "MOV t1, t1.argb;\n";
    default: return nullptr;
    }
}

// Formats 13 through 16 inclusive count as grey; EmitHostFinish writes luma into alpha for them.
bool IsGreyFormat(int32_t format) { return format >= 13 && format <= 16; }

// The top-level mask's display mode (value 1) and tint (value 10).
int32_t MaskMode(const PipelineScope::ToolBase& mask) {
    // With fewer than two values the mode is 0.
    const double mode = mask.ValueCount() >= 2 ? mask.Value(1) : 0.0;
    // A value from a look file: anything that is not a small number blends.
    return mode > -100.0 && mode < 100.0 ? static_cast<int32_t>(mode) : 0;
}
// The tint needs at least eleven values, else it is 0.
double MaskTint(const PipelineScope::ToolBase& mask) { return mask.ValueCount() >= 11 ? mask.Value(10) : 0.0; }

}  // namespace

// Besides reporting the message, this marks the pass failed, so RenderChainGL will not read into
// the host's frame.
void Pipeline::FailGpuRender(const char* what) {
    glContext_->PushError("(%s)", what);
    gpuPassFailed_ = true;
}

// A thumbnail pass reads its own slot with order 0 and gain 1; otherwise the proxy slot is used
// whenever renderScale is not 1, still decoded with the source's order and gain.
Pipeline::SlotImage Pipeline::BaseImageGL() const {
    if (thumbnailPass) return {kThumbnailSlot, 0, 1.0};
    return {renderScale != 1.0 ? kProxySlot : kSourceSlot, sourceChannelOrder, sourceGain};
}

// Choices 1 and 2 name the two store slots; any other choice, or a slot whose bit is not set in
// storedSlots (each render clears it), falls back to the base image. Stored images are already in
// working order, so order 0 and gain 1.
Pipeline::SlotImage Pipeline::ChosenImageGL(int choice) const {
    if (choice != 1 && choice != 2) return BaseImageGL();
    const int slot = choice == 1 ? kFirstStoreSlot : kSecondStoreSlot;
    if ((storedSlots & (1u << slot)) == 0) return BaseImageGL();
    return {slot, 0, 1.0};
}

// ---- Source upload and reduced copy

void Pipeline::SetSourceImageGL(const BufferDesc* src, bool remap, bool floatUpload, bool buildPreview,
                                bool renderViews, double sourceScale) {
    // A null source does nothing, views included.
    if (!src) return;
    {
        CriticalSectionLock render(renderLock);
        OGLContext& gl = *glContext_;
        int32_t order = src->channelOrder, layout = src->format;
        bool asFloat = floatUpload;
        // Remapping replaces order and layout from the table; float is forced where the table says
        // so, otherwise the caller's choice stands.
        if (remap) {
            const HostFormat mapped = MapHostFormat(src->format);
            order = mapped.order;
            layout = mapped.layout;
            asFloat = mapped.forceFloat || floatUpload;
        }
        // Kept for later programs, which decode the source texture with this order and gain.
        sourceChannelOrder = order;
        sourceGain = static_cast<double>(src->gain);
        gpuSourceScale = sourceScale;
        gl.MakeCurrent();
        gl.UploadTexture(layout, src->pixels, src->width, src->height, src->stride, asFloat, 0, kSourceSlot, kRect);

        int32_t w = 0, h = 0;
        GetImageSize(&w, &h);
        if (linearSource == 1 && w > 0 && h > 0) {
            // The input tool expects display values: encode once, here, and keep working order.
            inputTextureUnit = 0;
            gl.BeginRendering(kSourceSlot, true);
            gl.Clear();
            shader_->BeginProgram(0, kTemps, true, false, 1.0);
            shader_->EmitChannelOrder(sourceChannelOrder);
            shader_->EmitOutputTransfer(2.2, 0, 0, 0, true, false);
            shader_->EndProgram(false, false, false);
            gl.LoadProgram(shader_->TextData(), static_cast<int32_t>(shader_->TextLength()));
            gl.DrawPass(0, 0, w, h, 0, 0, nullptr, true);
            CopyToTexture(0, 0, w, h, 0, kSourceSlot);
            shader_->Clear();
            // The rewritten texture is already in working order; keeping the old order would
            // reorder it a second time.
            sourceChannelOrder = 0;
        }
        if (buildPreview) {
            BuildProxyGL();
        } else {
            // Without a proxy, renders use the source slot at full size.
            previewScale = 1.0;
            previewWidth = w;
            previewHeight = h;
        }
    }
    // The render lock's scope has ended here, so each view render takes the lock on its own.
    if (renderViews) {
        for (int32_t view : {kInputView, kOutputView}) {
            if (RendersOnProcessor()) RenderViewCPU(view);
            else RenderViewGL(view);
        }
    }
}

// Called from SetSourceImageGL with renderLock held.
void Pipeline::BuildProxyGL() {
    OGLContext& gl = *glContext_;
    int32_t w = 0, h = 0;
    GetImageSize(&w, &h);
    const double n = static_cast<double>(w) * static_cast<double>(h);
    // Pixel counts pick the scale: 1920x1080 is 2,073,600 and gives 4; 1024x768 is 786,432 and
    // gives 2; 640x480 is 307,200 and keeps full size with no proxy drawn.
    if (n >= 1500000.0) {
        previewScale = 4.0;
    } else if (n >= 500000.0) {
        previewScale = 2.0;
    } else {
        previewScale = 1.0;
        previewWidth = w;
        previewHeight = h;
        return;
    }
    inputTextureUnit = 0;
    gl.BeginRendering(kSourceSlot, true);
    gl.Clear();
    // Each halving is a vertical then a horizontal blur of factor 2, so scale 4 runs four passes.
    const int halvings = previewScale == 4.0 ? 2 : 1;
    for (int i = 0; i < halvings; ++i) {
        for (bool horizontal : {false, true}) {
            shader_->BeginProgram(0, kTemps, false, false, 1.0);
            shader_->EmitDecimatedBlur(horizontal, 2.0, 2.0 * w, 2.0 * h, 2);
            shader_->EndProgram(false, false, false);
            // A failed load marks the pass failed, but the draw still runs.
            if (!gl.LoadProgram(shader_->TextData(), static_cast<int32_t>(shader_->TextLength()))) gpuPassFailed_ = true;
            gl.DrawPass(0, 0, w, h, 0, 0, nullptr, true);
            // Buffers are swapped after every pass except the final horizontal one.
            if (!horizontal || i + 1 < halvings) gl.SwapBuffers();
        }
    }
    shader_->Clear();
    // The proxy keeps an 8-pixel margin: 1920/4 = 480 gives 488, and 1080/4 = 270 gives 278.
    previewWidth = static_cast<int32_t>(std::ceil(w / previewScale)) + 8;
    previewHeight = static_cast<int32_t>(std::ceil(h / previewScale)) + 8;
    CopyToTexture(0, 0, previewWidth, previewHeight, 0, kProxySlot);
    gl.EndRendering();
}

// ---- Chain render

bool Pipeline::EmitChainProgram(bool toOutput, bool withInputStage) {
    // Returns true when a tool with shownParameter >= 0 ended the chain, so the tools after it
    // were not built.
    LowLevelShader& shader = *shader_;
    // Read once: a flip while this program is built must not decode one way and encode the other.
    const bool ioHidden = ioToolsHidden.load(std::memory_order_acquire);
    shader.BeginProgram(inputTextureUnit, kTemps, true, false, gpuSourceScale);
    shader.EmitChannelOrder(sourceChannelOrder);
    if (sourceGain != 1.0) shader.EmitMulScalar(0, 0, sourceGain);
    if (withInputStage) {
        // With the I/O tools hidden, a fixed input transfer replaces the input tool.
        if (ioHidden) shader.EmitInputTransfer(2.2, 0, 0, 0, 0, 0, true, false);
        else if (input_ && !input_->bypassed) input_->BuildGpuProgram(*this);
    }
    ApplyParamChanges();
    bool stopped = false;
    // Master bypass skips every tool, but the input and output stages are still built.
    if (!masterBypass) {
        for (ToolBase* tool : chain_) {
            if (tool->bypassed) continue;
            tool->BuildGpuProgram(*this);
            if (tool->shownParameter >= 0) {
                stopped = true;
                break;
            }
        }
    }
    // A tool may have ended with a pass of its own; a fresh program gives the linear op and output
    // stage somewhere to write.
    if (shader.Text().empty()) shader.BeginProgram(inputTextureUnit, kTemps, true, false, 1.0);
    FlushLinearOp();
    if (ioHidden) {
        shader.EmitOutputTransfer(2.2, 0, 0, 0, true, false);
    } else {
        SyncOutputFromInput();
        SyncPreviewFromOutput();
        // toOutput picks the output stage, otherwise the preview stage.
        IOBase* last = toOutput ? output_.get() : preview_.get();
        if (last && !last->bypassed) last->BuildGpuProgram(*this);
    }
    // The output stage may have ended with a pass of its own.
    if (shader.Text().empty()) shader.BeginProgram(inputTextureUnit, kTemps, true, false, 1.0);
    return stopped;
}

// Each blend first flushes the chain into a finished pass, then mixes it with the untouched image
// bound at kBlendUnit, decoded with the source's order and gain.
void Pipeline::EmitDisplayFinish(int sourceSlot) {
    OGLContext& gl = *glContext_;
    LowLevelShader& shader = *shader_;
    if (lookStrength < 1.0) {
        FlushPass(true);
        gl.BindTexture(kBlendUnit, sourceSlot, kRect);
        shader.EmitTextureBlend(lookStrength, sourceChannelOrder, sourceGain, kBlendUnit);
    }
    if (topLevelMask && !topLevelMask->bypassed) {
        FlushPass(true);
        gl.BindTexture(kBlendUnit, sourceSlot, kRect);
        topLevelMask->BuildGpuProgram(*this);
        shader.EmitMaskedBlend(MaskMode(*topLevelMask), sourceChannelOrder, sourceGain, MaskTint(*topLevelMask),
                               kBlendUnit);
    }
}

// Unlike the display finish, nothing is flushed here: the caller has already flushed the chain and
// bound the source to blendUnit.
void Pipeline::EmitHostFinish(const BufferDesc& dst, int blendUnit, bool clampToRange) {
    LowLevelShader& shader = *shader_;
    if (lookStrength < 1.0) shader.EmitTextureBlend(lookStrength, sourceChannelOrder, sourceGain, blendUnit);
    if (topLevelMask && !topLevelMask->bypassed) {
        topLevelMask->BuildGpuProgram(*this);
        shader.EmitMaskedBlend(MaskMode(*topLevelMask), sourceChannelOrder, sourceGain, MaskTint(*topLevelMask),
                               blendUnit);
    }
    if (dst.gain != 1.0f) shader.EmitMulScalar(0, 0, dst.gain);
    if (linearOutput == 1) shader.EmitInputTransfer(2.2, 0, 0, 0, 0, 0, true, false);
    if (IsGreyFormat(dst.format)) {
        // One-channel frames are read from alpha: it carries the luma of the result.
        shader.EmitDot3(1, 0, 0.299, 0.587, 0.114);
        shader.Append("MOV t0.a, t1.x;\n", 2);
    } else if (!glContext_->Opaque()) {
        // The result keeps the source's alpha: read in the source's order, moved by the destination's.
        shader.EmitTex(1, blendUnit, 0, nullptr);
        if (const char* swizzle = SourceOrderSwizzleOfT1(sourceChannelOrder)) shader.Append(swizzle, 2);
        shader.Append("MOV t0.a, t1.a;\n", 2);
    }
    shader.EmitChannelOrder(dst.channelOrder);
    // Only an exact 0 to 1 range with clamping counts as unit range; then EndProgram clamps and
    // the finite pass is skipped.
    const bool unitRange = clampToRange && dst.rangeMin == 0.0f && dst.rangeMax == 1.0f;
    // The host gets finite samples, whatever overflowed on the way.
    if (!unitRange) shader.EmitFinite(std::numeric_limits<float>::max());
    shader.EndProgram(unitRange, false, clampToRange && dst.rangeMin == 0.0f);
}

void Pipeline::RenderChainGL(bool useProxy, bool toOutput, BufferDesc* dst) {
    CriticalSectionLock render(renderLock);
    OGLContext& gl = *glContext_;
    // Cleared first, so only this render's failures can block the read into the host's frame.
    gpuPassFailed_ = false;
    int32_t W = 0, H = 0;
    GetImageSize(&W, &H);
    if (W <= 0 || H <= 0) {
        // Without targets nothing can be drawn; a host must not take its untouched frame for a result.
        if (dst) FailGpuRender("Pipeline::RenderChainGL: no render targets");
        return;
    }
    inputTextureUnit = 0;
    pendingLinear.mode = PendingLinearOp::kNone;
    storedSlots = 0;

    double s = 1.0;
    int sourceSlot = kSourceSlot;
    int32_t rw = W, rh = H;
    // A proxy request with previewScale 1 still renders the full source.
    if (useProxy) {
        s = previewScale;
        if (s != 1.0) {
            rw = previewWidth;
            rh = previewHeight;
            sourceSlot = kProxySlot;
        }
    } else {
        // Full renders clear shownParameter on every tool, so no tool ends the chain and stopped
        // comes back false.
        for (ToolBase* tool : chain_) tool->shownParameter = -1;
    }
    renderScale = s;
    renderWidth = rw;
    renderHeight = rh;
    if (!gl.Slot(sourceSlot).texture) {
        FailGpuRender("Pipeline::RenderChainGL: no source image");
        return;
    }

    gl.BeginRendering(sourceSlot, true);
    const bool stopped = EmitChainProgram(toOutput, true);
    LowLevelShader& shader = *shader_;

    // With a host buffer, the chain becomes its own pass and a final pass draws into the output
    // target, reading the chain's result on unit 0 and the source on kBlendUnit.
    if (dst) {
        FlushPass(true);
        gl.EndRendering();
        gl.BindOutputTarget();
        gl.BindTargetAsTexture(gl.SourceIndex(), 0);
        gl.BindTexture(kBlendUnit, sourceSlot, kRect);
        EmitHostFinish(*dst, kBlendUnit, true);
    } else {
        EmitDisplayFinish(sourceSlot);
        shader.EndProgram(false, true, false);
    }
    // A failed load marks the pass failed; the draw still runs, but the host read below is
    // skipped.
    if (!gl.LoadProgram(shader.TextData(), static_cast<int32_t>(shader.TextLength()))) gpuPassFailed_ = true;
    gl.DrawPass(0, 0, renderWidth, renderHeight, 0, 0, nullptr, true);

    CriticalSectionLock display(displayLock);
    if (dst) {
        // A render that failed part-way leaves the host's frame as it was.
        if (dst->pixels && !gpuPassFailed_ && !hostFrames_.Blocked())
            gl.ReadPixels(dst->format, dst->pixels, dst->stride, 0, 0, dst->width, dst->height, 0, 0);
    } else if (displayImage.pixels) {
        // On ATI the full display width is read, elsewhere the render width; both are capped at
        // the display image's size.
        const int32_t width = gl.IsVendorATI() ? displayImage.width : renderWidth;
        // The row length is given in pixels: rowBytes divided by the pixel size.
        gl.ReadPixels(11, displayImage.pixels, displayImage.rowBytes / static_cast<int32_t>(sizeof(FloatPixelRGBA)),
                      0, 0, std::min(width, displayImage.width), std::min(renderHeight, displayImage.height), 0, 0);
    }
    resultScale = s;
    SetChangeBits(1u << kChangeResult);
    // The preview-shown bit is set when the result is reduced or the chain stopped early,
    // otherwise it is tested and cleared.
    if (s != 1.0 || stopped)
        SetChangeBits(1u << kChangePreviewShown);
    else
        TestAndClearChange(kChangePreviewShown, true);
}

// ---- View render

void Pipeline::RenderViewGL(int32_t view) {
    // Views outside kPreviewView to kOutputView are ignored.
    if (view < kPreviewView || view > kOutputView) return;
    CriticalSectionLock render(renderLock);
    OGLContext& gl = *glContext_;
    int32_t W = 0, H = 0;
    GetImageSize(&W, &H);
    if (W <= 0 || H <= 0) return;
    gpuPassFailed_ = false;
    inputTextureUnit = 0;
    pendingLinear.mode = PendingLinearOp::kNone;
    storedSlots = 0;
    // The proxy is always used when one exists, whatever render was last asked for.
    const double s = previewScale;
    const int sourceSlot = s != 1.0 ? kProxySlot : kSourceSlot;
    renderScale = s;
    renderWidth = s != 1.0 ? previewWidth : W;
    renderHeight = s != 1.0 ? previewHeight : H;

    LowLevelShader& shader = *shader_;
    gl.BeginRendering(sourceSlot, true);
    shader.BeginProgram(0, kTemps, true, false, gpuSourceScale);
    shader.EmitChannelOrder(sourceChannelOrder);
    if (sourceGain != 1.0) shader.EmitMulScalar(0, 0, sourceGain);
    if (input_ && !input_->bypassed) input_->BuildGpuProgram(*this);
    // The input view stops after the input stage and ends with gamma.
    if (view == kInputView) {
        if (shader.Text().empty()) shader.BeginProgram(0, kTemps, true, false, 1.0);
        FlushLinearOp();
        shader.EmitGamma(2.2);
    } else {
        // As the look's own render makes it, which is what a saved picture holds.
        ApplyParamChanges();
        // Unlike the chain render, no tool ends the chain at its shown parameter, and
        // ioToolsHidden is not read.
        if (!masterBypass)
            for (ToolBase* tool : chain_)
                if (!tool->bypassed) tool->BuildGpuProgram(*this);
        if (shader.Text().empty()) shader.BeginProgram(0, kTemps, true, false, 1.0);
        FlushLinearOp();
        SyncOutputFromInput();
        SyncPreviewFromOutput();
        // The output view uses the output stage when one exists, otherwise the preview stage.
        IOBase* last = view == kOutputView && output_ ? output_.get() : preview_.get();
        if (last && !last->bypassed) last->BuildGpuProgram(*this);
        if (shader.Text().empty()) shader.BeginProgram(0, kTemps, true, false, 1.0);
        EmitDisplayFinish(sourceSlot);
    }
    shader.EndProgram(false, true, false);
    if (!gl.LoadProgram(shader.TextData(), static_cast<int32_t>(shader.TextLength()))) gpuPassFailed_ = true;
    gl.DrawPass(0, 0, renderWidth, renderHeight, 0, 0, nullptr, true);

    // The read leaves out the proxy's margin: 1920 at scale 4 reads 480 columns, not 488.
    const int32_t readW = s != 1.0 ? static_cast<int32_t>(std::ceil(W / s)) : renderWidth;
    const int32_t readH = s != 1.0 ? static_cast<int32_t>(std::ceil(H / s)) : renderHeight;
    CriticalSectionLock display(displayLock);
    FloatBufferRGBA& image = viewImages[view];
    // Pixels are read only if allocation succeeds; the change bit is set either way.
    if (image.AllocatePixels(readW, readH, false))
        gl.ReadPixelsRGBA(true, false, image.pixels, image.rowBytes / static_cast<int32_t>(sizeof(FloatPixelRGBA)), 0, 0,
                          readW, readH, 0, 0);
    static constexpr ChangeBit kViewBits[3] = {kChangePreviewView, kChangeInputView, kChangeOutputView};
    SetChangeBits(1u << kViewBits[view]);
}

// ---- Thumbnails

void Pipeline::RenderThumbnailsGL() {
    // Loops until the queue is empty, holding thumbnailPassLock and renderLock for one tool per
    // round.
    for (;;) {
        // Taken off the queue under the pass lock, as on the processor.
        CriticalSectionLock pass(thumbnailPassLock);
        ToolBase* tool = NextThumbnail();
        if (!tool) break;
        const int32_t w = tool->thumbnail.width, h = tool->thumbnail.height;
        CriticalSectionLock render(renderLock);
        OGLContext& gl = *glContext_;
        gl.MakeCurrent();
        // Resets thumbnailPass on every exit from a round, the continue below included.
        struct PassFlag {
            Pipeline& p;
            ~PassFlag() { p.thumbnailPass = false; }
        } flag{*this};
        thumbnailPass = true;
        thumbnailWidth = w;
        thumbnailHeight = h;
        inputTextureUnit = 0;
        pendingLinear.mode = PendingLinearOp::kNone;
        storedSlots = 0;
        // Without targets, or with an empty request, there is nothing to draw into or from.
        if (w <= 0 || h <= 0 || !tool->thumbnail.pixels || gl.ImageWidth() <= 0) continue;
        // Four bytes per pixel: the row length in pixels.
        const int32_t rowLength = tool->thumbnail.rowBytes / 4;
        gl.UploadImage(false, false, tool->thumbnail.pixels, w, h, rowLength, 0, kThumbnailSlot, kRect);
        renderScale = 1.0;
        // The targets get a 5-pixel margin, but the draw and read cover only w by h.
        renderWidth = w + 5;
        renderHeight = h + 5;
        gl.BeginRendering(kThumbnailSlot, true);
        gl.Clear();

        LowLevelShader& shader = *shader_;
        // Flag bit 4 turns off both the clamped decode and the final gamma.
        const bool gamma = (tool->thumbnailFlags & kNoGammaFlag) == 0;
        shader.BeginProgram(inputTextureUnit, kTemps, true, true, 1.0);
        if (gamma) shader.EmitGammaClamped(2.2);
        if (tool->thumbnailGain != 1.0) shader.EmitMulScalar(0, 0, tool->thumbnailGain);
        tool->BuildGpuProgram(*this);
        if (shader.Text().empty()) shader.BeginProgram(inputTextureUnit, kTemps, true, false, 1.0);
        FlushLinearOp();
        if (tool->thumbnailMask) {
            // The mask is a fixed 80 by 80 image, multiplied into the result.
            gl.UploadImage(false, false, tool->thumbnailMask, 80, 80, 80, 1, kThumbnailMaskSlot, kRect);
            gl.BindTexture(1, kThumbnailMaskSlot, kRect);
            shader.EmitTex(1, 1, 0, nullptr);
            shader.EmitMul(0, 0, 1);
        }
        if (gamma) shader.EmitGamma(2.2);
        shader.EndProgram(true, true, false);
        // The load result is not checked here, so a failed program does not stop the read.
        gl.LoadProgram(shader.TextData(), static_cast<int32_t>(shader.TextLength()));
        gl.DrawPass(0, 0, w, h, 0, 0, nullptr, true);
        gl.ReadPixelsBGRA(false, false, tool->thumbnail.pixels, rowLength, 0, 0, w, h, 0, 0);
        // The release store lets a reader that loads this flag with acquire see the written
        // pixels.
        tool->thumbnailDone.store(true, std::memory_order_release);
    }
    // Runs once the queue is empty and no lock is held.
    DeleteDeferred();
}

// ---- Display and source moves

void Pipeline::CreateDisplayTargetsGL(int32_t width, int32_t height) {
    // The targets are created first, then the context is made current.
    glContext_->CreateRenderTargets(width, height, false);
    glContext_->MakeCurrent();
}

void Pipeline::ProvideGreyTextureGL() {
    CriticalSectionLock render(renderLock);
    glContext_->MakeCurrent();
    // A 256 by 256 grey texture takes the source slot under the render lock.
    glContext_->CreateGreyTexture(256, 256, 0, kSourceSlot, kRect);
}

bool Pipeline::ReadSourceTextureGL(FloatBufferRGBA& into) {
    CriticalSectionLock render(renderLock);
    int32_t w = 0, h = 0;
    glContext_->TextureSize(kSourceSlot, &w, &h);
    // An empty source texture returns false and leaves the buffer untouched.
    if (w <= 0 || h <= 0) return false;
    if (!into.AllocatePixels(w, h, false)) return false;
    glContext_->MakeCurrent();
    glContext_->ReadTexture(11, into.pixels, into.rowBytes / static_cast<int32_t>(sizeof(FloatPixelRGBA)), kSourceSlot,
                            kRect);
    return true;
}

// Reports the context's image size without taking the render lock.
void Pipeline::GraphicsImageSizeGL(int32_t* width, int32_t* height) {
    *width = glContext_->ImageWidth();
    *height = glContext_->ImageHeight();
}
