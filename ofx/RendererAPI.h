#pragma once
// The plug-in's one binding of the render engine: the library, loaded at run time, its exports bound
// by name, and the lock that serialises the plug-in's calls into it. The engine is never linked.
#include <string>
#include <vector>

#include "core/imaging/BufferDesc.h"
#include "platform/sync/CriticalSection.h"

class RendererAPI {
public:
    static constexpr int kLoaded = 0;
    static constexpr int kCannotLoad = 255;
    static constexpr int kMissingExport = 254;

    // Tries each candidate in turn (full paths or bare names) until one opens. With the final exit,
    // the engine is exited once more when the process ends, before the engine's own clean-up runs.
    explicit RendererAPI(std::vector<std::string> candidates, bool finalExit = false);
    ~RendererAPI();
    RendererAPI(const RendererAPI&) = delete;
    RendererAPI& operator=(const RendererAPI&) = delete;

    // The process's binding: the engine beside the plug-in's binary first, then by bare name.
    static RendererAPI& Instance();
    static std::vector<std::string> DefaultCandidates();

    int Load();
    int Init(int flags);
    void Exit();
    int RenderFrame(const BufferDesc* source, const BufferDesc* destination, const void* data, int size, int flags,
                    int frame);
    int DoModalUI(const BufferDesc* frame, const void* data, int size, int flags);
    int GetSessionDataSize();
    int GetSessionData(void* buffer, int size);
    void Reset();

    bool IsLoaded() const { return loaded_; }
    bool HasDoModalUI2() const { return doModalUI2_ != nullptr; }

    void lock() { lock_.Enter(); }
    void unlock() { lock_.Leave(); }

private:
    using InitFn = int (*)(int);
    using ExitFn = void (*)();
    using DoModalUIFn = int (*)(const BufferDesc*, const void*, int);
    using DoModalUI2Fn = int (*)(const BufferDesc*, const void*, int, int);
    using RenderFrameFn = int (*)(const BufferDesc*, const BufferDesc*, const void*, int, int, int);
    using LoadSessionFileFn = int (*)(const char*, int);
    using GetSessionIconFn = int (*)(const void*, int, BufferDesc*);
    using GetSessionDataSizeFn = int (*)();
    using GetSessionDataFn = int (*)(void*, int);

    std::vector<std::string> candidates_;
    void* library_ = nullptr;
    InitFn initRenderer_ = nullptr;
    ExitFn exitRenderer_ = nullptr;
    DoModalUIFn doModalUI_ = nullptr;
    DoModalUI2Fn doModalUI2_ = nullptr;
    RenderFrameFn renderFrame_ = nullptr;
    LoadSessionFileFn loadSessionFile_ = nullptr;
    GetSessionIconFn getSessionIcon_ = nullptr;
    GetSessionDataSizeFn getSessionDataSize_ = nullptr;
    GetSessionDataFn getSessionData_ = nullptr;
    void* interpolateSessionData_ = nullptr;
    void* beginToolChain_ = nullptr;
    void* addToolToChain_ = nullptr;
    void* setToolParameterValue_ = nullptr;
    void* enableFeature_ = nullptr;
    void* setTopLevelMaskParameterValue_ = nullptr;
    bool loaded_ = false;
    bool finalExit_ = false;
    bool finalExitDone_ = false;
    CriticalSection lock_;

    static void FinalExit();
};
