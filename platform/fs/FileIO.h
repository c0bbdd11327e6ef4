#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Plain file calls for the byte streams. Every call returns 0 on success or the system's error code
// (errno); the caller decides whether that is an error worth throwing.
namespace FileIO {

using Handle = int;
inline constexpr Handle kNoHandle = -1;

// Error code of an open that failed because another stream holds the file.
inline constexpr int kHeldElsewhere = 11;  // EWOULDBLOCK

// Error code of an open of a name that is no regular file (a folder, a FIFO, a device).
inline constexpr int kNotAFile = 22;  // EINVAL

// Opens an existing file for reading, or any file for reading and writing (created when missing,
// contents kept). The open holds an exclusive advisory lock on the file, so a second stream on the
// same file fails with kHeldElsewhere until this one is closed. Anything but a regular file is
// refused with kNotAFile, without waiting on it.
int OpenExisting(const char* path, Handle& handle);
int OpenAlways(const char* path, Handle& handle);

// Creates a new, empty file beside the target (same folder) under a name no other file has, for a
// write that replaces the target only when it is complete. The new file gets the target's permission
// bits when the target exists. tempPath receives its name. The handle holds a lock on the file until
// it is closed; the new-file names of the same target that no handle holds any more (left by a
// writer that was killed) are removed.
int CreateBeside(const char* target, std::string& tempPath, Handle& handle);
// Removes the abandoned new-file names of a target (as CreateBeside does).
void RemoveAbandonedTemps(const char* target);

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
