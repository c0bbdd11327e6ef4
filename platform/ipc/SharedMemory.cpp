/*
 * Maps a named SharedObject into this process's address space. Create and Open first open the
 * object, which handles its naming, ownership and lifetime, and Map then maps it shared. Close
 * unmaps before closing the object, so any removal by a last holder comes after the mapping is
 * gone.
 */
#include "platform/ipc/SharedMemory.h"

#include <sys/mman.h>

namespace Platform {

bool SharedMemory::Create(const std::string& name, size_t size) {
    Close();
    // A zero size is refused before any object is opened or made.
    if (size == 0 || !object_.Open(name, size, SharedObject::Mode::CreateOrOpen)) return false;
    return Map(size, true);
}

bool SharedMemory::Open(const std::string& name, bool writable) {
    Close();
    // Size 0 asks for no minimum, so the mapping covers whatever size the living object has.
    if (!object_.Open(name, 0, SharedObject::Mode::OpenExisting)) return false;
    return Map(object_.Size(), writable);
}

bool SharedMemory::Map(size_t bytes, bool writable) {
    // An object of length zero cannot be mapped; closing it here leaves nothing open after a
    // failed call.
    if (bytes == 0) {
        object_.Close();
        return false;
    }
    // MAP_SHARED makes writes through the mapping visible to every process that maps the same
    // object.
    void* p = mmap(nullptr, bytes, PROT_READ | (writable ? PROT_WRITE : 0), MAP_SHARED, object_.Descriptor(), 0);
    if (p == MAP_FAILED) {
        object_.Close();
        return false;
    }
    data_ = p;
    mapped_ = bytes;
    return true;
}

void SharedMemory::Close() {
    if (data_) munmap(data_, mapped_);
    data_ = nullptr;
    mapped_ = 0;
    object_.Close();
}

}  // namespace Platform
