/*
 * Keeps the thread-count override and puts the OpenMP workers' wait policy into the environment.
 */
#include "platform/imaging/ParallelRows.h"

#include <atomic>

#include "platform/process/Environment.h"

namespace Imaging {

namespace {
std::atomic<int> threadOverride{0};
}

int ThreadCount() {
    const int forced = threadOverride.load(std::memory_order_relaxed);
    // An override of 0 means unset; the run time's count is raised to at least 1.
    return forced > 0 ? forced : std::max(1, omp_get_max_threads());
}

bool ThreadCountSet() { return threadOverride.load(std::memory_order_relaxed) > 0; }

// A negative count becomes 0, restoring the run time's count.
void SetThreadCount(int threads) { threadOverride.store(std::max(0, threads), std::memory_order_relaxed); }

bool PutWorkerWait() {
    if (Platform::GetEnvironmentVariable(kWaitPolicyVariable)) return false;
    // The spin count is added only when absent, and only when no policy was set.
    if (!Platform::GetEnvironmentVariable(kSpinCountVariable)) Platform::SetEnvironmentVariable(kSpinCountVariable, kSpinCountValue);
    return Platform::SetEnvironmentVariable(kWaitPolicyVariable, kWaitPolicyValue);
}

}  // namespace Imaging
