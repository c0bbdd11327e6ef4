#include "core/pipeline/MessageQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "core/pipeline/Pipeline.h"

namespace {

using Change = Pipeline::ParamChangeEvent;
using Queue = MessageQueue<Change>;

std::vector<int> Drain(Queue::Reader& reader) {
    std::vector<int> got;
    for (Change c; reader.Pop(c);) got.push_back(c.toolIndex);
    return got;
}

}  // namespace

TEST(MessageQueue, ReadersKeepTheirOwnPlaceAndWrapWithTheWriter) {
    Queue q;
    Queue::Reader early(&q);
    q.Push({1, 0, 0.0});  // no records yet: dropped
    Change c;
    EXPECT_FALSE(early.Pop(c));

    q.SetCapacity(4);
    EXPECT_EQ(q.Capacity(), 4);
    EXPECT_EQ(q.WriteIndex(), 0);
    q.Push({1, 0, 0.0});
    Queue::Reader late(&q);  // sees nothing pushed before it was made
    early.SkipAll();
    for (int i = 2; i <= 4; ++i) q.Push({i, -i, i * 0.5});
    ASSERT_TRUE(late.Pop(c));
    EXPECT_EQ(c.toolIndex, 2);
    EXPECT_EQ(c.paramIndex, -2);
    EXPECT_EQ(c.value, 1.0);
    EXPECT_EQ(Drain(late), (std::vector<int>{3, 4}));
    q.Push({5, 0, 0.0});
    q.Push({6, 0, 0.0});
    EXPECT_EQ(q.WriteIndex(), 2);
    EXPECT_EQ(Drain(late), (std::vector<int>{5, 6})) << "across the end of the ring";
    EXPECT_EQ(late.ReadIndex(), q.WriteIndex());
    // Five behind on a ring of four: the record the writer overwrote comes back first (it is the
    // last of its key); exactly a whole ring behind: all of it.
    EXPECT_EQ(Drain(early), (std::vector<int>{2, 3, 4, 5, 6}));
    for (int i = 7; i <= 10; ++i) q.Push({i, 0, 0.0});
    EXPECT_EQ(Drain(late), (std::vector<int>{7, 8, 9, 10}));

    Queue::Reader none;
    EXPECT_FALSE(none.Pop(c));
    none.SkipAll();
    EXPECT_EQ(none.ReadIndex(), 0);

    q.SetCapacity(4);  // same capacity: untouched
    EXPECT_EQ(q.WriteIndex(), 2);
}

// One writer, one reader, a ring small enough that the writer laps the reader again and again: every
// record read must be whole (its three fields agree) and in push order, and as every record has a key
// of its own, every one arrives, however often the reader is lapped. Run under ThreadSanitizer too.
TEST(MessageQueue, WriterAndReaderThreadsNeverTearARecord) {
    for (int capacity : {4, 500}) {
        Queue q;
        q.SetCapacity(capacity);
        Queue::Reader reader(&q);
        constexpr int kPushes = 200000;
        std::atomic<bool> writerDone{false}, readerReady{false};
        std::thread writer([&] {
            while (!readerReady) std::this_thread::yield();  // overlap the two, or nothing is tested
            for (int i = 1; i <= kPushes; ++i) q.Push({i, -i, i * 0.25});
            writerDone = true;
        });
        int last = 0, torn = 0, disorder = 0, received = 0;
        readerReady = true;
        for (;;) {
            const bool done = writerDone;  // read before the final drain, so nothing is missed
            for (Change c; reader.Pop(c);) {
                if (c.paramIndex != -c.toolIndex || c.value != c.toolIndex * 0.25) ++torn;
                if (c.toolIndex <= last) ++disorder;
                last = c.toolIndex;
                ++received;
            }
            if (done) break;
        }
        writer.join();
        EXPECT_EQ(torn, 0) << capacity;
        EXPECT_EQ(disorder, 0) << capacity;
        EXPECT_EQ(received, kPushes) << capacity;
    }
}
