/*
 * Detects the processor's vector features once and lets tests override them. CpuLevel returns a
 * forced level when one is set, else a level detected on the first call and cached. The wide and
 * widest answers each combine a cached detection with a switch, and the widest also needs the wide
 * answer. The switches are independent relaxed atomics that order no other data.
 */
#include "platform/imaging/CpuFeatures.h"

#include <unistd.h>

#include <atomic>

namespace Imaging {

namespace {

int DetectCpuLevel() {
    __builtin_cpu_init();
    // Highest first, so a processor with SSE4.1 gets 3 although it also has SSE3.
    if (__builtin_cpu_supports("sse4.1")) return 3;
    if (__builtin_cpu_supports("sse3")) return 2;
    if (__builtin_cpu_supports("sse2")) return 1;
    return 0;
}

// -1 means no override.
std::atomic<int> levelOverride{-1};
std::atomic<bool> wideAllowed{true};
std::atomic<bool> widestAllowed{true};

bool DetectAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

}  // namespace

int CpuLevel() {
    const int forced = levelOverride.load(std::memory_order_relaxed);
    if (forced >= 0) return forced;
    static const int detected = DetectCpuLevel();
    return detected;
}

bool UseWideVectors() {
    static const bool detected = DetectAvx2();
    return detected && wideAllowed.load(std::memory_order_relaxed);
}

void SetWideVectors(bool allowed) { wideAllowed.store(allowed, std::memory_order_relaxed); }

bool UseWidestVectors() {
    static const bool detected = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") != 0;
    }();
    return detected && UseWideVectors() && widestAllowed.load(std::memory_order_relaxed);
}

void SetWidestVectors(bool allowed) { widestAllowed.store(allowed, std::memory_order_relaxed); }

long SecondLevelCacheBytes() {
    static const long bytes = [] {
        const long reported = sysconf(_SC_LEVEL2_CACHE_SIZE);
        // A report below 64 KiB, including 0 or -1 when unknown, gives 512 KiB.
        return reported >= 65536 ? reported : 512L * 1024;
    }();
    return bytes;
}

// Clamped: any negative gives -1, above 3 gives 3 (7 becomes 3).
void SetCpuLevelOverride(int level) { levelOverride.store(level < 0 ? -1 : (level > 3 ? 3 : level), std::memory_order_relaxed); }

}  // namespace Imaging
