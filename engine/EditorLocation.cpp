/*
 * Finds the editor program and reads its preferences from the platform settings store.
 * FindEditorProgram first tries path values under an install key: in XR mode "AppPathXR", then
 * "AppPath" with "XR" inserted before the extension. After that it tries default locations under
 * the module folder and the program roots, judging existence by XFile::Stat. In XR mode a last
 * pass tries the XR edition's own folders. ReadProgramSetting builds a little-endian word from a
 * stored value's first bytes.
 */
#include "engine/EditorLocation.h"

#include <cstring>

#include "lookfiles/XFile.h"
#include "platform/paths/Paths.h"
#include "platform/settings/Settings.h"

namespace {

// The longest path accepted from the settings store, and the length SwapSuffix trims its result
// to.
constexpr size_t kMaxPath = 300;

// Existence as the file streams report it: a file with bytes in it.
bool Exists(const std::string& path) { return XFile::Stat(path.c_str()) != 0; }

// Indexed by the key selector: false picks the first key, true the second.
const char* const kInstallKeys[2] = {"Software\\Kestrune Software\\ZiduvoriVodiru",
                                     "Software\\Kestrune Software\\ZiduvoriRadivaro"};

// The value is cut at its first NUL. On failure the caller's path is left unchanged.
bool ReadPath(const char* key, const char* value, std::string& path) {
    Platform::SettingValue v;
    if (!Platform::ReadSetting(key, value, v)) return false;
    std::string text(v.bytes.begin(), v.bytes.end());
    if (const size_t nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
    // Too long for the engine's path buffer: as a registry read into it would, this counts as no path.
    if (text.empty() || text.size() > kMaxPath) return false;
    path = text;
    return true;
}

}  // namespace

EditorSearchFolders EditorSearchFolders::Default() { return {Platform::ModuleFolder(), Platform::ProgramRoots()}; }

// Example: "/a/b.exe" with "XR" gives "/a/bXR.exe". A last '.' that sits before the last '/'
// belongs to a folder name, so the path is returned as it is.
std::string SwapSuffix(const std::string& path, const std::string& suffix) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || path.size() >= 294) return path;
    std::string out = path.substr(0, dot) + suffix + path.substr(dot);
    if (out.size() > kMaxPath) out.resize(kMaxPath);
    return out;
}

std::string FindEditorProgram(bool keySelector, bool xrMode, const EditorSearchFolders& folders) {
    const char* key = kInstallKeys[keySelector ? 1 : 0];
    std::string path;
    bool fromSettings = false;
    if (xrMode) {
        fromSettings = ReadPath(key, "AppPathXR", path);
        // Only when "AppPathXR" is missing does a plain "AppPath" count, with the suffix inserted.
        if (!fromSettings && ReadPath(key, "AppPath", path)) {
            path = SwapSuffix(path, "XR");
            fromSettings = true;
        }
    } else {
        fromSettings = ReadPath(key, keySelector ? "AppPathDL" : "AppPath", path);
    }

    // Candidates are tried in order. When none exists, the path ends as the last candidate tried.
    if (!fromSettings) {
        const char* program = xrMode ? "RevivazeroXR" : keySelector ? "RozuvodoreZU" : "Revivazero";
        std::vector<std::string> defaults;
        if (!folders.moduleFolder.empty()) defaults.push_back(Platform::JoinPath(folders.moduleFolder, program));
        for (const std::string& root : folders.programRoots)
            defaults.push_back(Platform::JoinPath(Platform::JoinPath(root, "Revivazero"), program));
        for (const std::string& candidate : defaults) {
            path = candidate;
            if (Exists(path)) break;
        }
    }
    // Outside XR mode a settings path is returned even when it does not exist. In XR mode any
    // missing path falls through to the XR install folders.
    if (Exists(path) || !xrMode) return path;

    // XR mode: the XR edition's own install folders.
    for (const std::string& root : folders.programRoots) {
        // When no root holds the program, the last root's candidate is returned. With no roots at
        // all, the earlier path stays.
        path = Platform::JoinPath(Platform::JoinPath(root, "RevivazeroXR"), "RevivazeroXR");
        if (Exists(path)) break;
    }
    return path;
}

// Selector 1 picks the first key; any other value picks the second.
uint32_t ReadProgramSetting(int keySelector, const char* valueName) {
    const char* key =
        keySelector == 1 ? "Software\\KestruneSoftware\\RozuvodoreZU" : "Software\\KestruneSoftware\\Revivazero";
    Platform::SettingValue v;
    if (!valueName || !Platform::ReadSetting(key, valueName, v)) return 0;
    uint32_t word = 0;
    // Little-endian: stored bytes 01 02 give 0x0201. Missing high bytes stay zero, and bytes past
    // the fourth are ignored.
    for (size_t i = 0; i < 4 && i < v.bytes.size(); ++i) word |= static_cast<uint32_t>(v.bytes[i]) << (8 * i);
    return word;
}
