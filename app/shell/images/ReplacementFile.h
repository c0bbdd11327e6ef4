#pragma once
#include "platform/fs/FileIO.h"

#include <cstddef>
#include <string>

// A new file beside a target that takes the target's place only when Commit succeeds; until then,
// and on every failure, the target stays as it was and the new file is removed. Every call returns 0
// or the system's error code. A target reached through symbolic links is the file they lead to; a
// read-only target or one that is no regular file is refused (EACCES, FileIO::kNotAFile).
class ReplacementFile {
public:
    ReplacementFile() = default;
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    int Create(const std::string& target);
    FileIO::Handle Handle() const { return handle_; }
    const std::string& Path() const { return path_; }
    int Write(const void* bytes, size_t count);
    // Flushes the bytes to the disk; before a library that took over the handle closes it.
    int Sync();
    // The handle was closed by the library it was given to.
    void HandleClosed() { handle_ = FileIO::kNoHandle; }
    // Closes the file (when still open) and renames it over the target.
    int Commit();

private:
    std::string target_, path_;
    FileIO::Handle handle_ = FileIO::kNoHandle;
};
