#pragma once
#include <string>
#include <vector>

namespace Platform {

// The per-user folders that stand in for the design's known folders.
enum class KnownFolder {
    LocalAppData,  // $XDG_DATA_HOME, else ~/.local/share
    ProgramData,   // $XDG_CACHE_HOME, else ~/.cache (program data and temporary roots)
    Config,        // $XDG_CONFIG_HOME, else ~/.config (the settings store)
};

// The folder's path, or empty when it cannot be found (or, asked to create it, cannot be made).
std::string GetKnownFolder(KnownFolder folder, bool create);

// The file of the module (shared library or program) this code is linked into, and its folder.
std::string ModulePath();
std::string ModuleFolder();

// The system prefixes under which programs are installed, in the order they are tried (after the
// folder of the running module).
std::vector<std::string> ProgramRoots();

// Appends '/' (unless the text is empty or already ends in a separator) and the component.
std::string JoinPath(const std::string& path, const std::string& component);

// 1 when the path already is a directory, 0 when it was made now (mode 0700), -1 on failure.
int EnsureDirectory(const std::string& path);
// As EnsureDirectory, making missing parents too.
int EnsureDirectoryTree(const std::string& path);

bool FileExists(const std::string& path);
bool IsDirectory(const std::string& path);
// True when the folder exists and this user may create files in it.
bool CanCreateIn(const std::string& folder);

}  // namespace Platform
