/*
 * Runs the preview's render work on a thread of its own, which sleeps on seven events and serves
 * whichever one WaitAny reports. Each piece of work goes through Guarded, so an exception becomes
 * a pending message instead of ending the thread. Other threads ask through RequestRender,
 * SetPendingImage, HandOver and the message setters. The pending picture, failure and notices
 * share pendingLock_, and the two picture counters let PictureDue tell when a render that was
 * asked for has finished. The thread takes its own graphics context before the first render and
 * falls back to the processor without one. It signals ready after the start-up work, and when it
 * quits it releases the context's resources under renderLock.
 */
#include "app/shell/RenderThread.h"

#include <cstdio>
#include <new>
#include <utility>

#include "app/model/TextCatalog.h"
#include "core/pipeline/Pipeline.h"
#include "core/pipeline/RenderRequest.h"
#include "core/imaging/BufferDesc.h"
#include "platform/ExceptionInfo.h"
#include "render/cpu/CpuContext.h"
#include "render/gpu/OGLContext.h"

namespace {

// The user reads the catalogue's sentence, with a reason where there is one they can act on; the
// render's own words go to the log.
std::string RenderFailure(const char* sentence, const char* detail, bool outOfMemory) {
    // An empty or missing detail is logged as "no detail"; the returned sentence never carries the
    // detail.
    std::fprintf(stderr, "RozuvodoreZU: render failed: %s\n", detail && *detail ? detail : "no detail");
    // Only an out-of-memory failure adds a reason to the sentence.
    return WithReason(sentence, outOfMemory ? OutOfMemoryReason() : nullptr);
}

const char* PreviewFailed() { return CatalogText("err.render.preview", "The preview could not be rendered."); }

}  // namespace

RenderThread::RenderThread(Pipeline& pipeline, ButtonProbe leftButtonDown)
    : pipeline_(pipeline),
      leftButtonDown_(std::move(leftButtonDown)),
      events_{&quit_, &chain_, &frame_, &thumbnails_, &inputView_, &outputView_, &render_} {}

RenderThread::~RenderThread() {
    // The wait of Stop is bounded; the destructor is not, because the thread uses this object.
    if (started_ && !Stop(4000)) thread_.Wait(Platform::Event::kInfinite);
}

bool RenderThread::Start(uint32_t readyTimeoutMs) {
    if (started_) return false;
    // running_ is raised before the thread exists so its loop sees it at once; it is lowered again
    // when the start fails.
    running_.store(1, std::memory_order_release);
    if (!thread_.Start([this] { UIRenderThreadProc(); }, Platform::Thread::Priority::TimeCritical)) {
        running_.store(0, std::memory_order_release);
        return false;
    }
    // started_ is set only after a successful start, so Stop and the destructor leave a thread
    // that never ran alone.
    started_ = true;
    ready_.Wait(readyTimeoutMs);
    return true;
}

bool RenderThread::Stop(uint32_t timeoutMs) {
    if (!started_) return true;
    // QuitEvent has the lowest index, so it is served ahead of any other event that is also set.
    quit_.Set();
    return thread_.Wait(timeoutMs);
}

void RenderThread::RequestRender(int kind, int flags) {
    // Until the thread stores its id, renderThreadId_ holds a default id, and every caller counts
    // as off the render thread.
    const bool onRenderThread = std::this_thread::get_id() == renderThreadId_.load(std::memory_order_acquire);
    if (onRenderThread) SetInteractive((flags & RenderRequest::kInteractive) && Interactive());
    else SetInteractive((flags & RenderRequest::kInteractive) && leftButtonDown_ && leftButtonDown_());
    switch (kind) {
    case RenderRequest::kChain:
        // The count rises before the event is set, so PictureDue turns true at once. Three
        // requests made before the thread wakes are served by one render, which records all three
        // as done.
        picturesAsked_.fetch_add(1, std::memory_order_acq_rel);
        render_.Set();
        break;
    case RenderRequest::kChainRebuild: chain_.Set(); break;
    case RenderRequest::kInputView: inputView_.Set(); break;
    case RenderRequest::kOutputView: outputView_.Set(); break;
    case RenderRequest::kThumbnails: thumbnails_.Set(); break;
    default: break;
    }
}

bool RenderThread::SetPendingImage(ImageBuffer&& image) {
    {
        std::lock_guard<std::mutex> hold(pendingLock_);
        // The check comes before the move, so a refused picture is left untouched in the caller's
        // buffer.
        if (pendingImage_) return false;
        pendingImage_ = std::make_unique<ImageBuffer>(std::move(image));
    }
    // The event is set after the lock is released.
    frame_.Set();
    return true;
}

std::string RenderThread::TakePendingMessage() {
    std::lock_guard<std::mutex> hold(pendingLock_);
    std::string text = std::exchange(pendingMessage_, {});
    // The separator goes in only when both parts are non-empty: failure "A" and notices "B" give
    // "A\r\rB", while notices alone come back unchanged.
    if (!text.empty() && !pendingNotices_.empty()) text += "\r\r";
    return text + std::exchange(pendingNotices_, {});
}

void RenderThread::HandOver(Pipeline::Handover handover) {
    pipeline_.HandOver(std::move(handover));
    // The event makes the next ChainEvent pass install this handover ahead of the chain rebuild.
    chain_.Set();
}

void RenderThread::InstallHandovers() {
    bool installed = false;
    {
        CriticalSectionLock hold(pipeline_.renderLock);
        // Installed under renderLock, the same lock GiveUpGraphicsContext holds while it releases
        // resources.
        installed = pipeline_.InstallHandovers();
    }
    // A final chain render is asked for only when something was actually installed.
    if (installed) pipeline_.RequestRender(RenderRequest::kChain, RenderRequest::kFinal);
}

std::string RenderThread::PeekPendingMessage() {
    std::lock_guard<std::mutex> hold(pendingLock_);
    return pendingMessage_;
}

void RenderThread::SetPendingMessage(const std::string& text) {
    {
        std::lock_guard<std::mutex> hold(pendingLock_);
        pendingMessage_ = text;
    }
    WakeUp();
}

void RenderThread::AddPendingNotice(const std::string& text) {
    {
        std::lock_guard<std::mutex> hold(pendingLock_);
        // Notices build up, joined by "\r\r"; nothing clears them except TakePendingMessage.
        pendingNotices_ += pendingNotices_.empty() ? text : "\r\r" + text;
    }
    WakeUp();
}

void RenderThread::WakeUp() {
    std::lock_guard<std::mutex> hold(wakeLock_);
    // The call runs under wakeLock_, which lets SetWakeUp wait for a call already under way.
    if (wake_) wake_();
}

template <class Work>
void RenderThread::Guarded(Work&& work) {
    try {
        work();
    } catch (const App::ExceptionInfo& e) {
        SetPendingMessage(RenderFailure(PreviewFailed(), e.message.c_str(), false));
    } catch (const std::bad_alloc& e) {
        SetPendingMessage(RenderFailure(PreviewFailed(), e.what(), true));
    } catch (const std::exception& e) {
        SetPendingMessage(RenderFailure(PreviewFailed(), e.what(), false));
    }
}

void RenderThread::UIRenderThreadProc() {
    // The id is stored first, so requests made by the start-up work are seen as coming from the
    // render thread.
    renderThreadId_.store(std::this_thread::get_id(), std::memory_order_release);
    Platform::GlContextHandle own = TakeGraphicsContext();
    // A failure in this first pass still falls through to the ready signal, so Start does not wait
    // out its full time-out.
    Guarded([&] {
        pipeline_.ResetDisplay();
        pipeline_.Render(false, false, nullptr);
        if (startupWork_) startupWork_();
        pipeline_.RunThumbnails();
    });
    // The flag is stored before the event is set, so Ready reads true once Start's wait returns on
    // the signal.
    readyFlag_.store(true, std::memory_order_release);
    ready_.Set();
    WakeUp();

    while (running_.load(std::memory_order_acquire)) {
        switch (Platform::Event::WaitAny(events_, kEventCount)) {
        case QuitEvent: running_.store(0, std::memory_order_release); break;
        case ChainEvent:
            Guarded([this] { InstallHandovers(); });
            // The rebuild runs after the handovers are installed, so it sees the chain as handed
            // over.
            if (chainRebuild_) Guarded(chainRebuild_);
            break;
        case FrameEvent:
            // Reset before taking: a picture handed over during the intake sets the event again and
            // is taken on the next turn, not left behind with the event cleared.
            frame_.Reset();
            LoadHostFrame();
            break;
        case ThumbnailEvent: Guarded([&] { pipeline_.RunThumbnails(); }); break;
        case InputViewEvent: Guarded([&] { pipeline_.RenderView(1); }); break;
        case OutputViewEvent: Guarded([&] { pipeline_.RenderView(2); }); break;
        case RenderEvent: {
            // The render takes every edit asked for before it starts.
            const uint64_t asked = picturesAsked_.load(std::memory_order_acquire);
            Guarded([&] { pipeline_.Render(Interactive(), false, nullptr); });
            picturesDone_.store(asked, std::memory_order_release);
            break;
        }
        default:
            // A failed wait is no event; a wait that cannot work stops the loop rather than spin.
            running_.store(0, std::memory_order_release);
            break;
        }
        // The wake-up also follows quit and failed waits.
        WakeUp();
    }
    // Reached only after the loop ends, on the same thread that made the context current.
    GiveUpGraphicsContext(own);
}

Platform::GlContextHandle RenderThread::TakeGraphicsContext() {
    Platform::GlContextHandle own;
    if (makeContext_) own = makeContext_();
    // A context that cannot be made current is deleted, and the thread goes on as if none had been
    // made.
    if (own && !Platform::MakeGlContextCurrent(own)) {
        if (deleteContext_) deleteContext_(own);
        own = {};
    }
    if (!own) {
        // The card cannot render without a context of this thread's: the processor does.
        if (!pipeline_.RendersOnProcessor()) pipeline_.SetRenderMethod(1, false);
        return own;
    }
    pipeline_.GraphicsContext()->SetWindowContext(own);
    hasContext_.store(true, std::memory_order_release);
    return own;
}

void RenderThread::GiveUpGraphicsContext(Platform::GlContextHandle& own) {
    if (!own) return;
    OGLContext& gl = *pipeline_.GraphicsContext();
    {
        // Resources are released while the context is still current, before it is made non-current
        // below.
        CriticalSectionLock hold(pipeline_.renderLock);
        gl.ReleaseResources();
    }
    Platform::MakeGlContextCurrent({});
    gl.SetWindowContext({});
    hasContext_.store(false, std::memory_order_release);
    if (deleteContext_) deleteContext_(own);
    own = {};
}

void RenderThread::LoadHostFrame() {
    // The flag stays up for the whole intake, so FrameIntake reads true for as long as the loading
    // runs.
    frameIntake_.store(1, std::memory_order_release);
    // The loading note shows while the intake runs.
    WakeUp();
    std::unique_ptr<ImageBuffer> taken;
    {
        std::lock_guard<std::mutex> hold(pendingLock_);
        taken = std::move(pendingImage_);
    }
    // An empty picture is treated like no picture, and the host's intake runs instead.
    if (taken && !taken->IsEmpty()) {
        Guarded([&] { LoadPendingImage(*taken); });
    } else if (hostFrameIntake_) {
        Guarded(hostFrameIntake_);
    }
    frameIntake_.store(0, std::memory_order_release);
}

void RenderThread::LoadPendingImage(ImageBuffer& image) {
    // A picture file holds display values, whatever the last host frame held.
    pipeline_.linearSource = 0;
    const bool processor = pipeline_.RendersOnProcessor();
    if (processor) {
        // The picture's 32-bit words are blue, green, red, alpha in memory: format 3 with red and
        // blue swapped back.
        BufferDesc desc;
        desc.format = kFormatBGRA8;
        desc.pixels = image.Row(0);
        desc.width = image.Width();
        desc.height = image.Height();
        // RowBytes is in bytes, while the stride is counted in 32-bit words.
        desc.stride = image.RowBytes() / 4;
        desc.gain = 1.0f;
        desc.channelOrder = kOrderSwapRB;
        desc.pixelAspect = 1.0f;
        desc.rangeMin = -1000.0f;
        desc.rangeMax = 1000.0f;
        // The display image is sized to the picture before the source is set.
        pipeline_.ResizeDisplayImage(desc.width, desc.height);
        pipeline_.SetSourceImageCPU(&desc, true, true, true, false);
    } else {
        // The card takes the same words as 32-bit ARGB values, in one upload without the host remap.
        pipeline_.SetDisplaySize(image.Width(), image.Height());
        pipeline_.SetSourcePixels(image.Row(0), image.Width(), image.Height(), image.RowBytes() / 4, false, false, true,
                                  true, true, 1.0);
    }
    // The pixels are freed once they have been handed over, before the error check.
    image.Free();
    // The error is read from whichever context did the work.
    const char* error = processor ? pipeline_.GetCpuContext()->PopError() : pipeline_.GraphicsContext()->NextErrorMessage();
    if (!error || !*error) {
        pipeline_.SetChangeBits(1u << Pipeline::kChangeGeometry);
        // Interactive is cleared so the render it triggers is not treated as an interactive
        // change.
        SetInteractive(false);
        render_.Set();
    } else {
        SetPendingMessage(RenderFailure(CatalogText("err.img.create", "The picture could not be made ready for the preview."), error, false));
    }
}
