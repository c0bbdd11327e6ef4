#pragma once

namespace Platform {

// The calling process's id, as the shared blocks record it.
int CurrentProcessId();

// True while the process of that id runs. A process id recorded in shared memory by a peer is
// honoured only while this holds: a peer that died leaves its id behind.
bool IsProcessAlive(int pid);

}  // namespace Platform
