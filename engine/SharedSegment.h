#pragma once
#include "platform/ipc/NamedSemaphore.h"
#include "platform/ipc/SharedMemory.h"

struct SharedControlBlock;

// The holder of the link's control block; the editor and the engine map it with this same class.
// The semaphore guards only mapping and unmapping.
class SharedSegment {
public:
    SharedSegment() = default;
    virtual ~SharedSegment();
    SharedSegment(const SharedSegment&) = delete;
    SharedSegment& operator=(const SharedSegment&) = delete;

    // Forgets the handles without closing them.
    void Clear();
    // 0 when the block is mapped, else -1 (also when the semaphore cannot be made or waited for).
    int Map();
    // Unmaps under the semaphore; the semaphore itself stays open.
    int Unmap();

    SharedControlBlock* View() const;
    bool IsMapped() const { return memory_.IsOpen(); }
    // True when the process of that id has the control block mapped: only such a process can hold
    // the link.
    bool HeldBy(int pid) const { return memory_.MappedBy(pid); }

private:
    Platform::NamedSemaphore semaphore_;
    Platform::SharedMemory memory_;
};
