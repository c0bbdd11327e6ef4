#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Where to look for the editor program when the install key names none: the folder of the engine
// module itself, then "Revivazero" (or "RevivazeroXR") under each system program root.
struct EditorSearchFolders {
    std::string moduleFolder;
    std::vector<std::string> programRoots;

    static EditorSearchFolders Default();
};

// The editor program's path: from the install key of the settings store (key selector 1: this
// system's editor, 0: the plain link's editor; in XR mode the XR edition), else the first default
// path that exists, else the last default path tried. Never empty, at most 300 characters.
std::string FindEditorProgram(bool keySelector, bool xrMode, const EditorSearchFolders& folders);

// One 32-bit value of the editor's preferences (key selector 1) or of the older preferences key;
// the value's first four bytes, 0 when the key or the value is missing.
uint32_t ReadProgramSetting(int keySelector, const char* valueName);

// Inserts the suffix before the file name's extension; a path whose file name has no '.', or that
// is 294 characters or longer, stays as it is.
std::string SwapSuffix(const std::string& path, const std::string& suffix);
