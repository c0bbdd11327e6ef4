#pragma once
#include <cstddef>
#include <string>

#include "platform/ipc/SharedObject.h"

namespace Platform {

// A named block of memory shared between processes (the design's named page-file mapping).
class SharedMemory {
public:
    SharedMemory() = default;
    ~SharedMemory() { Close(); }
    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;

    // Opens the block of that name, or makes it zero-filled when no process holds one; maps `size`
    // bytes for reading and writing. Fails when an existing block is smaller than `size`.
    bool Create(const std::string& name, size_t size);
    // Maps the whole of an existing block; fails when no process holds one.
    bool Open(const std::string& name, bool writable);
    void Close();

    bool IsOpen() const { return data_ != nullptr; }
    void* Data() const { return data_; }
    // The bytes actually mapped: every offset read from the block is checked against this.
    size_t Size() const { return mapped_; }
    // True when this call made the block (its content is all zero).
    bool Created() const { return object_.Created(); }
    // True when the process of that id has this block mapped (see SharedObject::MappedBy).
    bool MappedBy(int pid) const { return object_.MappedBy(pid); }

private:
    bool Map(size_t bytes, bool writable);

    SharedObject object_;
    void* data_ = nullptr;
    size_t mapped_ = 0;
};

}  // namespace Platform
