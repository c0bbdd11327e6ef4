// The thumbnail pass: one tool at a time applied to a small image of its own, on the render thread.
#include "core/pipeline/Pipeline.h"
#include "core/imaging/BufferDesc.h"
#include "render/cpu/CpuContext.h"

namespace {

constexpr int32_t kNoGammaFlag = 4;  // the requester converts inside its own render

// The request image in its memory order (blue, green, red, alpha); order 2 and 4 both swap red and
// blue between that and the renderer's order.
BufferDesc DescribeArgb(const void* pixels, int32_t width, int32_t height, int32_t stride) {
    BufferDesc desc;
    desc.format = kFormatBGRA8;
    desc.pixels = const_cast<void*>(pixels);
    desc.width = width;
    desc.height = height;
    desc.stride = stride;
    desc.channelOrder = kOrderSwapRB;
    return desc;
}

}  // namespace

void Pipeline::RunThumbnails() {
    if (RendersOnProcessor())
        RenderThumbnailsCPU();
    else
        RenderThumbnailsGL();
}

void Pipeline::RenderThumbnailsCPU() {
    try {
        CpuContext context;  // one per pass, not per request
        for (;;) {
            // Taken off the queue under the pass lock: a refresh of the pixels finds its request
            // still queued (and withdraws it) or rendered, never on its way to the render.
            CriticalSectionLock pass(thumbnailPassLock);
            ToolBase* tool = NextThumbnail();
            if (!tool) break;
            RenderThumbnailCPU(*tool, context);
        }
    } catch (...) {
        // No context could be made: the requests wait for the next pass.
    }
    DeleteDeferred();
}

void Pipeline::RenderThumbnailCPU(ToolBase& tool, CpuContext& context) {
    CriticalSectionLock pass(thumbnailPassLock);
    const int32_t w = tool.thumbnail.width, h = tool.thumbnail.height;
    CriticalSectionLock render(renderLock);
    // While the flag is up the size queries and the pixel aspect answer for the thumbnail; it must
    // come down however the request ends.
    struct PassFlag {
        Pipeline& p;
        ~PassFlag() { p.thumbnailPass = false; }
    } flag{*this};
    renderScale = 1.0;
    thumbnailWidth = w;
    thumbnailHeight = h;
    thumbnailPass = true;
    renderWidth = w;
    renderHeight = h;
    if (w <= 0 || h <= 0 || !tool.thumbnail.pixels) return;
    // A failing render leaves this request undone; the pass goes on with the next one.
    try {
        BufferDesc desc = DescribeArgb(tool.thumbnail.pixels, w, h, tool.thumbnail.rowBytes / 4);
        if (!context.SetInputImage(desc)) return;
        context.BeginFrame(false);
        const PixelRect region = context.frameRect;
        const bool gamma = (tool.thumbnailFlags & kNoGammaFlag) == 0;
        if (gamma) context.ToLinear(2.2, 0, 0, 0, 0, 0, false, false);
        if (tool.thumbnailGain != 1.0) context.MulScalar(tool.thumbnailGain);
        tool.RenderCpu(*this, context);
        if (tool.thumbnailMask) {
            context.FreeTempBuffers();
            if (FloatBufferRGBA_IPP* mask = context.AllocTempBuffer(w, h)) {
                const BufferDesc maskDesc = DescribeArgb(tool.thumbnailMask, w, h, w);
                if (context.LoadImage(maskDesc, *mask, nullptr, nullptr, true)) context.MulAddBlendWith(mask);
            }
        }
        if (gamma) context.FromLinear(2.2, 0, 0, 0, false, false);
        context.SetAlpha(1.0f);
        desc.channelOrder = kOrderToBlueFirst;
        context.GetOutputImage(desc, region);
        tool.thumbnailDone.store(true, std::memory_order_release);
    } catch (...) {
    }
}
