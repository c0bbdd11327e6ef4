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

// Whether the kernels that have one run their AVX-512 build: when wide vectors are in use and the
// processor has AVX-512, unless SetWidestVectors(false) (tests compare the builds) turned it off.
bool UseWidestVectors();
void SetWidestVectors(bool allowed);

// Bytes of one core's second-level cache; 512 KiB when the system does not say.
long SecondLevelCacheBytes();

}  // namespace Imaging
