#pragma once

namespace Imaging {

// The processor's level as the kernels choose paths by it: 3 SSE4.1, 2 SSE3, 1 SSE2, 0 none.
// Detected once; SetCpuLevelOverride (tests) forces a level, -1 restores detection.
int CpuLevel();
void SetCpuLevelOverride(int level);

}  // namespace Imaging
