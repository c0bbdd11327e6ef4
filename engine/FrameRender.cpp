// Rendering one host frame: the choice of renderer, the look, the working copies of the two frame
// descriptors and the render step the render thread or the calling thread runs.
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstring>

#include "core/pipeline/Pipeline.h"
#include "engine/EditorLocation.h"
#include "engine/EngineState.h"
#include "engine/RenderEngine.h"
#include "platform/imaging/ImageAlloc.h"
#include "render/cpu/CpuContext.h"
#include "render/gpu/OGLContext.h"

namespace {

enum FrameFlag : int {
    kFinalOutput = 1 << 0,
    kDirectProgram = 1 << 1,
    kDirectPasses = 1 << 2,
    kFlipRows = 1 << 3,
    kClearChain = 1 << 4,
    kResetVideoTools = 1 << 5,
    kReleaseAfter = 1 << 6,
    kFloatMode = 1 << 7,
    kFixedConversion = 1 << 8,
    kLinearFrames = 1 << 9,
    kEditorSettings = 1 << 10,  // also: the look's own strength
    kKeepTarget = 1 << 11,
    kProcessorOnATI = 1 << 12,
};

constexpr uint32_t kRenderWaitMs = 100000;
constexpr uint32_t kCleanupWaitMs = 1000;
constexpr int kMinCardSide = 256;
constexpr int kMaxCardSide = 2048;

bool IsHalfFloat(int32_t format) { return format == 7 || format == 8 || format == 9 || format == 15; }

// A host that grades 16-bit alpha-first frames at half gain gets the source's first sample back and
// no colour sample above 32768.
void AlphaFirst16PostStep(const BufferDesc& src, const BufferDesc& dst) {
    if (dst.format != kFormatARGB16 || dst.gain != 0.5f || BytesPerPixel(src.format) != 8) return;
    if (!src.HoldsFrame() || !dst.HoldsFrame()) return;
    const int rows = std::min(src.height, dst.height), cols = std::min(src.width, dst.width);
    for (int y = 0; y < rows; ++y) {
        const auto* in = reinterpret_cast<const uint16_t*>(src.Row(y));
        auto* out = reinterpret_cast<uint16_t*>(dst.Row(y));
        for (int x = 0; x < cols; ++x) {
            out[4 * x] = in[4 * x];
            for (int c = 1; c < 4; ++c) out[4 * x + c] = std::min<uint16_t>(out[4 * x + c], 32768);
        }
    }
}

void ResetWorkingCopy(BufferDesc& d) {
    d.gain = 1.0f;
    d.pixels = nullptr;
    d.width = d.height = d.stride = 0;
    d.channelOrder = 0;
    d.reserved1 = nullptr;
    d.reserved2 = 0;
}

bool ChooseProcessor(EngineState& s, Pipeline& pipeline, const BufferDesc& source, int flags) {
    bool advanced = false;
    try {
        advanced = pipeline.GetCpuContext()->HasAdvancedCpu();
    } catch (const App::ExceptionInfo&) {
    }
    bool processor = false;
    if (advanced || s.gpuStatus != EngineState::kGpuUsable) {
        const auto w = static_cast<uint32_t>(source.width), h = static_cast<uint32_t>(source.height);
        processor = s.gpuStatus != EngineState::kGpuUsable || w > kMaxCardSide || h > kMaxCardSide ||
                    w < kMinCardSide || h < kMinCardSide ||
                    ReadProgramSetting((flags & kEditorSettings) ? 1 : 0, "RenderMethod") == 1;
    }
    if ((flags & kProcessorOnATI) && pipeline.GraphicsContext()->IsVendorATI()) processor = true;
    return processor;
}

}  // namespace

// The destination copy takes the base layout and the order that writes the caller's layout; integer
// frames are clamped to 0..1. The target format is the graphics card's, changed only without bit 11.
void AdjustDestination(BufferDesc& d, int32_t& target, bool keepTarget) {
    struct Row {
        int32_t format, order;  // -1: unchanged
        bool unitRange;
        int32_t target;  // 0: unchanged
    };
    static constexpr Row kTable[kBufferFormatCount] = {
        {-1, -1, true, 0},  {-1, -1, true, 0},  {1, 3, true, 0},   {1, 4, true, 0},
        {-1, -1, true, GL_RGBA16}, {-1, -1, true, GL_RGBA16}, {5, 3, true, GL_RGBA16},
        {-1, -1, false, OGLContext::kHalfFloatType}, {-1, -1, false, OGLContext::kHalfFloatType},
        {-1, 3, false, OGLContext::kHalfFloatType},
        {-1, -1, false, GL_FLOAT}, {-1, -1, false, GL_FLOAT}, {-1, 3, false, GL_FLOAT},
        {-1, -1, true, 0}, {-1, -1, true, GL_RGBA16}, {-1, -1, false, OGLContext::kHalfFloatType},
        {-1, -1, false, GL_FLOAT}, {-1, 4, false, GL_FLOAT},
    };
    if (d.format < 0 || d.format >= kBufferFormatCount) return;
    const Row& row = kTable[d.format];
    if (row.format >= 0) d.format = row.format;
    if (row.order >= 0) d.channelOrder = row.order;
    if (row.unitRange) {
        d.rangeMin = 0.0f;
        d.rangeMax = 1.0f;
    }
    if (!keepTarget && row.target != 0) target = row.target;
}

// Rows shorter than the frame's width would overlap: no render writes into them.
bool ShortDestinationRows(const BufferDesc& destination) {
    return destination.pixels && destination.stride < destination.width;
}

int SourceRefusal(const BufferDesc& source, bool processor) {
    if (!source.HoldsFrame() || source.format < 0 || source.format >= kBufferFormatCount) return -1;
    if (processor && IsHalfFloat(source.format)) return -1;
    if (processor && !Imaging::FloatC4Fits(source.width, source.height)) return 10;
    return 0;
}

void RenderHeldFrame() {
    EngineState& s = Engine();
    Pipeline& pipeline = Pipeline::Instance();
    // A source that cannot be loaded must not be graded: the renderer still holds the last frame.
    const bool processor = pipeline.RendersOnProcessor();
    s.heldFrameResult = SourceRefusal(s.source, processor);
    if (s.heldFrameResult != 0) return;
    s.heldFrameResult = -1;
    // A failure on the card leaves its message in the device's ring and the destination untouched.
    const auto cardFailure = [] { return App::ExceptionInfo(App::ExceptionInfo::kResource, "graphics card render failed"); };
    if (!processor && !pipeline.PrepareTargets(s.source.width, s.source.height, static_cast<uint32_t>(s.targetFormat)))
        throw cardFailure();
    {
        // The host may give up waiting while the source is being read: it keeps its frame until the
        // read is done, and a read that has not started yet never starts.
        HostAccessGate::Access host(pipeline.HostFrames());
        if (!host) return;
        if (s.floatMode && !processor) {
            if (!pipeline.UploadSourceDirect(&s.source)) throw cardFailure();
        } else if (processor) {
            // With a frame to render into, the processor converts the source inside the render's first
            // run of point tools, while each band's rows are in the cache. Nothing reads the source
            // after the render: it is held whole only when a step of the look needs it so.
            const bool toHost = s.destination.pixels != nullptr;
            if (!pipeline.SetSourceImageCPU(&s.source, true, false, false, false, toHost, !toHost)) return;
        } else if (!pipeline.SetSourceImage(&s.source, true, false, false, false, 1.0)) {
            return;
        }
    }
    pipeline.DropSourceTexture();
    {
        CriticalSectionLock lock(pipeline.renderLock);
        pipeline.noiseSeed = NoiseSeedFor(s.frameNumber);
    }
    if (s.destination.pixels) {
        pipeline.Render(false, s.finalOutput, &s.destination);
        if (!processor && pipeline.GpuPassFailed()) throw cardFailure();
    }
    s.heldFrameResult = 0;
}

bool SettleAbandonedRender(EngineState& s) {
    if (!s.renderOutstanding) return true;
    if (!s.finishEvent || !s.finishEvent->Wait(kRenderWaitMs)) return false;
    s.renderOutstanding = false;
    Pipeline::Instance().BlockHostWrites(false);
    return true;
}

int RenderEngine::RenderFrame(const BufferDesc* source, const BufferDesc* destination, const void* session,
                              int sessionSize, int flags, int frameNumber) {
    EngineState& s = Engine();
    CriticalSectionLock engineLock(s.engineLock);
    Pipeline& pipeline = Pipeline::Instance();
    const BufferDesc none;
    const BufferDesc& src = source ? *source : none;
    const BufferDesc& dst = destination ? *destination : none;

    // A render abandoned by an earlier time-out may still use the working copies.
    if (!SettleAbandonedRender(s)) return -1;

    const bool hasLook = session && sessionSize > 4;
    const bool processor = ChooseProcessor(s, pipeline, src, flags);
    pipeline.SetRenderMethod(processor ? 1 : 0, false);
    if (!processor && (s.maxTextureSize < src.width || s.maxTextureSize < src.height)) return 10;
    // Refused before the look changes anything, as a frame too large for the card is.
    if (const int refused = SourceRefusal(src, processor)) return refused;
    // The source's gain was judged with the rest of its descriptor.
    if (ShortDestinationRows(dst) || !dst.GainUsable()) return -1;

    // Look bytes come from the host: they are read whole before anything of the current look changes.
    if (hasLook && !ReadsAsLook(session, sessionSize)) return -1;
    if (flags & kClearChain) {
        CriticalSectionLock lock(pipeline.renderLock);
        pipeline.ClearTools();
    }
    if (flags & kResetVideoTools) {
        if (!pipeline.VideoToolsAtDefaults()) pipeline.ResetVideoTools();
        CriticalSectionLock lock(pipeline.renderLock);
        if (pipeline.InputTool()) pipeline.InputTool()->bypassed = false;
        if (pipeline.OutputTool()) pipeline.OutputTool()->bypassed = false;
    }
    {
        CriticalSectionLock lock(pipeline.renderLock);
        pipeline.ioToolsHidden = (flags & kFixedConversion) != 0;
        pipeline.linearSource = pipeline.linearOutput = (flags & kLinearFrames) ? 1 : 0;
        pipeline.SetStrength(1.0);
    }
    if (hasLook && !ApplySessionData(session, sessionSize, true, (flags & kEditorSettings) != 0)) return -1;

    s.source = src;
    s.frameNumber = frameNumber;
    pipeline.SetPixelAspect(src.pixelAspect);
    s.floatMode = (flags & kFloatMode) != 0;
    {
        CriticalSectionLock lock(pipeline.renderLock);
        pipeline.rowsAscending = (flags & kFlipRows) ? 1 : 0;
        pipeline.GraphicsContext()->SetOpaque(s.floatMode);
        pipeline.GraphicsContext()->SetNoContextPbuffer(s.floatMode);
        pipeline.keepSourceTexture = s.floatMode;
    }
    s.destination = dst;
    s.finalOutput = (flags & kFinalOutput) != 0;
    s.targetFormat = s.floatMode ? GL_FLOAT : GL_RGBA8;
    AdjustDestination(s.destination, s.targetFormat, (flags & kKeepTarget) != 0);

    int result = 0;
    s.heldFrameResult = -1;  // a render step that throws reports no success
    if (!processor && (flags & (kDirectProgram | kDirectPasses))) {
        // The host draws with the program on its own context.
        if ((flags & kDirectProgram) == 0 && (flags & kKeepTarget)) {
            s.destination.rangeMin = 0.0f;
            s.destination.rangeMax = 1.0f;
        }
        bool built = false;
        if (flags & kDirectProgram) {
            built = pipeline.BuildDirectProgram(&s.source, &s.destination, s.finalOutput);
        } else {
            pipeline.DropSourceTexture();
            {
                CriticalSectionLock lock(pipeline.renderLock);
                pipeline.noiseSeed = NoiseSeedFor(frameNumber);
            }
            built = pipeline.RenderDirectPasses(&s.source, &s.destination, s.finalOutput);
        }
        s.heldFrameResult = built ? 0 : -1;
    } else if (s.renderThread) {
        s.heldFrameFailed = false;
        s.renderEvent->Set();
        if (!s.finishEvent->Wait(kRenderWaitMs)) {
            // The thread may still finish this frame: from now on it must not write the host's memory.
            pipeline.BlockHostWrites(true);
            s.renderOutstanding = true;
            result = -1;
        } else if (s.heldFrameFailed) {
            result = -1;
        }
    } else {
        try {
            if (processor) {
                RenderHeldFrame();
            } else {
                GLContextGuard guard;
                RenderHeldFrame();
            }
        } catch (...) {
            // The destination is not the rendered frame: the host must not take it for one.
            result = -1;
        }
    }
    if (!s.renderOutstanding && result == 0) result = s.heldFrameResult;

    if ((flags & kReleaseAfter) && !s.renderOutstanding) {
        if (!processor) {
            if (s.renderThread) {
                s.cleanupEvent->Set();
                s.finishEvent->Wait(kCleanupWaitMs);
            } else {
                pipeline.GraphicsContext()->ReleaseResources();
            }
        }
        pipeline.ReleaseCpuContext();
    }
    if (result == 0) AlphaFirst16PostStep(src, dst);
    if (!s.renderOutstanding) {
        ResetWorkingCopy(s.source);
        ResetWorkingCopy(s.destination);
    }
    return result;
}
