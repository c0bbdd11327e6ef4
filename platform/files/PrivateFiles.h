#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Files and folders that only this user may reach, addressed through an open folder handle so that
// no path component is looked up twice. Handles are file descriptors; -1 is none. Nothing here
// follows a symbolic link in the last component of a name.
namespace Platform {

inline constexpr int kNoHandle = -1;

// Opens a folder for use as a private parent: it must be a real folder (not a link) owned by this
// user; group and other rights are removed. kNoHandle otherwise.
int OpenPrivateFolder(const std::string& path);
// Creates the folder name inside folder with mode 0700. 0 on success, else the errno value (EEXIST
// when anything, a link included, already has that name).
int CreateFolderAt(int folder, const char* name);
// Opens the folder name inside folder without following a link; kNoHandle when it is no folder.
int OpenFolderAt(int folder, const char* name);
// As OpenFolderAt, holding an exclusive lock on the folder until the handle is closed; kNoHandle when
// another handle holds the lock (the kernel drops it when its process ends), or when the name no
// longer refers to the folder once locked.
int OpenLockedFolderAt(int folder, const char* name);
// Removes the empty folder name inside folder; a link or a folder with entries stays.
bool RemoveFolderAt(int folder, const char* name);
// Creates the file name inside folder for reading and writing with mode 0600; fails when the name
// exists already (no link is followed, no file of someone else is opened).
int CreateFileExclusiveAt(int folder, const char* name);
// Removes name inside folder only when it is a regular file.
bool RemoveFileAt(int folder, const char* name);
bool SetFileSize(int file, uint64_t bytes);
// A shared view of the first bytes of a file; null on failure or for 0 bytes.
void* MapFile(int file, size_t bytes, bool writable);
void UnmapFile(void* view, size_t bytes);
void CloseHandle(int handle);

}  // namespace Platform
