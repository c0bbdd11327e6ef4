#pragma once
#include <omp.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#if defined(__SANITIZE_THREAD__)
#include <thread>
#include <vector>
#endif

namespace Imaging {

// Threads a parallel loop may use: the run time's count unless SetThreadCount overrode it.
int ThreadCount();
// 0 restores the run time's count. Tests set 1 and N to check that results do not depend on it; a
// count set here also lifts the minimum work per thread below, so small test frames reach every
// thread.
void SetThreadCount(int threads);
bool ThreadCountSet();

// Fewer rows than this per thread cost more in forking than they save.
inline constexpr int kMinRowsPerThread = 4;
// Nor fewer pixels than this: waking a sleeping thread, and on a busy machine waiting for it to be
// given a processor, costs more than a simple pass over them, so a small frame stays on the calling
// thread.
inline constexpr int64_t kMinPixelsPerThread = 65536;

// Threads worth starting for `work` pixel visits, each thread getting at least `minimum`, at most
// `limit`.
inline int ThreadsForWork(int64_t work, int limit, int64_t minimum = kMinPixelsPerThread) {
    if (ThreadCountSet()) return std::max(limit, 1);
    const int64_t byWork = std::max<int64_t>(1, work / minimum);
    return static_cast<int>(std::max<int64_t>(1, std::min<int64_t>(limit, byWork)));
}

// How the OpenMP run time's idle threads wait: asleep soon rather than spinning, since a host runs
// its own threads beside ours, but only after about 0.3 ms of spinning, since a host's tiles and a
// look's passes come back to back and waking a sleeping thread each time costs as much as the
// pass. The run time reads this once, when it is loaded, so whoever loads the engine (the
// plug-in's start-up, the editor) puts it in the environment first; a policy the user or the
// host chose stays, and so does a spin of their own.
inline constexpr const char* kWaitPolicyVariable = "OMP_WAIT_POLICY";
inline constexpr const char* kWaitPolicyValue = "PASSIVE";
inline constexpr const char* kSpinCountVariable = "GOMP_SPINCOUNT";
inline constexpr const char* kSpinCountValue = "30000";
// Puts that wait into this process's environment unless a policy is already there; true when it
// did.
bool PutWorkerWait();

namespace detail {
// Set on the threads of a region this helper started where the run time cannot tell (below).
inline thread_local bool inWorkers = false;
}  // namespace detail

// Whether the calling thread already runs inside a parallel region.
inline bool InParallel() { return detail::inWorkers || omp_in_parallel(); }

// fn(worker, workers) on `workers` threads at once (worker 0 is the calling thread; the run time may
// give fewer); fn shares out the work itself. Serial, fn(0, 1), when one or already parallel.
template <class WorkerFn>
void RunWorkers(int workers, WorkerFn&& fn) {
    if (workers <= 1 || InParallel()) {
        fn(0, 1);
        return;
    }
#if defined(__SANITIZE_THREAD__)
    // libgomp is not built for ThreadSanitizer, which then cannot see its fork and barrier; plain
    // threads doing the same shares let it check what matters here, that the workers write
    // disjoint memory.
    auto run = [&](int t) {
        detail::inWorkers = true;
        fn(t, workers);
        detail::inWorkers = false;
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < workers; ++t) pool.emplace_back(run, t);
    run(0);
    for (std::thread& th : pool) th.join();
#else
#pragma omp parallel num_threads(workers)
    fn(omp_get_thread_num(), omp_get_num_threads());
#endif
}

// Rows [y0, y1) split among `workers` threads (RunWorkers) in contiguous blocks of nearly equal length.
template <class RowsFn>
void SplitRows(int workers, int y0, int y1, RowsFn&& rows) {
    const int count = y1 - y0;
    if (count <= 0) return;
    RunWorkers(workers, [&](int t, int n) {
        const int begin = y0 + static_cast<int>(int64_t{count} * t / n);
        const int end = y0 + static_cast<int>(int64_t{count} * (t + 1) / n);
        if (begin < end) rows(begin, end);
    });
}

// Rows [y0, y1) split among threads in contiguous blocks of nearly equal length (a static schedule,
// so each thread streams through memory once); serial when small or already parallel. With
// pixelsPerRow given, no thread gets fewer than kMinPixelsPerThread pixels. rows(yBegin, yEnd)
// must only write its own rows. Also used for column ranges.
template <class RowsFn>
void ParallelRows(int y0, int y1, RowsFn&& rows, int64_t pixelsPerRow = 0) {
    const int count = y1 - y0;
    if (count <= 0) return;
    int threads = std::min(ThreadCount(), std::max(1, count / kMinRowsPerThread));
    if (pixelsPerRow > 0) threads = ThreadsForWork(pixelsPerRow * count, threads);
    SplitRows(threads, y0, y1, rows);
}

// As ParallelRows, in blocks of `chunk` rows that go to whichever thread is free: a thread the
// system holds back takes fewer, instead of the others waiting for its share. For passes whose
// blocks cost alike and need no streaming order.
template <class RowsFn>
void ParallelChunks(int y0, int y1, int chunk, RowsFn&& rows, int64_t pixelsPerRow = 0) {
    const int count = y1 - y0;
    if (count <= 0) return;
    chunk = std::max(chunk, 1);
    const int chunks = (count + chunk - 1) / chunk;
    int threads = std::min({ThreadCount(), std::max(1, count / kMinRowsPerThread), chunks});
    if (pixelsPerRow > 0) threads = ThreadsForWork(pixelsPerRow * count, threads);
    if (threads <= 1 || InParallel()) {
        rows(y0, y1);
        return;
    }
    std::atomic<int> next{0};
    RunWorkers(threads, [&](int, int) {
        for (int c; (c = next.fetch_add(1, std::memory_order_relaxed)) < chunks;)
            rows(y0 + c * chunk, std::min(y0 + (c + 1) * chunk, y1));
    });
}

}  // namespace Imaging
