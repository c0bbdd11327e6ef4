#pragma once
#include <omp.h>

#include <algorithm>
#if defined(__SANITIZE_THREAD__)
#include <thread>
#include <vector>
#endif

namespace Imaging {

// Threads a parallel loop may use: the run time's count unless SetThreadCount overrode it.
int ThreadCount();
// 0 restores the run time's count. Tests set 1 and N to check that results do not depend on it.
void SetThreadCount(int threads);

// Fewer rows than this per thread cost more in forking than they save.
inline constexpr int kMinRowsPerThread = 4;

// Rows [y0, y1) split among OpenMP threads in contiguous blocks of nearly equal length (a static
// schedule, so each thread streams through memory once); serial when small or already parallel.
// rows(yBegin, yEnd) must only write its own rows. Also used for column ranges.
template <class RowsFn>
void ParallelRows(int y0, int y1, RowsFn&& rows) {
    const int count = y1 - y0;
    if (count <= 0) return;
    const int threads = std::min(ThreadCount(), std::max(1, count / kMinRowsPerThread));
    if (threads <= 1 || omp_in_parallel()) {
        rows(y0, y1);
        return;
    }
    auto share = [&](long t, long n) {
        const int begin = y0 + static_cast<int>(count * t / n);
        const int end = y0 + static_cast<int>(count * (t + 1) / n);
        if (begin < end) rows(begin, end);
    };
#if defined(__SANITIZE_THREAD__)
    // libgomp is not built for ThreadSanitizer, which then cannot see its fork and barrier; plain
    // threads with the same shares let it check what matters here, that the row functions write
    // disjoint memory.
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(share, t, threads);
    share(0, threads);
    for (std::thread& th : pool) th.join();
#else
#pragma omp parallel num_threads(threads)
    share(omp_get_thread_num(), omp_get_num_threads());
#endif
}

}  // namespace Imaging
