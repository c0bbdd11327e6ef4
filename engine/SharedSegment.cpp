/*
 * Maps and unmaps the named control block under a named semaphore, so two processes never create
 * or close the mapping at the same moment. The semaphore is made on first use and then kept open.
 */
#include "engine/SharedSegment.h"

#include "engine/SharedControlBlock.h"

SharedSegment::~SharedSegment() { Unmap(); }

void SharedSegment::Clear() {
    // The handles are objects that close themselves; a cleared holder simply has none open.
    memory_.Close();
    semaphore_.Close();
}

int SharedSegment::Map() {
    if (!semaphore_.IsOpen() && !semaphore_.Create(SharedControlBlock::kSemaphoreName)) return -1;
    if (!semaphore_.Wait()) return -1;
    // Made while the semaphore is held. A failed create shows only in the IsOpen result, which is
    // checked after the semaphore is released.
    if (!memory_.IsOpen()) memory_.Create(SharedControlBlock::kName, SharedControlBlock::kSize);
    semaphore_.Release();
    return memory_.IsOpen() ? 0 : -1;
}

int SharedSegment::Unmap() {
    if (!semaphore_.IsOpen() || !semaphore_.Wait()) return 0;
    memory_.Close();
    return semaphore_.Release() ? 1 : 0;
}

SharedControlBlock* SharedSegment::View() const { return static_cast<SharedControlBlock*>(memory_.Data()); }
