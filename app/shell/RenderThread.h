#pragma once
#include "core/pipeline/Pipeline.h"
#include "platform/gl/GlContext.h"
#include "platform/sync/Event.h"
#include "platform/thread/Thread.h"
#include "ui/toolkit/ImageBuffer.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class Pipeline;

// The editor's preview render thread: every render of the editor runs here, woken through seven
// events whose index is also their priority (the lowest signalled one is served first). The
// user-interface thread only asks (RequestRender) and hands over a decoded picture (PendingImage);
// results come back through the Pipeline's display image and change bits, and messages through
// PendingMessage.
class RenderThread {
public:
    enum EventIndex { QuitEvent, ChainEvent, FrameEvent, ThumbnailEvent, InputViewEvent, OutputViewEvent, RenderEvent, kEventCount };

    // Reads whether the left button is down now; called on the user-interface thread only.
    using ButtonProbe = std::function<bool()>;

    RenderThread(Pipeline& pipeline, ButtonProbe leftButtonDown);
    // Stops the thread and waits for it without limit: nothing it uses is freed while it runs.
    ~RenderThread();
    RenderThread(const RenderThread&) = delete;
    RenderThread& operator=(const RenderThread&) = delete;

    // Starts the thread at time-critical priority and waits up to readyTimeoutMs for its first render
    // (a time-out is not an error). False when the thread cannot be started.
    bool Start(uint32_t readyTimeoutMs);
    // Sets QuitEvent and waits up to timeoutMs; true when the thread has ended (or never ran).
    bool Stop(uint32_t timeoutMs);
    bool Started() const { return started_; }

    // Kinds 0 render, 1 chain rebuild, 3 input view, 4 output view, 6 thumbnails; others set no
    // event. Bit 0 of flags marks an interactive change, honoured while the left button is down. On
    // the render thread itself (a rebuild asking for its render) the window is not read: the change
    // stays interactive when the one being served is.
    void RequestRender(int kind, int flags);

    // Hands a decoded picture to the thread and sets FrameEvent. False (the picture stays with the
    // caller) while an earlier one has not been taken yet.
    bool SetPendingImage(ImageBuffer&& image);
    // What the idle pass shows, emptied by taking it: the failure waiting, then the notices.
    std::string TakePendingMessage();
    // A failure: replaces the one waiting, never a notice.
    void SetPendingMessage(const std::string& text);
    // A notice (settings not kept, say) waits beside the failures, in the order added, until taken.
    void AddPendingNotice(const std::string& text);
    // The failure waiting, without the notices.
    std::string PeekPendingMessage();

    bool Interactive() const { return interactive_.load(std::memory_order_acquire) != 0; }
    void SetInteractive(bool on) { interactive_.store(on ? 1 : 0, std::memory_order_release); }
    // A render asked for has not finished yet.
    bool PictureDue() const {
        return picturesDone_.load(std::memory_order_acquire) != picturesAsked_.load(std::memory_order_acquire);
    }
    bool FrameIntake() const { return frameIntake_.load(std::memory_order_acquire) != 0; }
    Platform::Event& Event(int index) { return *events_[index]; }

    // The chain rebuild of ChainEvent, run on the render thread (none: the event does nothing).
    void SetChainRebuild(std::function<void()> rebuild) { chainRebuild_ = std::move(rebuild); }
    // A chain or I/O tools built on the user-interface thread (the change queue's writer), installed
    // by the next chain rebuild, in the order handed over. Sets ChainEvent.
    void HandOver(Pipeline::Handover handover);
    // Work of the thread's start-up, after the first render and before the first thumbnail pass and
    // the ready signal (the tool prototypes). Set before Start.
    void SetStartupWork(std::function<void()> work) { startupWork_ = std::move(work); }
    // The intake of a host's frame, run on the render thread on FrameEvent when no picture is pending.
    void SetHostFrameIntake(std::function<void()> intake) { hostFrameIntake_ = std::move(intake); }
    // The thread's own graphics context: `make` runs on the thread before its first render, `destroy`
    // on the thread after its last, when the device's objects are gone and no context is current.
    // Without one (none set, none made) the thread renders on the processor. Set before Start.
    using ContextMaker = std::function<Platform::GlContextHandle()>;
    using ContextDeleter = std::function<void(Platform::GlContextHandle&)>;
    void SetGraphicsContext(ContextMaker make, ContextDeleter destroy) {
        makeContext_ = std::move(make);
        deleteContext_ = std::move(destroy);
    }
    // True from the moment the thread's context is current until it is given up.
    bool HasGraphicsContext() const { return hasContext_.load(std::memory_order_acquire); }
    // Told (on the render thread) whenever a piece of work has ended, a message is waiting or a
    // frame's intake begins: the user-interface thread then takes the result in its next pass instead
    // of looking for it on a timer. Set to none before whatever it calls goes away.
    void SetWakeUp(std::function<void()> wake) {
        std::lock_guard<std::mutex> hold(wakeLock_);
        wake_ = std::move(wake);
    }
    // Whether the start-up work has finished; Start may return earlier, on its time-out.
    bool Ready() const { return readyFlag_.load(std::memory_order_acquire); }

private:
    void UIRenderThreadProc();
    void InstallHandovers();
    void LoadHostFrame();
    void LoadPendingImage(ImageBuffer& image);
    Platform::GlContextHandle TakeGraphicsContext();
    void GiveUpGraphicsContext(Platform::GlContextHandle& own);
    // Runs one piece of render work; a failure becomes the pending message instead of ending the thread.
    template <class Work>
    void Guarded(Work&& work);
    void WakeUp();

    Pipeline& pipeline_;
    ButtonProbe leftButtonDown_;
    Platform::Event quit_, chain_, frame_{true, false}, thumbnails_, inputView_, outputView_, render_;
    Platform::Event* events_[kEventCount];
    Platform::Event ready_;
    Platform::Thread thread_;
    bool started_ = false;
    std::function<void()> startupWork_;
    std::atomic<bool> readyFlag_{false};
    std::atomic<uint8_t> running_{0};
    std::atomic<uint8_t> interactive_{0};
    std::atomic<uint8_t> frameIntake_{0};
    std::atomic<std::thread::id> renderThreadId_{};
    std::function<void()> chainRebuild_;
    std::atomic<uint64_t> picturesAsked_{0}, picturesDone_{0};
    std::function<void()> hostFrameIntake_;
    ContextMaker makeContext_;
    ContextDeleter deleteContext_;
    std::atomic<bool> hasContext_{false};

    std::mutex wakeLock_;  // held while the wake-up runs, so clearing it waits for a call under way
    std::function<void()> wake_;
    std::mutex pendingLock_;  // the pending picture, failure and notices cross threads under it
    std::unique_ptr<ImageBuffer> pendingImage_;
    std::string pendingMessage_;
    std::string pendingNotices_;
};
