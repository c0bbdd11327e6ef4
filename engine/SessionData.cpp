// Session data: looks handed in by hosts, session files, the look the editor handed back, look icons.
#include <cstring>
#include <string>

#include "core/pipeline/Pipeline.h"
#include "engine/EngineState.h"
#include "engine/RenderEngine.h"
#include "lookfiles/PresetFile.h"

namespace {

constexpr uint32_t kAllParts = LookPreset::PresetFile::kTools | LookPreset::PresetFile::kInputTool |
                               LookPreset::PresetFile::kOutputTool | LookPreset::PresetFile::kPreviewTool;
constexpr uint32_t kToolsOnly = LookPreset::PresetFile::kTools;
constexpr const char kCurrentSessionName[] = "/CurrentSession.vu5";

// The reader only ever reads through the block; the spec's pointer is not const.
XFileSpec MemorySpec(const void* data, int32_t size) {
    return XFileSpec(const_cast<void*>(data), static_cast<uint32_t>(size));
}

// Copies text into a fixed path member; false (member untouched) when it does not fit.
template <size_t N>
bool StorePath(char (&member)[N], const std::string& text) {
    if (text.size() >= N) return false;
    std::memcpy(member, text.c_str(), text.size() + 1);
    return true;
}

}  // namespace

bool RenderEngine::ApplySessionData(const void* data, int32_t size, bool allParts, bool useLookStrength) {
    if (size <= 0 || !data) return false;
    LookPreset::PresetFile look;
    // A look that cannot be read whole is refused: the current look and strength stay, rather than
    // a frame rendered with whatever part of a damaged or hostile stream happened to read.
    if (!look.Load(MemorySpec(data, size), allParts ? kAllParts : kToolsOnly)) return false;
    Pipeline& pipeline = Pipeline::Instance();
    CriticalSectionLock lock(pipeline.renderLock);
    pipeline.SetStrength(useLookStrength ? look.strength : 1.0);
    return true;
}

bool RenderEngine::ReadsAsLook(const void* data, int32_t size) {
    if (size <= 0 || !data) return false;
    LookPreset::PresetFile look;
    return look.Check(MemorySpec(data, size), kAllParts);
}

int RenderEngine::LoadSessionFile(const char* path, int allParts) {
    if (!path) return 0;
    // The look changes under the engine lock, never in the middle of another thread's frame.
    CriticalSectionLock engineLock(Engine().engineLock);
    LookPreset::PresetFile look;
    return look.Load(XFileSpec(std::string(path)), allParts ? kAllParts : kToolsOnly) ? 1 : 0;
}

int RenderEngine::LoadCurrentSession(int allParts) {
    if (currentSessionPath[0] == '\0') {
        if (editorWorkingFolder[0] == '\0') {
            std::string program = editorProgramPath;
            if (program.empty()) program = FindUIProgram(false);
            const size_t slash = program.find_last_of('/');
            if (!StorePath(editorWorkingFolder, program.substr(0, slash == std::string::npos ? 0 : slash))) return 0;
        }
        // A folder too long for the name is refused rather than cut to some other file's path.
        if (!StorePath(currentSessionPath, std::string(editorWorkingFolder) + kCurrentSessionName)) return 0;
    }
    return LoadSessionFile(currentSessionPath, allParts) != 0 ? 1 : 0;
}

int RenderEngine::GetSessionIcon(const void* data, int size, BufferDesc* icon) {
    iconImage.FreePixels();
    if (!icon) return 0;
    icon->gain = 1.0f;
    icon->pixels = nullptr;
    icon->width = icon->height = icon->stride = 0;
    icon->channelOrder = 0;
    icon->reserved1 = nullptr;
    icon->reserved2 = 0;
    if (!data || size <= 0) return 0;
    bool found = false;
    {
        LookPreset::PresetFile look;
        found = look.LoadImage(MemorySpec(data, size), 'imag', &iconImage);
    }
    if (!found || !iconImage.pixels || iconImage.width == 0 || iconImage.height == 0) return 0;
    *icon = BufferDesc{};
    icon->format = kFormatARGB8;
    icon->pixels = iconImage.pixels;
    icon->width = iconImage.width;
    icon->height = iconImage.height;
    icon->stride = static_cast<int32_t>(iconImage.rowBytes / 4);
    return 1;
}

int RenderEngine::GetSessionData(void* out, int size) const {
    if (!out || !storedLook || size != storedLookBytes) return 0;
    std::memcpy(out, storedLook.get(), static_cast<size_t>(size));
    return 1;
}
