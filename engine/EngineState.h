#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>

#include "core/imaging/BufferDesc.h"
#include "platform/gl/GlContext.h"
#include "platform/ipc/NamedEvent.h"
#include "platform/sync/CriticalSection.h"
#include "platform/sync/Event.h"
#include "platform/thread/Thread.h"

class Pipeline;
class SharedSegment;

// What the engine keeps once per process, shared by both export front ends.
struct EngineState {
    static constexpr const char* kFrameEventName = "VU5FrameEvent";
    static constexpr const char* kAltFrameEventName = "RA5VivEdaviVuvuz";
    static constexpr const char* kPluginEventName = "ZA5DeduziRazer";
    static constexpr const char* kRenderThreadName = "RadivaroRender";

    enum GpuStatus { kGpuUsable = 0, kGpuCheckFailed = -1, kGpuNoContext = -3 };

    Pipeline* pipeline = nullptr;
    SharedSegment* segment = nullptr;

    // Held for a whole frame render, a whole tiled-render phase, a look load and each chain call, so
    // a frame renders with the look it came with whatever other host threads do meanwhile.
    CriticalSection engineLock;
    // Held shared by every export call that works on an engine object, and exclusively by the front
    // ends' Init and Exit, which make and delete those objects.
    std::shared_mutex frontEnds;
    BufferDesc source;
    BufferDesc destination;
    int32_t frameNumber = 0;
    // What the render step made of the held frame: 0, or the failure RenderFrame reports.
    int32_t heldFrameResult = 0;

    // The stand-in for the hidden window: a context of the engine's own, and the caller's context
    // saved while the engine's is current on the caller's thread.
    Platform::GlContextHandle hiddenContext;
    Platform::GlContextHandle savedCaller;

    int32_t gpuStatus = kGpuNoContext;
    int32_t maxTextureSize = 0;
    int32_t nativeAluInstructions = 0;
    int32_t targetFormat = 0;
    bool floatMode = false;
    bool finalOutput = false;
    bool xrMode = false;
    bool initialised = false;

    Platform::NamedEvent frameEvent;
    Platform::NamedEvent altFrameEvent;
    Platform::NamedEvent pluginEvent;

    // The render thread and its events, all auto reset.
    std::unique_ptr<Platform::Event> initEvent, finishEvent, renderEvent, terminateEvent, cleanupEvent;
    std::unique_ptr<Platform::Thread> renderThread;
    std::atomic<bool> renderThreadFailed{false};
    // A render thread that did not stop in time still works on the Pipeline, which must then stay.
    bool renderThreadAbandoned = false;
    // A frame the render thread had not finished when its host stopped waiting; the next frame waits
    // for it before it touches the working copies.
    bool renderOutstanding = false;
    // Set by the render thread when the frame it was asked for failed; read after its finish event.
    bool heldFrameFailed = false;

    uint32_t hostWindow = 0;  // no host windows here: the word stays 0
    int editorChildPid = 0;   // the editor this engine started, until it is collected
    int editorStarter = 0;    // the process that started it (see OwnEditorChild)
    // One modal session per process: the link has one control block and one frame block, and a
    // second session of the same process would pass the claim test and clear the first one's words.
    std::mutex modalSession;
    std::string tempRoot;
};

// The process's engine state. It is made when the library loads and never destroyed, so exports
// called from a host's exit handlers still find it.
EngineState& Engine();

// The working copy of a destination descriptor: the base layout with the channel order that writes
// the caller's layout, integer frames limited to 0..1; the graphics card's target format follows the
// frame's unless keepTarget.
void AdjustDestination(BufferDesc& d, int32_t& target, bool keepTarget);

// The editor this process started and has not yet collected, or 0. A child forked after the start
// inherits the id, but that editor serves the process that started it and is not the child's to
// collect, use or close: the id is forgotten there.
int OwnEditorChild(EngineState& s);

// Waits for a frame the render thread still works on after its host stopped waiting, then lets
// renders write host frames again; false when it is still not done (nothing may touch the Pipeline).
bool SettleAbandonedRender(EngineState& s);

// The render step of the frame held in the working copies, on the render thread or the caller's;
// its result goes to heldFrameResult.
void RenderHeldFrame();

// RenderFrame's result for a source that cannot be rendered (0 when it can): -1 for a descriptor or
// format the renderer cannot read, 10 for a frame too large for it, as for the graphics card.
int SourceRefusal(const BufferDesc& source, bool processor);
// Whether a destination names pixels in rows shorter than its width: refused, left untouched.
bool ShortDestinationRows(const BufferDesc& destination);

// The seed of grain and noise patterns for a frame number: the number plus one, wrapping at the top.
inline int32_t NoiseSeedFor(int32_t frameNumber) {
    return static_cast<int32_t>(static_cast<uint32_t>(frameNumber) + 1u);
}
