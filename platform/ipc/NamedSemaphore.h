#pragma once
#include <atomic>
#include <semaphore>
#include <string>

#include "platform/ipc/SharedObject.h"

namespace Platform {

// A named semaphore with a count of one (initial 1, maximum 1), the only kind the processes share.
// It is held through a kernel file lock rather than a POSIX semaphore: the kernel releases a lock
// whose holder dies, where a POSIX semaphore would stay taken and hang every later process.
class NamedSemaphore {
public:
    NamedSemaphore() = default;
    ~NamedSemaphore() { Close(); }
    NamedSemaphore(const NamedSemaphore&) = delete;
    NamedSemaphore& operator=(const NamedSemaphore&) = delete;

    // Opens the semaphore of that name, or makes it (count 1) when no process holds one.
    bool Create(const std::string& name);
    void Close();
    bool IsOpen() const { return object_.IsOpen(); }

    // Waits without time-out until the count is ours.
    bool Wait();
    // Gives the count back; false when this handle does not hold it (the count is already 1).
    bool Release();

private:
    SharedObject object_;
    std::binary_semaphore local_{1};  // threads sharing this one handle exclude each other too
    std::atomic<bool> held_{false};
};

}  // namespace Platform
