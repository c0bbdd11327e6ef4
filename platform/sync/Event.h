#pragma once
#include <cstdint>
#include <mutex>

namespace Platform {

// An in-process event with the reset rules the render threads were designed around: an auto-reset
// event releases exactly one waiter per Set and is then clear again; a manual-reset event stays set,
// releasing every waiter, until Reset.
//
// A waiter registers itself with every event it waits on; Set hands the signal straight to a
// registered waiter under the event's lock, so a wake-up is never lost and nothing polls. Lock order:
// an event's lock before a waiter's lock, never the other way round.
class Event {
public:
    static constexpr uint32_t kInfinite = 0xFFFFFFFFu;
    // WaitAny results besides an index.
    static constexpr int kTimeout = -1;
    static constexpr int kFailed = -2;
    static constexpr int kMaxWaitObjects = 64;

    explicit Event(bool manualReset = false, bool initiallySet = false);
    ~Event();
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Set();
    void Reset();

    // True when the event was signalled within timeoutMs (0: test without waiting).
    bool Wait(uint32_t timeoutMs = kInfinite);

    // Waits until one of the events is signalled: its index (the lowest when several are), or
    // kTimeout. Only the event returned is consumed when it resets itself. kFailed for no events, more
    // than kMaxWaitObjects or a null entry.
    static int WaitAny(Event* const* events, int count, uint32_t timeoutMs = kInfinite);

private:
    struct Waiter;
    struct Link;

    // Gives the signal to a waiting thread; false when none is waiting. Called with mutex_ held.
    bool HandOff();
    void Enlist(Link& link);
    void Delist(Link& link);

    std::mutex mutex_;
    const bool manualReset_;
    bool signalled_;
    Link* first_ = nullptr;  // registered waiters, oldest first
    Link* last_ = nullptr;
};

}  // namespace Platform
