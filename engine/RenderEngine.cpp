#include "engine/RenderEngine.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

#include "core/imaging/VirtualImageBuffer.h"
#include "core/pipeline/Pipeline.h"
#include "engine/EditorLocation.h"
#include "engine/EngineState.h"
#include "engine/SharedControlBlock.h"
#include "engine/SharedSegment.h"
#include "engine/TempFolder.h"
#include "platform/ExceptionInfo.h"
#include "platform/ipc/SharedObject.h"
#include "platform/process/Process.h"
#include "platform/thread/ThreadName.h"
#include "render/gpu/GLExtensions.h"
#include "render/gpu/GraphicsProbe.h"
#include "render/gpu/OGLContext.h"
#include "render/cpu/TiledBands.h"

namespace {

constexpr uint32_t kRenderThreadStartMs = 5000;
constexpr uint32_t kRenderThreadStopMs = 4000;
constexpr int32_t kMinNativeAluInstructions = 32;

void MakePipelineAndSegment() {
    EngineState& s = Engine();
    if (!s.segment) s.segment = new SharedSegment();
    if (!Pipeline::Exists()) {
        s.pipeline = new Pipeline();
        s.pipeline->SetRenderRequestHook(EngineRequestRender);
    }
}

OGLContext& Device() { return *Pipeline::Instance().GraphicsContext(); }

// The engine's own context (the stand-in for a hidden window), made once and kept until Exit.
void MakeHiddenContext(EngineState& s) {
    if (s.hiddenContext) {
        Platform::MakeGlContextCurrent(s.hiddenContext);
        Device().SetWindowContext(s.hiddenContext);
        s.gpuStatus = EngineState::kGpuUsable;
        return;
    }
    s.gpuStatus = EngineState::kGpuNoContext;
    // With software rasterizers only, the probe could only fail: it is not made, and the display's
    // driver (with its compiler) stays unloaded. The vendor override asks for the card all the same.
    if (!OGLContext::VendorOverridden() && Platform::OnlySoftwareRasterizers()) {
        s.gpuStatus = EngineState::kGpuCheckFailed;
        return;
    }
    try {
        if (!Platform::OpenGlDisplay()) throw App::ExceptionInfo(App::ExceptionInfo::kResource, "Can't create default window.");
        s.hiddenContext = Platform::CreateGlContext();
        if (!s.hiddenContext || !Platform::MakeGlContextCurrent(s.hiddenContext)) {
            Platform::DestroyGlContext(s.hiddenContext);
            throw App::ExceptionInfo(App::ExceptionInfo::kResource, "Can't create default render context.");
        }
        Device().SetWindowContext(s.hiddenContext);
        s.gpuStatus = EngineState::kGpuUsable;
    } catch (const App::ExceptionInfo&) {
        // No graphics card then: every frame renders on the processor.
    }
}

void CheckGraphicsCard(EngineState& s) {
    if (s.gpuStatus != EngineState::kGpuUsable) return;
    OGLContext& gl = Device();
    s.gpuStatus = ProbeGraphicsCard(gl, true) ? EngineState::kGpuUsable : EngineState::kGpuCheckFailed;
    if (s.gpuStatus == EngineState::kGpuUsable) {
        s.maxTextureSize = gl.MaxRectangleSize();
        GLint alu = 0;
        if (GLEntry().GetProgramivARB)
            GLEntry().GetProgramivARB(GL_FRAGMENT_PROGRAM_ARB, GL_MAX_PROGRAM_NATIVE_ALU_INSTRUCTIONS_ARB, &alu);
        s.nativeAluInstructions = alu;
        if (alu < kMinNativeAluInstructions) s.gpuStatus = EngineState::kGpuCheckFailed;
    }
    if (s.gpuStatus != EngineState::kGpuUsable) {
        s.maxTextureSize = 0;
        s.nativeAluInstructions = 0;
    }
}

// A name another local user made first can never be ours (it may be a trap): the engine then works
// without the editor link rather than not at all, and the modal session reports that it cannot start.
bool TakenByOtherUser(const char* name) { return Platform::SharedObject::TakenByOtherUser(name); }

void CreateNamedEvents(EngineState& s) {
    if (!s.frameEvent.Create(EngineState::kFrameEventName, true, false) && !TakenByOtherUser(EngineState::kFrameEventName))
        throw App::ExceptionInfo(App::ExceptionInfo::kResource, "Can't create frame event.");
    if (!s.altFrameEvent.Create(EngineState::kAltFrameEventName, true, false) &&
        !TakenByOtherUser(EngineState::kAltFrameEventName))
        throw App::ExceptionInfo(App::ExceptionInfo::kResource, "Can't create alt frame event.");
    if (!s.pluginEvent.Create(EngineState::kPluginEventName, false, false) && !TakenByOtherUser(EngineState::kPluginEventName))
        throw App::ExceptionInfo(App::ExceptionInfo::kResource, "Can't create plugin event.");
}

bool ControlBlockTakenByOtherUser() {
    return TakenByOtherUser(SharedControlBlock::kSemaphoreName) || TakenByOtherUser(SharedControlBlock::kName);
}

void RenderThreadProc() {
    EngineState& s = Engine();
    Platform::SetCurrentThreadName(EngineState::kRenderThreadName);
    // Render targets are frame-buffer objects, so the thread's context needs no surface of its own.
    Platform::GlContextHandle own = Platform::CreateGlContext();
    if (!own || !Platform::MakeGlContextCurrent(own)) {
        Platform::DestroyGlContext(own);
        Platform::MakeGlContextCurrent({});
        s.renderThreadFailed.store(true);
        s.initEvent->Set();
        return;
    }
    OGLContext& gl = Device();
    gl.SetWindowContext(own);
    s.initEvent->Set();

    Platform::Event* const waits[3] = {s.terminateEvent.get(), s.renderEvent.get(), s.cleanupEvent.get()};
    for (;;) {
        const int which = Platform::Event::WaitAny(waits, 3);
        if (which == 0) break;
        if (which == 1) {
            s.heldFrameFailed = false;
            try {
                RenderHeldFrame();
            } catch (...) {
                // A failed frame is the host's failure to see, not the thread's end.
                s.heldFrameFailed = true;
            }
            s.finishEvent->Set();
        } else if (which == 2) {
            gl.ReleaseResources();
            glFinish();
            s.finishEvent->Set();
        }
    }
    gl.ReleaseResources();
    Platform::MakeGlContextCurrent({});
    gl.SetWindowContext({});
    Platform::DestroyGlContext(own);
}

void StartRenderThread(EngineState& s) {
    s.initEvent = std::make_unique<Platform::Event>(false, false);
    s.finishEvent = std::make_unique<Platform::Event>(false, false);
    s.renderEvent = std::make_unique<Platform::Event>(false, false);
    s.terminateEvent = std::make_unique<Platform::Event>(false, false);
    s.cleanupEvent = std::make_unique<Platform::Event>(false, false);
    s.renderThreadFailed.store(false);
    auto thread = std::make_unique<Platform::Thread>();
    if (!thread->Start(RenderThreadProc, Platform::Thread::Priority::TimeCritical))
        throw App::ExceptionInfo(App::ExceptionInfo::kResource, "Can't create render thread.");
    s.renderThread = std::move(thread);
    s.initEvent->Wait(kRenderThreadStartMs);
    if (s.renderThreadFailed.load()) {
        // The thread could not make its context and has ended: frames render on the calling thread.
        s.renderThread->Wait(kRenderThreadStopMs);
        s.renderThread.reset();
    }
}

void CloseEvents(EngineState& s) {
    s.finishEvent.reset();
    s.renderEvent.reset();
    s.terminateEvent.reset();
    s.frameEvent.Close();
    s.altFrameEvent.Close();
    s.pluginEvent.Close();
    s.initEvent.reset();
    s.cleanupEvent.reset();
}

}  // namespace

EngineState& Engine() {
    static EngineState& state = *new EngineState;
    return state;
}

namespace {
// Made when the library loads, before any export is called.
[[maybe_unused]] EngineState& loadedState = Engine();
}  // namespace

void EngineRequestRender(uint32_t, int32_t) {
    EngineState& s = Engine();
    if (s.renderEvent) s.renderEvent->Set();
}

GLContextGuard::GLContextGuard() { Engine().savedCaller = Platform::CurrentGlContext(); }

GLContextGuard::~GLContextGuard() {
    EngineState& s = Engine();
    Platform::MakeGlContextCurrent(s.savedCaller);
    s.savedCaller = {};
}

RenderEngine::RenderEngine() : initialised(Engine().initialised) { MakePipelineAndSegment(); }

RenderEngine::~RenderEngine() {
    EngineState& s = Engine();
    storedLook.reset();
    storedLookBytes = 0;
    if (!s.renderThreadAbandoned) delete s.pipeline;
    s.pipeline = nullptr;
    delete s.segment;
    s.segment = nullptr;
    iconImage.FreePixels();
}

int RenderEngine::Init(int flags) {
    EngineState& s = Engine();
    if (s.initialised) {
        initialised = true;
        return 0;
    }
    // The other front end's Exit may have deleted the shared Pipeline; this engine needs one again.
    MakePipelineAndSegment();

    int result = -3;
    s.xrMode = (flags & kXrMode) != 0;
    s.savedCaller = Platform::CurrentGlContext();

    MakeHiddenContext(s);
    CheckGraphicsCard(s);
    if (s.gpuStatus != EngineState::kGpuUsable) flags &= ~kStartRenderThread;

    try {
        CreateNamedEvents(s);
        if (flags & kMapControlBlock) {
            if (const int mapped = s.segment->Map(); mapped != 0 && !ControlBlockTakenByOtherUser()) {
                result = mapped;
                throw App::ExceptionInfo(App::ExceptionInfo::kResource, "Can't init shared memory.");
            }
        }
        result = 0;
        s.initialised = true;
        if ((flags & kStartRenderThread) && !s.renderThread) {
            try {
                StartRenderThread(s);
            } catch (...) {
                // Frames then render on the calling thread.
            }
        }
    } catch (const App::ExceptionInfo&) {
        // The result says what failed; the process stays not initialised.
    }

    Platform::MakeGlContextCurrent(s.savedCaller);
    s.savedCaller = {};

    s.tempRoot = EngineTempRoot();
    EmptyTempFolder(s.tempRoot);
    // The engine's whole-image passes page into the folder it just emptied, in its larger bands.
    VirtualImageBuffer::SetTempRoot(s.tempRoot);
    SetBandPixelBudget(kEngineBandBudget);

    initialised = s.initialised;
    return result;
}

void RenderEngine::Exit(bool releaseGraphics) {
    EngineState& s = Engine();
    if (!s.initialised) return;
    const bool release = releaseGraphics && s.gpuStatus == EngineState::kGpuUsable;
    std::unique_ptr<GLContextGuard> guard;
    if (release) guard = std::make_unique<GLContextGuard>();

    if (s.renderThread) {
        s.terminateEvent->Set();
        if (!s.renderThread->Wait(kRenderThreadStopMs)) {
            // Abandoned: it may still wake on its events and render, so they and the Pipeline outlive it.
            s.renderThreadAbandoned = true;
            (void)s.initEvent.release();
            (void)s.finishEvent.release();
            (void)s.renderEvent.release();
            (void)s.terminateEvent.release();
            (void)s.cleanupEvent.release();
        }
        s.renderThread.reset();
    } else if (release) {
        OGLContext& gl = Device();
        gl.ReleaseResources();
        Platform::MakeGlContextCurrent({});
        gl.SetWindowContext({});
    }

    CloseEvents(s);

    if (Pipeline::Exists() && Device().WindowContext().context == s.hiddenContext.context) Device().SetWindowContext({});
    Platform::DestroyGlContext(s.hiddenContext);

    if (s.segment && s.segment->IsMapped()) {
        SharedControlBlock* block = s.segment->View();
        SharedControlBlock::Store(block->reservedWord, 0);
        // Only the editor this engine started is closed: one a person or another host started is not
        // this host's to end.
        const auto own = static_cast<uint32_t>(OwnEditorChild(s));
        if (own != 0 && SharedControlBlock::Load(block->plainEditorWindow) == own)
            SharedControlBlock::Store(block->plainEditorRequest, SharedControlBlock::kRequestClose);
        if (own != 0 && SharedControlBlock::Load(block->altEditorWindow) == own)
            SharedControlBlock::Store(block->altEditorRequest, SharedControlBlock::kRequestClose);
    }

    // An editor we started that has ended is collected; one still running is left to end on its own.
    if (s.editorChildPid > 0 && Platform::ReapProcess(s.editorChildPid)) s.editorChildPid = 0;

    ReleaseGLExtensionList();
    s.initialised = false;
    initialised = false;
}

const char* RenderEngine::FindUIProgram(bool keySelector) {
    const std::string path = FindEditorProgram(keySelector, Engine().xrMode, EditorSearchFolders::Default());
    std::strncpy(editorProgramPath, path.c_str(), sizeof editorProgramPath - 1);
    editorProgramPath[sizeof editorProgramPath - 1] = '\0';
    return editorProgramPath;
}
