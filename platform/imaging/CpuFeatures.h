#pragma once

namespace Imaging {

// The processor's level as the kernels choose paths by it: 3 SSE4.1, 2 SSE3, 1 SSE2, 0 none.
// Detected once; SetCpuLevelOverride (tests) forces a level, -1 restores detection.
int CpuLevel();
void SetCpuLevelOverride(int level);

// Whether the kernels run their AVX2 builds: when the processor has AVX2, unless SetWideVectors(false)
// (tests compare both builds) turned them off. SetWideVectors(true) restores the detected answer.
bool UseWideVectors();
void SetWideVectors(bool allowed);

}  // namespace Imaging
