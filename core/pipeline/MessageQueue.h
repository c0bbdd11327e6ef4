#pragma once
#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "platform/ExceptionInfo.h"

// A fixed ring of fixed-size records with one writer and any number of readers, each reader on its
// own thread with its own cursor. Nobody waits and nothing is locked: Push copies one record and
// moves the write position, never looking at a reader; a reader that falls a whole ring behind loses
// records.
//
// Thread safety without a lock: each slot carries a stamp (the record's push number, odd while the
// writer is filling it) and its words are atomics, so a reader that the writer laps in the middle of
// a copy sees the stamp change and never hands out a torn record. The position is a 64-bit push
// count published with release after the record, so a reader that has seen the count sees the record.
//
// SetCapacity is not safe against a concurrent Push or Pop: it is called once, before the threads run.
template <class T>
class MessageQueue {
    static_assert(std::is_trivially_copyable_v<T>, "records are copied word by word");

public:
    class Reader;

    MessageQueue() = default;
    virtual ~MessageQueue() { delete[] slots_; }
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    // n records of T{}, write index 0. Throws App::ExceptionInfo {14} when the memory cannot be had,
    // leaving the queue without records. Readers made before must be placed again (SkipAll).
    void SetCapacity(int n) {
        if (n == capacity_ && (slots_ || n == 0)) return;
        delete[] slots_;
        slots_ = nullptr;
        capacity_ = 0;
        pushed_.store(0, std::memory_order_relaxed);
        if (n <= 0) return;
        slots_ = new (std::nothrow) Slot[static_cast<size_t>(n)];
        if (!slots_) throw App::ExceptionInfo{App::ExceptionInfo::kResource};
        for (int i = 0; i < n; ++i) slots_[i].Store(T{}, 0);
        capacity_ = n;
    }

    // Writer only. Nothing happens without records.
    void Push(const T& record) {
        if (!slots_) return;
        const uint64_t count = pushed_.load(std::memory_order_relaxed);
        slots_[count % static_cast<uint64_t>(capacity_)].Store(record, count + 1);
        pushed_.store(count + 1, std::memory_order_release);
    }

    int Capacity() const { return capacity_; }
    // Pushes so far: a mark a reader can later read from (Reader::ReadFrom).
    uint64_t PushCount() const { return Pushed(); }
    // The slot the next push fills, 0..capacity-1.
    int WriteIndex() const { return capacity_ ? static_cast<int>(Pushed() % static_cast<uint64_t>(capacity_)) : 0; }

private:
    static constexpr size_t kWords = (sizeof(T) + sizeof(uint64_t) - 1) / sizeof(uint64_t);

    struct Slot {
        std::atomic<uint64_t> stamp{0};  // 2 x push number when complete, one less while being written
        std::atomic<uint64_t> words[kWords] = {};

        void Store(const T& record, uint64_t number) {
            uint64_t buffer[kWords] = {};
            std::memcpy(buffer, &record, sizeof(T));
            stamp.store(2 * number - 1, std::memory_order_relaxed);
            // Release on each word keeps the odd stamp ahead of the new words.
            for (size_t i = 0; i < kWords; ++i) words[i].store(buffer[i], std::memory_order_release);
            stamp.store(2 * number, std::memory_order_release);
        }

        // The record of push `number`; false when the slot no longer (or never did) hold it whole.
        bool Load(uint64_t number, T& out) const {
            if (stamp.load(std::memory_order_acquire) != 2 * number) return false;
            uint64_t buffer[kWords];
            for (size_t i = 0; i < kWords; ++i) buffer[i] = words[i].load(std::memory_order_acquire);
            if (stamp.load(std::memory_order_relaxed) != 2 * number) return false;
            std::memcpy(&out, buffer, sizeof(T));
            return true;
        }
    };

    uint64_t Pushed() const { return pushed_.load(std::memory_order_acquire); }

    Slot* slots_ = nullptr;
    int capacity_ = 0;
    std::atomic<uint64_t> pushed_{0};  // pushes since the capacity was set; write index = pushed % capacity
};

// One consumer's cursor. It reads, in push order, what was pushed since it was made or last skipped.
// When the writer lapped it, it sees the newest ring's worth of records: the writer never waits for
// it, and the latest edits (the ones the user sees) are never the ones dropped.
template <class T>
class MessageQueue<T>::Reader {
public:
    Reader() = default;
    explicit Reader(const MessageQueue* queue) : queue_(queue), read_(queue ? queue->Pushed() : 0) {}

    bool Pop(T& out) {
        if (!queue_ || !queue_->slots_) return false;
        const uint64_t capacity = static_cast<uint64_t>(queue_->capacity_);
        for (;;) {
            const uint64_t pushed = queue_->Pushed();
            if (pushed < read_) read_ = pushed;  // the capacity was set again since
            const uint64_t pending = pushed - read_;
            if (pending > capacity) read_ = pushed - capacity;  // lapped by the writer
            if (read_ == pushed) return false;
            if (queue_->slots_[read_ % capacity].Load(read_ + 1, out)) {
                ++read_;
                return true;
            }
            // The writer lapped us while we read the slot: judge the distance afresh.
        }
    }

    void SkipAll() { read_ = queue_ ? queue_->Pushed() : 0; }
    // The next read is the record pushed right after the mark (a PushCount): what came before is
    // skipped, what came after is read (again, if it was read already and is still in the ring).
    void ReadFrom(uint64_t mark) {
        if (!queue_) return;
        const uint64_t pushed = queue_->Pushed();
        read_ = mark > pushed ? pushed : mark;  // beyond: the capacity was set again since
    }

    // Next slot to read; equal to the queue's write index when everything has been read.
    int ReadIndex() const {
        return queue_ && queue_->capacity_ ? static_cast<int>(read_ % static_cast<uint64_t>(queue_->capacity_)) : 0;
    }
    const MessageQueue* Queue() const { return queue_; }

private:
    const MessageQueue* queue_ = nullptr;
    uint64_t read_ = 0;  // push count up to which this reader has read
};
