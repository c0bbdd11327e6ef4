#pragma once
#include <cstdint>
#include <memory>

#include "core/tools/GenericWorld.h"
#include "core/imaging/BufferDesc.h"

struct SharedControlBlock;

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

    // Renders the look onto one host frame: 0 rendered (or nothing to do), 10 the graphics card
    // cannot take the frame size, -1 the look bytes were refused, the render failed or the render thread
    // timed out.
    int RenderFrame(const BufferDesc* source, const BufferDesc* destination, const void* session, int sessionSize,
                    int flags, int frameNumber);

    // Edits the look in the editor program on one host frame: 1 confirmed (the edited look is then
    // stored), 0 cancelled or the editor closed, 10 when the session could not be set up or the
    // confirmed look could not be fetched. Flag bit 0: the frame holds linear light; bit 1: the
    // alternate link variant (this system's editor).
    int DoModalUI(const BufferDesc* frame, const void* session, int sessionSize, int flags);
    // How long a started editor gets to show its window: checks, and the pause after each.
    int editorPollChecks = 20;
    uint32_t editorPollIntervalMs = 1000;

    // What the engine can do with a frame of that size and look (the query bits).
    int QueryRenderFrame(int width, int height, const void* session, int sessionSize);
    // One phase of a tiled render driven by the host's context record: 0 done, 1 failed.
    int TiledRenderProcess(void* hostContext, int phases);

    // Session data: the look stream of a look file, held by the caller.
    // True when the look was applied. Bytes that do not read as a whole look are refused (false) and
    // leave the Pipeline's look and strength as they were.
    bool ApplySessionData(const void* data, int32_t size, bool allParts, bool useLookStrength);
    // True when the bytes read as a whole look with all its parts; nothing changes.
    static bool ReadsAsLook(const void* data, int32_t size);
    int LoadSessionFile(const char* path, int allParts);  // 1 loaded, 0 not
    int LoadCurrentSession(int allParts);
    int GetSessionIcon(const void* data, int size, BufferDesc* icon);  // 1 icon found, 0 not
    int GetSessionDataSize() const { return storedLookBytes; }
    int GetSessionData(void* out, int size) const;  // 1 copied, 0 not
    // out receives sizeA bytes: a, with the values of matching tool and strength chunks blended
    // towards b by t.
    void InterpolateSessionData(const void* a, int sizeA, const void* b, int sizeB, double t, void* out) const;

    // Tool-chain calls on the shared Pipeline.
    void BeginToolChain();
    int AddToolToChain(int toolId);  // 0 appended, -1 not
    void SetToolParameterValue(int toolIndex, int parameterIndex, double value);
    void SetTopLevelMaskParameterValue(int parameterIndex, double value);
    void EnableFeature(int feature, int value);

    bool initialised = false;
    GenericWorld<Int8PixelARGB> iconImage;
    std::unique_ptr<uint8_t[]> storedLook;
    int32_t storedLookBytes = 0;
    char currentSessionPath[301] = {};
    char editorProgramPath[301] = {};
    char editorWorkingFolder[301] = {};

private:
    // Starts the editor and waits for its window word: the editor's token, 0 when it did not appear.
    uint32_t StartEditor(bool alternate, SharedControlBlock& block, uint32_t SharedControlBlock::*windowWord);
    // Replaces the stored look by the session block's first bytes; false when they cannot be had.
    bool TakeEditedLook(const char* blockName, uint32_t bytes);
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
