#include "platform/imaging/ParallelRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

struct Call {
    int begin, end;
    std::thread::id thread;
};

// Every call ParallelRows makes over [y0, y1), in row order.
std::vector<Call> Calls(int y0, int y1, int64_t pixelsPerRow) {
    std::vector<Call> calls;
    std::mutex lock;
    Imaging::ParallelRows(y0, y1, [&](int begin, int end) {
        std::lock_guard<std::mutex> hold(lock);
        calls.push_back({begin, end, std::this_thread::get_id()});
    }, pixelsPerRow);
    std::sort(calls.begin(), calls.end(), [](const Call& a, const Call& b) { return a.begin < b.begin; });
    return calls;
}

// The run time's own count of 8, whatever the machine (a count set through SetThreadCount would lift
// the minimum work per thread).
struct RunTimeThreads : ::testing::Test {
    int before = omp_get_max_threads();
    void SetUp() override { omp_set_num_threads(8); }
    void TearDown() override {
        omp_set_num_threads(before);
        Imaging::SetThreadCount(0);
    }
};

}  // namespace

// Rows go out in contiguous blocks that cover the range once; a region too small to pay for waking
// threads stays whole on the calling thread, which keeps small frames steady on a busy machine.
TEST_F(RunTimeThreads, RowsSplitOnlyWhereEachThreadHasItsShare) {
    struct Case {
        const char* what;
        int y0, y1;
        int64_t pixelsPerRow;
        size_t blocks;
    } cases[] = {
        {"no rows", 0, 0, 0, 0},
        {"a reversed range", 9, 3, 256, 0},
        {"a 256 x 256 frame", 0, 256, 256, 1},
        {"fewer rows than two threads' minimum", 0, 7, 0, 1},
        {"a 1920 x 1080 frame", 0, 1080, 1920, 8},
        {"two threads' worth of pixels", 100, 612, 256, 2},
        {"rows without a pixel count", 0, 1000, 0, 8},
    };
    for (const Case& c : cases) {
        const std::vector<Call> calls = Calls(c.y0, c.y1, c.pixelsPerRow);
        ASSERT_EQ(calls.size(), c.blocks) << c.what;
        if (calls.empty()) continue;
        EXPECT_EQ(calls.front().begin, c.y0) << c.what;
        EXPECT_EQ(calls.back().end, c.y1) << c.what;
        for (size_t i = 0; i < calls.size(); ++i) {
            EXPECT_GE(calls[i].end - calls[i].begin, Imaging::kMinRowsPerThread) << c.what << " block " << i;
            if (i > 0) {
                EXPECT_EQ(calls[i].begin, calls[i - 1].end) << c.what << " block " << i;
            }
        }
        if (c.blocks == 1) {
            EXPECT_EQ(calls[0].thread, std::this_thread::get_id()) << c.what;
        }
    }
}

// Blocks handed to whichever thread is free cover the range once, each of the chunk's rows but the
// last, short one; a region too small to pay for waking threads stays whole on the calling thread.
TEST_F(RunTimeThreads, ChunksCoverTheRangeOnceInBlocksOfTheirSize) {
    struct Case {
        const char* what;
        int y0, y1, chunk;
        int64_t pixelsPerRow;
        bool whole;
    } cases[] = {
        {"no rows", 0, 0, 4, 0, true},
        {"a 256 x 256 frame", 0, 256, 4, 256, true},
        {"a 1920 x 1080 frame in fours", 0, 1080, 4, 1920, false},
        {"strips with a short last one", 3, 484, 1, 0, false},
        {"chunks longer than the range", 0, 1000, 4096, 0, true},
        {"a short last chunk", 10, 1011, 8, 3840, false},
    };
    for (const Case& c : cases) {
        std::vector<Call> calls;
        std::mutex lock;
        Imaging::ParallelChunks(c.y0, c.y1, c.chunk, [&](int begin, int end) {
            std::lock_guard<std::mutex> hold(lock);
            calls.push_back({begin, end, std::this_thread::get_id()});
        }, c.pixelsPerRow);
        std::sort(calls.begin(), calls.end(), [](const Call& a, const Call& b) { return a.begin < b.begin; });
        if (c.y1 <= c.y0) {
            EXPECT_TRUE(calls.empty()) << c.what;
            continue;
        }
        ASSERT_FALSE(calls.empty()) << c.what;
        EXPECT_EQ(calls.front().begin, c.y0) << c.what;
        EXPECT_EQ(calls.back().end, c.y1) << c.what;
        if (c.whole) {
            EXPECT_EQ(calls.size(), 1u) << c.what;
            EXPECT_EQ(calls[0].thread, std::this_thread::get_id()) << c.what;
            continue;
        }
        for (size_t i = 0; i < calls.size(); ++i) {
            if (i + 1 < calls.size()) {
                EXPECT_EQ(calls[i].end - calls[i].begin, c.chunk) << c.what << " block " << i;
                EXPECT_EQ(calls[i + 1].begin, calls[i].end) << c.what << " block " << i;
            }
        }
    }
}

TEST_F(RunTimeThreads, WorkersNeverForkAgainAndATestCountReachesSmallFrames) {
    std::vector<std::vector<Call>> inner(8);
    Imaging::RunWorkers(2, [&](int worker, int) { inner[static_cast<size_t>(worker)] = Calls(0, 1080, 1920); });
    for (int worker : {0, 1}) {
        ASSERT_EQ(inner[static_cast<size_t>(worker)].size(), 1u) << "worker " << worker;
        EXPECT_EQ(inner[static_cast<size_t>(worker)][0].end, 1080);
    }

    Imaging::SetThreadCount(4);
    EXPECT_EQ(Calls(0, 256, 256).size(), 4u);
    EXPECT_EQ(Imaging::ThreadsForWork(1, 3), 3);
    Imaging::SetThreadCount(0);
    struct Case {
        int64_t work;
        int limit;
        int threads;
    } cases[] = {{0, 8, 1}, {Imaging::kMinPixelsPerThread * 2 - 1, 8, 1}, {Imaging::kMinPixelsPerThread * 3, 8, 3},
                 {Imaging::kMinPixelsPerThread * 100, 8, 8}, {Imaging::kMinPixelsPerThread * 100, 0, 1}};
    for (const Case& c : cases) EXPECT_EQ(Imaging::ThreadsForWork(c.work, c.limit), c.threads) << c.work << " " << c.limit;
}
