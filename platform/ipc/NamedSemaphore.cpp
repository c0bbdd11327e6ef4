/*
 * Holds the semaphore as a write lock on byte 1 of the shared object. Wait first takes the
 * handle's local semaphore, so threads sharing the handle queue, and then blocks on the kernel
 * lock. held_ marks ownership, so Release and Close give the lock back only once.
 */
#include "platform/ipc/NamedSemaphore.h"

#include <fcntl.h>

#include <cerrno>

namespace Platform {
namespace {

// Byte 1 of the object is the semaphore; byte 0 belongs to SharedObject's lifetime lock.
bool LockByte1(int fd, short type) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 1;
    fl.l_len = 1;
    for (;;) {
        // Locking blocks until granted, while unlocking never waits; a signal that interrupts
        // either call is retried.
        if (fcntl(fd, type == F_UNLCK ? F_OFD_SETLK : F_OFD_SETLKW, &fl) == 0) return true;
        if (errno != EINTR) return false;
    }
}

}  // namespace

bool NamedSemaphore::Create(const std::string& name) {
    Close();
    return object_.Open(name, 0, SharedObject::Mode::CreateOrOpen);
}

void NamedSemaphore::Close() {
    if (held_.load()) Release();
    object_.Close();
}

bool NamedSemaphore::Wait() {
    if (!object_.IsOpen()) return false;
    local_.acquire();
    if (!LockByte1(object_.Descriptor(), F_WRLCK)) {
        local_.release();
        return false;
    }
    held_.store(true);
    return true;
}

bool NamedSemaphore::Release() {
    bool expected = true;
    if (!object_.IsOpen() || !held_.compare_exchange_strong(expected, false)) return false;
    LockByte1(object_.Descriptor(), F_UNLCK);
    local_.release();
    return true;
}

}  // namespace Platform
