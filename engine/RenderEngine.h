#pragma once
#include <cstdint>
#include <memory>

#include "core/tools/GenericWorld.h"

// One engine object per export front end; everything else is process-wide (EngineState).
class RenderEngine {
public:
    // Init flag bits.
    static constexpr int kStartRenderThread = 1 << 0;
    static constexpr int kMapControlBlock = 1 << 1;
    static constexpr int kXrMode = 1 << 4;

    // Makes the process's Pipeline and control-block holder when there are none. Throws
    // App::ExceptionInfo {14} when the Pipeline cannot be made.
    RenderEngine();
    // Deletes the process's Pipeline and control-block holder (which unmaps the block).
    virtual ~RenderEngine();
    RenderEngine(const RenderEngine&) = delete;
    RenderEngine& operator=(const RenderEngine&) = delete;

    // Set-up, once per process: 0, -1 when the control block cannot be mapped, -3 when a named
    // event cannot be made. Later calls only refresh `initialised` and return 0.
    int Init(int flags);
    // Tear-down of what Init set up; nothing on a process that is not initialised.
    void Exit(bool releaseGraphics);

    // Fills the editor program path (key selector 1: this system's editor).
    const char* FindUIProgram(bool keySelector);

    bool initialised = false;
    GenericWorld<Int8PixelARGB> iconImage;
    std::unique_ptr<uint8_t[]> storedLook;
    int32_t storedLookBytes = 0;
    char currentSessionPath[301] = {};
    char editorProgramPath[301] = {};
    char editorWorkingFolder[301] = {};
};

// Records the calling thread's current GL context and makes it current again when it goes.
class GLContextGuard {
public:
    GLContextGuard();
    ~GLContextGuard();
    GLContextGuard(const GLContextGuard&) = delete;
    GLContextGuard& operator=(const GLContextGuard&) = delete;
};

// The engine's render request: wakes the render thread; the kind and flags have no further effect.
void EngineRequestRender(uint32_t kind, int32_t flags);
