// Render dispatch and the processor path: source intake, the chain render, the view renders and the
// display image.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "CpuRender/CpuRenderIntelF32.h"
#include "core/pipeline/Pipeline.h"
#include "core/tools/Tileability.h"
#include "core/imaging/BufferDesc.h"
#include "platform/ExceptionInfo.h"
#include "render/cpu/CpuContext.h"

namespace {

// Host formats that carry their channel order become the base format plus an order code.
void RemapHostFormat(BufferDesc& desc) {
    struct Entry {
        int32_t format, order;
    };
    static constexpr Entry kTable[] = {{0, 0}, {1, 0}, {1, 1}, {1, 2}, {4, 0}, {5, 0}, {5, 1}, {7, 0}, {8, 0},
                                       {8, 1}, {10, 0}, {11, 0}, {11, 1}, {13, -1}, {14, -1}, {15, -1}, {16, -1}, {11, 2}};
    if (desc.format < 0 || desc.format >= static_cast<int32_t>(std::size(kTable))) return;
    const Entry e = kTable[desc.format];
    if (e.order < 0) return;  // unchanged
    desc.format = e.format;
    desc.channelOrder = e.order;
}

PixelRect NoteRegion(const CpuContext& context) { return context.frameRect; }

void ReportProgress(Pipeline::ProgressFn progress, double fraction) {
    if (progress) progress(fraction);
}

}  // namespace

// ---- Dispatch

bool Pipeline::SetSourceImage(const BufferDesc* src, bool remap, bool floatUpload, bool buildPreview, bool renderViews,
                              double sourceScale) {
    if (RendersOnProcessor()) return SetSourceImageCPU(src, remap, buildPreview, renderViews, false);
    SetSourceImageGL(src, remap, floatUpload, buildPreview, renderViews, sourceScale);
    return true;
}

void Pipeline::SetSourcePixels(const void* pixels, int32_t width, int32_t height, int32_t stride, bool secondOrder,
                               bool remap, bool floatUpload, bool buildPreview, bool renderViews, double sourceScale) {
    BufferDesc desc;
    desc.format = secondOrder ? kFormatBGRA8 : kFormatARGB8;
    desc.pixels = const_cast<void*>(pixels);  // only read
    desc.width = width;
    desc.height = height;
    desc.stride = stride;
    SetSourceImage(&desc, remap, floatUpload, buildPreview, renderViews, sourceScale);
}

void Pipeline::Render(bool useProxy, bool toOutput, BufferDesc* dst) {
    if (rebuildContexts.exchange(false, std::memory_order_acq_rel)) RebuildContexts();
    if (RendersOnProcessor())
        RenderChainCPU(useProxy, toOutput, dst, nullptr);
    else
        RenderChainGL(useProxy, toOutput, dst);
}

void Pipeline::RenderView(int32_t view) {
    if (RendersOnProcessor())
        RenderViewCPU(view);
    else
        RenderViewGL(view);
}

void Pipeline::DisplayToLinear(double rgb[3]) {
    for (int c = 0; c < 3; ++c) rgb[c] = std::pow(std::max(rgb[c], 0.0), 2.2);
}

// ---- Source intake

namespace {

// The processor applied the gain and channel order while loading.
void NoteProcessorSource(Pipeline& pipeline, const BufferDesc& src) {
    pipeline.sourceGain = 1.0;
    pipeline.gpuSourceScale = 1.0;
    pipeline.previewScale = 1.0;
    pipeline.sourceChannelOrder = 0;
    pipeline.previewWidth = src.width;
    pipeline.previewHeight = src.height;
}

}  // namespace

bool Pipeline::SetSourceImageCPU(const BufferDesc* src, bool remap, bool buildProxy, bool renderViews, bool region,
                                 bool forRender, bool keepSource) {
    CpuContext* context = GetCpuContext();
    if (!src) return false;
    const int32_t originX = context->tileOrigin.x, originY = context->tileOrigin.y;
    {
        CriticalSectionLock render(renderLock);
        ForgetGraded();
        BufferDesc desc = *src;
        if (remap) RemapHostFormat(desc);
        if (region) {
            if (!context->SetInputRegion(desc, originX, originY)) return false;
        } else if (forRender && !buildProxy && !renderViews) {
            // The input tool expects display-encoded values: encoded as each row is loaded.
            if (!context->DeferInputImage(desc, linearSource == 1, keepSource)) return false;
        } else {
            if (!context->SetInputImage(desc)) return false;
            // The input tool expects display-encoded values.
            if (linearSource == 1) context->FromLinearFull();
        }
        if (buildProxy) context->BuildProxy();
        NoteProcessorSource(*this, *src);
    }
    if (renderViews) {
        RenderViewCPU(kInputView);
        RenderViewCPU(kOutputView);
    }
    return true;
}

bool Pipeline::LoadSourceTileCPU(const BufferDesc* src, FloatBufferRGBA& target) {
    CpuContext* context = GetCpuContext();
    if (!src) return false;
    CriticalSectionLock render(renderLock);
    ForgetGraded();
    BufferDesc desc = *src;
    RemapHostFormat(desc);
    if (desc.width != target.width || desc.height != target.height) return false;
    if (tileIntake_) {
        if (!GradeTileOnIntake(*context, desc, target)) return false;
    } else if (!context->LoadImage(desc, target, nullptr, nullptr, false)) {
        return false;  // linear tiles stay linear: RenderTiled encodes them in its first pass
    }
    NoteProcessorSource(*this, *src);
    return true;
}

// ---- Chain render

namespace {

// One step of the chain render: a tool, or one of the fixed operations around the look.
struct ChainStep {
    enum Kind { kTool, kDecodeSrgb, kEncodeSrgb, kStrength, kToLinear, kFreeBuffers, kKeepGraded };
    Kind kind = kTool;
    PipelineScope::ToolBase* tool = nullptr;
    int32_t chainIndex = -1;  // for progress: the chain position the step ends
    FloatBufferRGBA* keepInto = nullptr;  // kKeepGraded: a frame-sized image the current one is copied into
};

// Exchanges two images' pixels; both allocate the same way.
void SwapPixels(FloatBufferRGBA& a, FloatBufferRGBA& b) {
    std::swap(a.pixels, b.pixels);
    std::swap(a.width, b.width);
    std::swap(a.height, b.height);
    std::swap(a.rowBytes, b.rowBytes);
    std::swap(a.ownedPixels, b.ownedPixels);
}

bool IsPointStep(const ChainStep& step) {
    return step.kind != ChainStep::kTool ? step.kind != ChainStep::kFreeBuffers : RendersPointByPoint(step.tool->toolId);
}

void RenderStep(Pipeline& pipeline, CpuContext& context, const ChainStep& step, PipelineScope::ToolBase* tool) {
    switch (step.kind) {
        case ChainStep::kTool: tool->RenderCpu(pipeline, context); break;
        case ChainStep::kDecodeSrgb:
        case ChainStep::kToLinear: context.ToLinear(2.2, 0, 0, 0, 0, 0, true, false); break;
        case ChainStep::kEncodeSrgb: context.FromLinear(2.2, 0, 0, 0, true, false); break;
        case ChainStep::kStrength: context.BlendWithBuffer(pipeline.lookStrength, nullptr); break;
        case ChainStep::kFreeBuffers:
            context.FreeTempBuffers();
            context.FreeExtraBuffers();
            break;
        case ChainStep::kKeepGraded:
            // A band writes its own rows of the frame-sized image.
            CpuRender::CopyBuffer(RegionOf(context.CurrentImage(), step.keepInto, context.frameRect), false);
            break;
    }
}

// A run of point steps; every thread past the first renders its own copies of the tools, since a
// tool keeps tables while it renders.
struct BandRun {
    Pipeline* pipeline;
    const std::vector<ChainStep>* steps;
    std::vector<std::vector<std::unique_ptr<PipelineScope::ToolBase>>> copies;  // per worker past the first
    // The frame's last run also hands each band to the host: the loaded alpha, then the host frame.
    const BufferDesc* output = nullptr;
    PixelRect outputRect;
    // The frame's first run converts the host frame's rows of each band before its first step.
    const BufferDesc* input = nullptr;
    bool inputFromLinear = false;
};

void RenderBand(CpuContext& band, int worker, void* userData) {
    const auto* run = static_cast<const BandRun*>(userData);
    const std::vector<ChainStep>& steps = *run->steps;
    std::optional<HostAccessGate::RequiredAccess> host;
    const auto enterHost = [&] { host.emplace(run->pipeline->HostFrames()); };
    if (run->input) {
        enterHost();
        if (!band.LoadInputRows(*run->input, run->inputFromLinear, band.frameRect.y0, band.frameRect.y1))
            throw App::ExceptionInfo(App::ExceptionInfo::kResource);
        // A band whose loaded image is the host's rows reads them in its steps too: the access
        // lasts until its write.
        if (!band.ReadsHostRows()) host.reset();
    }
    for (size_t i = 0; i < steps.size(); ++i) {
        PipelineScope::ToolBase* tool = steps[i].tool;
        if (worker > 0 && tool) tool = run->copies[static_cast<size_t>(worker - 1)][i].get();
        RenderStep(*run->pipeline, band, steps[i], tool);
    }
    if (run->output) {
        // As the whole-frame alpha copy and output transfer do, on this band's rows only. The alpha
        // comes from the loaded rows before the write, which may land on them (an in-place frame).
        KernelRegion alpha;
        band.CurrentRegion(alpha);
        if (alpha.destination) {
            alpha.source = &band.fullImage;
            CpuRender::CopyAlpha(alpha);
        }
        if (!host) enterHost();
        band.GetOutputImage(*run->output, run->outputRect, true);
    }
}

// Copies of the run's tools for workers 1 .. workers - 1; false when one cannot be made.
bool CopyTools(BandRun& run, int workers) {
    try {
        run.copies.resize(static_cast<size_t>(workers - 1));
        for (auto& copies : run.copies) {
            for (const ChainStep& step : *run.steps) {
                copies.emplace_back(step.tool ? step.tool->Clone() : nullptr);
                if (step.tool && !copies.back()) return false;
            }
        }
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace

void Pipeline::RenderChainCPU(bool useProxy, bool toOutput, BufferDesc* dst, ProgressFn progress) {
    CpuContext* context = GetCpuContext();
    if (!context->HasImage()) return;
    CriticalSectionLock render(renderLock);
    // A frame still waiting for its conversion is converted below; whatever ends the render, the
    // loaded image is whole afterwards, or gone when it served this render only or when the host
    // has stopped waiting (it may have freed the frame).
    struct InputGuard {
        CpuContext* context;
        HostAccessGate* hostFrames;
        ~InputGuard() {
            try {
                if (!context->PendingInput()) return;
                HostAccessGate::Access host(*hostFrames);
                if (context->PendingInputKept() && host)
                    context->CompleteInputLoad();
                else
                    context->ForgetInput();
            } catch (...) {
            }
        }
    } inputGuard{context, &hostFrames_};
    context->BeginFrame(useProxy, true);
    const PixelRect region = NoteRegion(*context);
    double scale = 1.0;
    if (useProxy) {
        scale = context->proxyScale;
        const FloatBufferRGBA& sized = scale != 1.0 ? static_cast<const FloatBufferRGBA&>(context->proxyImage) : context->fullImage;
        renderWidth = sized.width;
        renderHeight = sized.height;
    } else {
        // A full-quality render shows the whole look; a show record still queued applies below.
        for (ToolBase* tool : chain_) tool->shownParameter = -1;
        renderWidth = context->fullImage.width;
        renderHeight = context->fullImage.height;
    }
    renderScale = scale;
    ReportProgress(progress, 0.0);
    // A display render of the whole frame into the whole display image is made in the back image,
    // outside displayLock: readers wait for the swap only.
    int32_t displayWidth = 0, displayHeight = 0;
    if (!dst) {
        CriticalSectionLock display(displayLock);
        displayWidth = displayImage.width;
        displayHeight = displayImage.height;
    }
    const FloatBufferRGBA& loaded = context->fullImage;
    const bool wholeFrame = !useProxy && region.x0 == 0 && region.y0 == 0 && region.x1 == loaded.width &&
                            region.y1 == loaded.height;
    const bool backReady = !dst && wholeFrame && region.x1 == displayWidth && region.y1 == displayHeight &&
                           backDisplay_.AllocatePixels(displayWidth, displayHeight, false);

    // The queued edits reach the chain, the bypass and the strength, never the input tool, so they
    // may apply before it renders; likewise the output and preview tools follow the input tool's
    // links before anything renders.
    ApplyParamChanges();

    // The whole render as a list of steps, the chain cut after a tool that shows one parameter.
    std::vector<ChainStep> steps;
    bool stopped = false;
    // Read once: a flip while this render runs must not decode one way and encode the other.
    const bool ioHidden = ioToolsHidden.load(std::memory_order_acquire);
    if (ioHidden)
        steps.push_back({ChainStep::kDecodeSrgb, nullptr, -1});
    else if (input_ && !input_->bypassed)
        steps.push_back({ChainStep::kTool, input_.get(), -1});
    const int32_t count = ToolCount();
    if (!masterBypass) {
        for (int32_t i = 0; i < count && !stopped; ++i) {
            ToolBase* tool = chain_[static_cast<size_t>(i)];
            if (tool->bypassed) continue;
            steps.push_back({ChainStep::kTool, tool, i});
            stopped = tool->shownParameter >= 0;
        }
    }
    steps.push_back({ChainStep::kFreeBuffers, nullptr, -1});
    if (ioHidden) {
        steps.push_back({ChainStep::kEncodeSrgb, nullptr, -1});
    } else {
        SyncOutputFromInput();
        SyncPreviewFromOutput();
        IOBase* last = toOutput ? output_.get() : preview_.get();
        if (last && !last->bypassed) steps.push_back({ChainStep::kTool, last, -1});
    }
    // While a look is shown, the picture before the strength blend is kept with what it was made
    // from; a render that differs in the strength alone blends it again instead of grading anew.
    // Anything a step reads that this cannot compare (a frame loading, animated noise, the steps after
    // the blend) means a full render.
    const bool lookShown = !masterBypass && count > 0;
    const bool gradeable = lookShown && backReady && !stopped && !animatedNoise && !context->PendingInput() &&
                           !(topLevelMask && !topLevelMask->bypassed) && linearOutput != 1;
    std::optional<GradedInputs> inputs;
    bool reblend = false;
    if (gradeable) {
        GradedInputs& in = inputs.emplace();
        in.objects = {context, loaded.pixels};
        in.numbers = {static_cast<double>(sourceSerial_), double(ioHidden), double(toOutput), double(linearSource),
                      double(sourceChannelOrder), sourceGain, double(rowsAscending), PixelAspect(), double(noiseSeed),
                      previewScale, gpuSourceScale, double(region.x1), double(region.y1)};
        for (const ChainStep& step : steps) {
            in.numbers.push_back(step.kind);
            in.objects.push_back(step.tool);
            if (!step.tool) continue;
            const ToolBase& tool = *step.tool;
            in.numbers.insert(in.numbers.end(), {double(tool.toolId), double(tool.flags), double(tool.bypassed),
                                                 double(tool.shownParameter), double(tool.values.size())});
            in.numbers.insert(in.numbers.end(), tool.values.begin(), tool.values.end());
            if (const auto* io = dynamic_cast<const IOBase*>(&tool)) {
                in.numbers.push_back(double(io->effectiveValues.size()));
                in.numbers.insert(in.numbers.end(), io->effectiveValues.begin(), io->effectiveValues.end());
            }
        }
        // Compared as numbers: a NaN never matches, and a full render follows.
        reblend = gradedValid_ && in == gradedInputs_ && gradedImage_.width == region.x1 &&
                  gradedImage_.height == region.y1;
        if (!reblend) {
            gradedValid_ = false;
            if (gradedImage_.AllocatePixels(region.x1, region.y1, false))
                steps.push_back({ChainStep::kKeepGraded, nullptr, -1, &gradedImage_});
            else
                inputs.reset();
        }
    } else if (!lookShown) {
        gradedValid_ = false;
        gradedImage_.FreePixels();
    }
    // Below 1 the graded colour is mixed with the loaded source; 1 and above (and NaN) change nothing.
    if (lookStrength < 1.0) steps.push_back({ChainStep::kStrength, nullptr, -1});
    if (topLevelMask && !topLevelMask->bypassed) steps.push_back({ChainStep::kTool, topLevelMask.get(), -1});
    if (linearOutput == 1) steps.push_back({ChainStep::kToLinear, nullptr, -1});

    // Runs of point steps go band by band, each other step over the whole frame. A tool showing one
    // parameter renders its own way, so such a render keeps every step whole.
    std::vector<ChainStep> run;
    const auto progressAt = [&](int32_t chainIndex) {
        if (chainIndex >= 0) ReportProgress(progress, (chainIndex + 0.5) / count);
    };
    // The output transfer folds into the last run's bands when the frame is the whole loaded image,
    // and the input conversion into the first run's when the render starts with one.
    const bool foldOutput = dst && dst->HoldsFrame() && wholeFrame;
    const bool foldInput = context->PendingInput() && wholeFrame && !stopped && IsPointStep(steps.front());
    // A render of point steps only, from a frame kept for it alone to the host frame, is one run
    // whose bands hold everything they read and write: the loaded frame and the result are never
    // whole.
    const bool passThrough = foldInput && foldOutput && !context->PendingInputKept() &&
                             std::all_of(steps.begin(), steps.end(), [](const ChainStep& step) {
                                 return IsPointStep(step) || step.kind == ChainStep::kFreeBuffers;
                             });
    // Whole-image steps that read only the image they are given leave the loaded frame to the
    // runs between them: a frame kept for this render alone, whose rows the bands can read where the
    // host holds them, is then never held whole, and every run reads it under its own host access.
    // A frame the result lands on stays on the road that loads it first.
    const bool hostFrame = !passThrough && foldInput && foldOutput && !context->PendingInputKept() &&
                           context->ReadsPendingInPlace() && !context->PendingInput()->SharesBytesWith(*dst) &&
                           std::all_of(steps.begin(), steps.end(), [](const ChainStep& step) {
                               return IsPointStep(step) || step.kind == ChainStep::kFreeBuffers ||
                                      (step.kind == ChainStep::kTool && ReadsOnlyCurrentImage(step.tool->toolId));
                           });
    const auto loadWhole = [&] {
        if (!context->PendingInput()) return;
        const HostAccessGate::RequiredAccess host(hostFrames_);
        if (!context->CompleteInputLoad()) throw App::ExceptionInfo(App::ExceptionInfo::kResource);
    };
    // Such a render holds none of the source; with the host frame the result lands on lent for
    // its work images, it holds one frame of its own fewer again. A step over the whole frame may
    // then write host memory: each holds an access for its whole length.
    struct LentFrameGuard {
        CpuContext* context;
        ~LentFrameGuard() { context->ReturnLentFrame(); }
    } lentGuard{context};
    const bool lent = hostFrame && context->LendFrame(*dst, hostFrames_);
    const auto wholeStep = [&](const ChainStep& step) {
        std::optional<HostAccessGate::RequiredAccess> host;
        if (lent) host.emplace(hostFrames_);
        RenderStep(*this, *context, step, step.tool);
    };
    if (!foldInput) loadWhole();
    bool outputDone = false;
    const auto flush = [&](bool last) {
        if (run.empty()) return;
        // Freeing the whole-frame buffers touches nothing the bands use: it waits for the run's end.
        std::vector<ChainStep> bandSteps;
        bool freeAfter = false;
        for (const ChainStep& step : run) {
            if (step.kind == ChainStep::kFreeBuffers)
                freeAfter = true;
            else
                bandSteps.push_back(step);
        }
        BandRun work{this, &bandSteps, {}, nullptr, region};
        if (foldInput) {
            work.input = context->PendingInput();
            work.inputFromLinear = context->PendingInputFromLinear();
        }
        int workers = context->BandWorkers(static_cast<int>(bandSteps.size()) + (last && foldOutput ? 2 : 0) +
                                           (work.input ? 1 : 0));
        if (!CopyTools(work, workers)) workers = 1;
        bool banded = false;
        const bool through = passThrough && last;
        // Bands that load their rows into the loaded frame need its storage.
        if (work.input && !through && !hostFrame && !context->ReserveInputImage())
            throw App::ExceptionInfo(App::ExceptionInfo::kResource);
        const CpuContext::BandInput input = through      ? CpuContext::BandInput::kPassThrough
                                            : hostFrame ? CpuContext::BandInput::kHostFrame
                                                        : CpuContext::BandInput::kLoaded;
        if (!bandSteps.empty() && context->CanRenderBands()) {
            if (last && foldOutput) {
                // Each band's write into the host frame holds an access on hostFrames_ instead of
                // displayLock, so a host that stops waiting need not wait for the whole run.
                work.output = dst;
                banded = outputDone = context->RenderBands(workers, &RenderBand, &work, input, dst);
            } else {
                banded = context->RenderBands(workers, &RenderBand, &work, input);
            }
        }
        if (!banded) {
            loadWhole();
            for (const ChainStep& step : run) wholeStep(step);
        } else {
            if (through)
                context->ForgetInput();
            else if (work.input && !hostFrame)
                context->InputLoaded();
            if (freeAfter) RenderStep(*this, *context, {ChainStep::kFreeBuffers, nullptr, -1}, nullptr);
        }
        progressAt(run.back().chainIndex);
        run.clear();
    };
    bool prepared = false;
    if (reblend) {
        // As the strength step blends, from the kept picture straight into the back image.
        const KernelRegion blend = RegionOf(&gradedImage_, &backDisplay_, region);
        if (lookStrength < 1.0)
            CpuContext::BlendRegion(blend, lookStrength, &context->fullImage);
        else
            CpuRender::CopyBuffer(blend, false);
        prepared = true;
    } else {
        for (const ChainStep& step : steps) {
            if (!stopped && (IsPointStep(step) || (step.kind == ChainStep::kFreeBuffers && !run.empty()))) {
                run.push_back(step);
                continue;
            }
            flush(false);
            wholeStep(step);
            progressAt(step.chainIndex);
        }
        flush(true);
        if (inputs) {
            gradedInputs_ = std::move(*inputs);
            gradedValid_ = true;
        }
        prepared = backReady && context->CopyTo(backDisplay_, region);
    }
    ReportProgress(progress, 1.0);
    if (prepared) DisplayFrameReady();

    CriticalSectionLock display(displayLock);
    if (outputDone) {
        // The bands have written the host frame.
    } else if (dst) {
        const HostAccessGate::RequiredAccess host(hostFrames_);
        context->CopyAlpha();
        if (dst->UsableAsDestination()) context->GetOutputImage(*dst, region);
    } else if (prepared && displayImage.width == backDisplay_.width && displayImage.height == backDisplay_.height) {
        SwapPixels(displayImage, backDisplay_);
    } else if (prepared) {
        // The display was resized meanwhile: the picture goes where it would have been copied.
        if (displayImage.EnsureSize(region.x1, region.y1, false))
            CpuRender::CopyBuffer(RegionOf(&backDisplay_, &displayImage, region), false);
    } else {
        context->CopyTo(displayImage, region);
    }
    resultScale = scale;
    SetChangeBits(1u << kChangeResult);
    if (scale != 1.0 || stopped)
        SetChangeBits(1u << kChangePreviewShown);
    else
        TestAndClearChange(kChangePreviewShown, true);
}

// ---- View renders

void Pipeline::RenderViewCPU(int32_t view) {
    CpuContext* context = GetCpuContext();
    if (!context->HasImage()) return;
    CriticalSectionLock render(renderLock);
    // Views render at proxy size whenever there is a proxy.
    context->BeginFrame(true);
    const PixelRect region = NoteRegion(*context);
    renderScale = context->proxyScale;
    const FloatBufferRGBA& sized =
        renderScale != 1.0 ? static_cast<const FloatBufferRGBA&>(context->proxyImage) : context->fullImage;
    renderWidth = sized.width;
    renderHeight = sized.height;

    if (input_ && !input_->bypassed) input_->RenderCpu(*this, *context);
    if (view == kInputView) {
        // The input tool's result in display values.
        context->FromLinear(2.2, 0, 0, 0, false, false);
    } else {
        // As the look's own render makes it, which is what a saved picture holds.
        ApplyParamChanges();
        if (!masterBypass)
            for (ToolBase* tool : chain_)
                if (!tool->bypassed) tool->RenderCpu(*this, *context);
        SyncOutputFromInput();
        SyncPreviewFromOutput();
        IOBase* last = view == kOutputView && output_ ? output_.get() : preview_.get();
        if (last && !last->bypassed) last->RenderCpu(*this, *context);
        if (lookStrength < 1.0) context->BlendWithBuffer(lookStrength, nullptr);
        if (topLevelMask && !topLevelMask->bypassed) topLevelMask->RenderCpu(*this, *context);
    }
    context->FreeTempBuffers();
    context->FreeExtraBuffers();

    CriticalSectionLock display(displayLock);
    if (view >= 0 && view <= 2) {
        FloatBufferRGBA& image = viewImages[view];
        if (image.AllocatePixels(region.x1, region.y1, false)) context->CopyTo(image, region);
    }
    static constexpr ChangeBit kViewBits[3] = {kChangePreviewView, kChangeInputView, kChangeOutputView};
    if (view >= 0 && view <= 2) SetChangeBits(1u << kViewBits[view]);
}

// ---- Moving the source between renderers

void Pipeline::RebuildContexts() {
    if (RendersOnProcessor()) {
        try {
            FloatBufferRGBA texture;
            if (!ReadSourceTextureGL(texture)) return;
            BufferDesc desc;
            desc.format = kFormatRGBAFloat;
            desc.pixels = texture.pixels;
            desc.width = texture.width;
            desc.height = texture.height;
            desc.stride = texture.rowBytes / static_cast<int32_t>(sizeof(FloatPixelRGBA));
            desc.gain = static_cast<float>(sourceGain);
            desc.channelOrder = sourceChannelOrder;
            linearSource = 0;  // the texture already holds display values
            SetSourceImageCPU(&desc, false, true, true, false);
        } catch (...) {
            // The source stays where it was.
        }
        return;
    }
    CpuContext* context = GetCpuContext();
    if (context->fullImage.width <= 0 || context->fullImage.height <= 0) return;
    try {
        {
            CriticalSectionLock display(displayLock);
            displayImage.FreePixels();
        }
        SetDisplaySize(context->fullImage.width, context->fullImage.height);
    } catch (...) {
        return;
    }
    linearSource = 0;
    BufferDesc desc;
    desc.format = kFormatRGBAFloat;
    desc.pixels = context->fullImage.pixels;
    desc.width = context->fullImage.width;
    desc.height = context->fullImage.height;
    desc.stride = context->fullImage.rowBytes / static_cast<int32_t>(sizeof(FloatPixelRGBA));
    SetSourceImageGL(&desc, true, true, true, true, 1.0);
}

// ---- Display image

bool Pipeline::ClearDisplayImage(int32_t width, int32_t height) {
    if (!displayImage.AllocatePixels(width, height, false)) return false;
    for (int32_t y = 0; y < displayImage.height; ++y)
        std::memset(displayImage.Row(y), 0, sizeof(FloatPixelRGBA) * static_cast<size_t>(displayImage.width));
    return true;
}

bool Pipeline::ResizeDisplayImage(int32_t width, int32_t height) {
    try {
        CriticalSectionLock display(displayLock);
        if (width == displayImage.width && height == displayImage.height) return false;
        if (!ClearDisplayImage(width, height)) return false;
    } catch (...) {
        return false;
    }
    SetChangeBits(1u << kChangeGeometry);
    return true;
}

bool Pipeline::SetDisplaySize(int32_t width, int32_t height) {
    if (RendersOnProcessor()) return ResizeDisplayImage(width, height);
    width = std::max(width, 1);
    height = std::max(height, 1);
    try {
        CriticalSectionLock render(renderLock);
        {
            CriticalSectionLock display(displayLock);
            if (width == displayImage.width && height == displayImage.height) return false;
            if (!ClearDisplayImage(width, height)) return false;
        }
        CreateDisplayTargetsGL(width, height);
        previewScale = 1.0;
        previewWidth = width;
        previewHeight = height;
    } catch (...) {
        return false;
    }
    SetChangeBits(1u << kChangeGeometry);
    return true;
}

void Pipeline::ResetDisplay() {
    if (RendersOnProcessor()) {
        ResizeDisplayImage(256, 256);
    } else {
        SetDisplaySize(256, 256);
        ProvideGreyTextureGL();
    }
    previewScale = 1.0;
    previewWidth = previewHeight = 256;
}

void Pipeline::GetImageSize(int32_t* width, int32_t* height) {
    if (thumbnailPass) {
        *width = thumbnailWidth;
        *height = thumbnailHeight;
        return;
    }
    GraphicsImageSizeGL(width, height);
}

void Pipeline::GetScaledImageSize(int32_t* width, int32_t* height) {
    if (thumbnailPass) {
        *width = thumbnailWidth;
        *height = thumbnailHeight;
        return;
    }
    if (RendersOnProcessor()) {
        double w = 0, h = 0;
        GetCpuContext()->GetScaledSize(w, h);
        *width = static_cast<int32_t>(w);
        *height = static_cast<int32_t>(h);
        return;
    }
    GetImageSize(width, height);
    if (*width > 0 && *height > 0 && previewScale != 1.0 && previewScale != 0.0) {
        *width = static_cast<int32_t>(std::ceil(*width / previewScale));
        *height = static_cast<int32_t>(std::ceil(*height / previewScale));
    }
}
