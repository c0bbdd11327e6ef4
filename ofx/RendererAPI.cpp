#include "ofx/RendererAPI.h"

#include <cstdlib>

#include "platform/library/SharedLibrary.h"
#include "platform/paths/Paths.h"

namespace {
constexpr const char* kEngineFile = "RadivaroRenderer_x64.so";

template <class Fn>
void Bind(void* library, const char* name, Fn& slot) {
    slot = reinterpret_cast<Fn>(Platform::FindSharedSymbol(library, name));
}
}  // namespace

RendererAPI::RendererAPI(std::vector<std::string> candidates, bool finalExit)
    : candidates_(std::move(candidates)), finalExit_(finalExit) {
    Reset();
}

// The engine accepts an exit without an engine object, so this is safe after the unload action's.
RendererAPI::~RendererAPI() {
    if (!finalExitDone_) Exit();
}

RendererAPI& RendererAPI::Instance() {
    static RendererAPI api(DefaultCandidates(), true);
    return api;
}

namespace {
// Made while the binary is being loaded: a binary loaded by a relative name can only be found from
// the directory that was current then.
[[maybe_unused]] RendererAPI& g_binding = RendererAPI::Instance();
}  // namespace

// Registered once the engine is loaded, so it runs before the clean-up the engine registered when it
// loaded (exit handlers run in reverse order); this object's destructor would run after it.
void RendererAPI::FinalExit() {
    RendererAPI& api = Instance();
    api.Exit();
    api.finalExitDone_ = true;
}

std::vector<std::string> RendererAPI::DefaultCandidates() {
    std::vector<std::string> candidates;
    // The folder of this binary, by full path: a bare name could otherwise find a stray copy.
    const std::string folder =
        Platform::FolderOfModuleContaining(reinterpret_cast<const void*>(&RendererAPI::DefaultCandidates));
    if (!folder.empty()) candidates.push_back(Platform::JoinPath(folder, kEngineFile));
    candidates.push_back(kEngineFile);
    return candidates;
}

void RendererAPI::Reset() {
    initRenderer_ = nullptr;
    exitRenderer_ = nullptr;
    doModalUI_ = nullptr;
    doModalUI2_ = nullptr;
    renderFrame_ = nullptr;
    loadSessionFile_ = nullptr;
    getSessionIcon_ = nullptr;
    getSessionDataSize_ = nullptr;
    getSessionData_ = nullptr;
    interpolateSessionData_ = nullptr;
    beginToolChain_ = nullptr;
    addToolToChain_ = nullptr;
    setToolParameterValue_ = nullptr;
    enableFeature_ = nullptr;
    setTopLevelMaskParameterValue_ = nullptr;
}

int RendererAPI::Load() {
    if (!library_) {
        for (const std::string& candidate : candidates_)
            if ((library_ = Platform::OpenSharedLibrary(candidate))) break;
        if (library_ && finalExit_) std::atexit(&RendererAPI::FinalExit);
    }
    if (!library_) {
        loaded_ = false;
        return kCannotLoad;
    }
    Bind(library_, "InitRenderer", initRenderer_);
    Bind(library_, "ExitRenderer", exitRenderer_);
    Bind(library_, "DoModalUI", doModalUI_);
    Bind(library_, "DoModalUI2", doModalUI2_);
    Bind(library_, "RenderFrame", renderFrame_);
    Bind(library_, "LoadSessionFile", loadSessionFile_);
    Bind(library_, "GetSessionIcon", getSessionIcon_);
    Bind(library_, "GetSessionDataSize", getSessionDataSize_);
    Bind(library_, "GetSessionData", getSessionData_);
    Bind(library_, "InterpolateSessionData", interpolateSessionData_);
    Bind(library_, "BeginToolChain", beginToolChain_);
    Bind(library_, "AddToolToChain", addToolToChain_);
    Bind(library_, "SetToolParameterValue", setToolParameterValue_);
    Bind(library_, "EnableFeature", enableFeature_);
    Bind(library_, "SetTopLevelMaskParameterValue", setTopLevelMaskParameterValue_);
    loaded_ = initRenderer_ && exitRenderer_ && doModalUI_ && renderFrame_ && loadSessionFile_ && getSessionIcon_ &&
              getSessionDataSize_ && getSessionData_ && interpolateSessionData_ && beginToolChain_ &&
              addToolToChain_ && setToolParameterValue_ && enableFeature_ && setTopLevelMaskParameterValue_;
    return loaded_ ? kLoaded : kMissingExport;
}

int RendererAPI::Init(int flags) {
    if (!loaded_) {
        const int result = Load();
        if (result != kLoaded) return result;
    }
    return initRenderer_(flags);
}

void RendererAPI::Exit() {
    if (loaded_) exitRenderer_();
}

int RendererAPI::RenderFrame(const BufferDesc* source, const BufferDesc* destination, const void* data, int size,
                             int flags, int frame) {
    return loaded_ ? renderFrame_(source, destination, data, size, flags, frame) : -1;
}

int RendererAPI::DoModalUI(const BufferDesc* frame, const void* data, int size, int flags) {
    if (!loaded_) return 0;
    return doModalUI2_ ? doModalUI2_(frame, data, size, flags) : doModalUI_(frame, data, size);
}

int RendererAPI::GetSessionDataSize() { return loaded_ ? getSessionDataSize_() : 0; }

int RendererAPI::GetSessionData(void* buffer, int size) { return loaded_ ? getSessionData_(buffer, size) : 0; }
