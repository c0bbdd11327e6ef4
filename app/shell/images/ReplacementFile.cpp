/*
 * Puts a new file in a target's place: Create makes the replacement and its handle, Write and Sync
 * go to that handle, and Commit closes the file and renames it over the target.
 */
#include "app/shell/images/ReplacementFile.h"

ReplacementFile::~ReplacementFile() {
    if (handle_ != FileIO::kNoHandle) (void)FileIO::Close(handle_);
    if (!path_.empty()) (void)FileIO::Remove(path_.c_str());
}

int ReplacementFile::Create(const std::string& target) { return FileIO::CreateReplacement(target.c_str(), target_, path_, handle_); }

int ReplacementFile::Write(const void* bytes, size_t count) {
    size_t written = 0;
    return FileIO::Write(handle_, bytes, count, written);
}

int ReplacementFile::Sync() { return FileIO::Sync(handle_); }

int ReplacementFile::Commit() {
    int error = 0;
    if (handle_ != FileIO::kNoHandle) {
        error = FileIO::Sync(handle_);
        const int closeError = FileIO::Close(handle_);
        handle_ = FileIO::kNoHandle;
        if (error == 0) error = closeError;
    }
    if (error == 0) error = FileIO::Replace(path_.c_str(), target_.c_str());
    // Clearing the path is what stops the destructor from removing the file that now holds the
    // target's name.
    if (error == 0) path_.clear();
    return error;
}
