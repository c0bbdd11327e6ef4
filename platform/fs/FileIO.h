#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Plain file calls for the byte streams. Every call returns 0 on success or the system's error code
// (errno); the caller decides whether that is an error worth throwing.
namespace FileIO {

using Handle = int;
inline constexpr Handle kNoHandle = -1;

// Error code of an open that failed because another stream holds the file in a way this open
// cannot share: a writer for a read, any stream for a write.
inline constexpr int kHeldElsewhere = 11;  // EWOULDBLOCK

// Error code of an open of a name that is no regular file (a folder, a FIFO, a device).
inline constexpr int kNotAFile = 22;  // EINVAL

// Opens an existing file for reading, or any file for reading and writing (created when missing,
// contents kept). A read holds a shared advisory lock on the file, a read-write open an exclusive
// one: readers never exclude each other, in one process or in several, while a writer and any other
// stream exclude each other. An open that meets a lock it cannot share fails at once with
// kHeldElsewhere; nothing waits. Anything but a regular file is refused with kNotAFile, without
// waiting on it.
int OpenExisting(const char* path, Handle& handle);
int OpenAlways(const char* path, Handle& handle);
// Opens an existing regular file for reading, without a lock; anything else is refused with
// kNotAFile, without waiting on it.
int OpenForReading(const char* path, Handle& handle);
int SizeOf(Handle handle, int64_t& size);

// 0 when a file may take path's place: there is none, or it is a regular file this user may write
// and that is not read-only (no write permission for anyone); else EACCES, kNotAFile or the error.
int CheckReplaceable(const char* path);
// The folder a path lies in: "." for a bare name, "/" for a name at the root.
std::string FolderOf(const std::string& path);
// The file path names once every symbolic link on its last component is followed (path itself when
// it is none); links may lead to a name that does not exist yet. ELOOP for a cycle.
int FollowLinks(const char* path, std::string& target);
// FollowLinks, then CheckReplaceable on the file reached (resolved): 0 when a replacement may be written.
int ResolveReplaceable(const char* target, std::string& resolved);

// Creates a new, empty file beside the target (same folder) under a hidden name of the editor's own
// (".rzsave-" and 12 hex digits, whatever the target's name), for a write that replaces the target
// only when it is complete. The new file gets the target's permission bits when the target exists.
// tempPath receives its name. The handle holds a lock on the file until it is closed; the new files
// in the folder that no handle holds any more (left by a writer that was killed) are removed.
int CreateBeside(const char* target, std::string& tempPath, Handle& handle);
// CreateBeside for the file the target's links lead to (resolved), once ResolveReplaceable allows it.
int CreateReplacement(const char* target, std::string& resolved, std::string& tempPath, Handle& handle);
// Removes the abandoned new files of the folder (as CreateBeside does).
void RemoveAbandonedTemps(const std::string& folder);

// Reads up to count bytes, stopping only at the end of the file; got receives the number read.
int Read(Handle handle, void* buffer, size_t count, size_t& got);
// Writes all count bytes; written receives how many reached the file before any failure.
int Write(Handle handle, const void* buffer, size_t count, size_t& written);

enum class From { kStart, kCurrent, kEnd };
int Seek(Handle handle, int64_t offset, From from, int64_t& position);
int Truncate(Handle handle, int64_t length);
// Flushes the file's data and size to the disk.
int Sync(Handle handle);
int Close(Handle handle);

// Renames over an existing file in one step and makes the new name durable in its folder.
int Replace(const char* from, const char* to);
// Renames, failing with EEXIST when the new name is taken.
int Rename(const char* from, const char* to);
int Remove(const char* path);
int MakeFolder(const char* path);
// The file's size in bytes, or -1 when the path cannot be examined.
int64_t SizeOf(const char* path);

}  // namespace FileIO
