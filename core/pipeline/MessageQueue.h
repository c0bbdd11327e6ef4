#pragma once
#include <atomic>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <new>
#include <type_traits>
#include <unordered_map>

#include "platform/ExceptionInfo.h"

// A fixed ring of fixed-size records with one writer and any number of readers, each reader on its
// own thread with its own cursor. Nobody waits on the ring: Push copies one record and moves the
// write position, never looking at a reader; a reader that falls a whole ring behind loses records,
// unless the records are keyed (T has a uint64_t Key() const): each record then sets the state its key
// names, and the writer keeps the last record it overwrote of each key, which a lapped reader takes
// before the ring's records. So a lapped reader still ends with every key's latest value: no edit is
// lost, whatever the burst. That store of overwritten records is the one thing under a lock, held for
// a map update; readers take it only when lapped.
//
// The ring's thread safety without a lock: each slot carries a stamp (the record's push number, odd while the
// writer is filling it) and its words are atomics, so a reader that the writer laps in the middle of
// a copy sees the stamp change and never hands out a torn record. The position is a 64-bit push
// count published with release after the record, so a reader that has seen the count sees the record.
//
// SetCapacity is not safe against a concurrent Push or Pop: it is called once, before the threads run.
template <class T>
class MessageQueue {
    static_assert(std::is_trivially_copyable_v<T>, "records are copied word by word");
    static constexpr bool kKeyed = requires(const T& t) {
        { t.Key() } -> std::convertible_to<uint64_t>;
    };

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
        {
            std::lock_guard<std::mutex> hold(evictedLock_);
            evicted_.clear();
            evictedNumber_.clear();
        }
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
        Slot& slot = slots_[count % static_cast<uint64_t>(capacity_)];
        if constexpr (kKeyed) {
            // Kept before the slot is overwritten: a reader that finds the record gone finds it here.
            T old;
            const uint64_t capacity = static_cast<uint64_t>(capacity_);
            if (count >= capacity && slot.Load(count - capacity + 1, old)) {
                std::lock_guard<std::mutex> hold(evictedLock_);
                const auto [at, added] = evictedNumber_.try_emplace(old.Key(), count - capacity);
                if (!added) {
                    evicted_.erase(at->second);
                    at->second = count - capacity;
                }
                evicted_.emplace(count - capacity, old);
            }
        }
        slot.Store(record, count + 1);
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

    // Appends, in push order, the overwritten records of push numbers from..to-1 that are still
    // their key's last overwritten one (an earlier one of a key is superseded by a later one).
    void TakeOverwritten(uint64_t from, uint64_t to, std::deque<T>& out) const {
        std::lock_guard<std::mutex> hold(evictedLock_);
        for (auto at = evicted_.lower_bound(from); at != evicted_.end() && at->first < to; ++at) out.push_back(at->second);
    }

    Slot* slots_ = nullptr;
    int capacity_ = 0;
    std::atomic<uint64_t> pushed_{0};  // pushes since the capacity was set; write index = pushed % capacity
    // Keyed records only: per key, the push number and record last overwritten in the ring.
    mutable std::mutex evictedLock_;
    std::map<uint64_t, T> evicted_;                        // by push number
    std::unordered_map<uint64_t, uint64_t> evictedNumber_;  // key to its push number in evicted_
};

// One consumer's cursor. It reads, in push order, what was pushed since it was made or last skipped.
// When the writer lapped it, it sees the newest ring's worth of records: the writer never waits for
// it, and the latest edits (the ones the user sees) are never the ones dropped. Of keyed records it
// first sees the last overwritten one of each key it missed.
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
            if (pushed < read_) {  // the capacity was set again since
                read_ = pushed;
                overwritten_.clear();
            }
            const uint64_t pending = pushed - read_;
            if (pending > capacity) {  // lapped by the writer
                if constexpr (kKeyed) queue_->TakeOverwritten(read_, pushed - capacity, overwritten_);
                read_ = pushed - capacity;
            }
            if (!overwritten_.empty()) {
                out = overwritten_.front();
                overwritten_.pop_front();
                return true;
            }
            if (read_ == pushed) return false;
            if (queue_->slots_[read_ % capacity].Load(read_ + 1, out)) {
                ++read_;
                return true;
            }
            // The writer lapped us while we read the slot: judge the distance afresh.
        }
    }

    void SkipAll() {
        read_ = queue_ ? queue_->Pushed() : 0;
        overwritten_.clear();
    }
    // The next read is the record pushed right after the mark (a PushCount): what came before is
    // skipped, what came after is read (again, if it was read already and is still in the ring).
    void ReadFrom(uint64_t mark) {
        if (!queue_) return;
        const uint64_t pushed = queue_->Pushed();
        read_ = mark > pushed ? pushed : mark;  // beyond: the capacity was set again since
        overwritten_.clear();
    }

    // Next slot to read; equal to the queue's write index when everything has been read.
    int ReadIndex() const {
        return queue_ && queue_->capacity_ ? static_cast<int>(read_ % static_cast<uint64_t>(queue_->capacity_)) : 0;
    }
    const MessageQueue* Queue() const { return queue_; }
    // The push count up to which this reader has read: a mark as PushCount gives.
    uint64_t ReadCount() const { return read_; }

private:
    const MessageQueue* queue_ = nullptr;
    uint64_t read_ = 0;  // push count up to which this reader has read
    std::deque<T> overwritten_;  // keyed records taken back after a lap, read before read_
};
