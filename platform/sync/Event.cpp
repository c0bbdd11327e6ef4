#include "platform/sync/Event.h"

#include <chrono>
#include <condition_variable>

namespace Platform {

// One thread inside WaitAny. `done` is written once, by whoever satisfies the wait first: a Set that
// hands its signal over, the waiter itself finding an event set, or the waiter's own timeout.
struct Event::Waiter {
    std::mutex mutex;
    std::condition_variable wake;
    bool done = false;
    int result = kTimeout;

    // Marks the wait satisfied by `index`; false when something else satisfied it first.
    bool Claim(int index) {
        std::lock_guard<std::mutex> lock(mutex);
        if (done) return false;
        done = true;
        result = index;
        wake.notify_one();
        return true;
    }
};

// A waiter's entry in one event's list; `index` is that event's position in the waiter's array.
struct Event::Link {
    Waiter* waiter = nullptr;
    int index = 0;
    Link* prev = nullptr;
    Link* next = nullptr;
};

Event::Event(bool manualReset, bool initiallySet) : manualReset_(manualReset), signalled_(initiallySet) {}

Event::~Event() = default;

void Event::Enlist(Link& link) {
    link.prev = last_;
    link.next = nullptr;
    (last_ ? last_->next : first_) = &link;
    last_ = &link;
}

void Event::Delist(Link& link) {
    (link.prev ? link.prev->next : first_) = link.next;
    (link.next ? link.next->prev : last_) = link.prev;
    link.prev = link.next = nullptr;
}

bool Event::HandOff() {
    // Oldest waiter first; one already satisfied by another event stays listed until it delists.
    for (Link* link = first_; link; link = link->next)
        if (link->waiter->Claim(link->index)) return true;
    return false;
}

void Event::Set() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (manualReset_) {
        signalled_ = true;
        for (Link* link = first_; link; link = link->next) link->waiter->Claim(link->index);
    } else if (!HandOff()) {
        signalled_ = true;
    }
}

void Event::Reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    signalled_ = false;
}

bool Event::Wait(uint32_t timeoutMs) {
    Event* self = this;
    return WaitAny(&self, 1, timeoutMs) == 0;
}

int Event::WaitAny(Event* const* events, int count, uint32_t timeoutMs) {
    if (!events || count <= 0 || count > kMaxWaitObjects) return kFailed;
    for (int i = 0; i < count; ++i)
        if (!events[i]) return kFailed;

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    Waiter waiter;
    Link links[kMaxWaitObjects];
    int enlisted = 0;

    // Scan in index order so that, of the events already set, the lowest is taken. Each event not set
    // is enlisted before its lock is left, so a Set that comes after the scan still reaches us.
    for (int i = 0; i < count; ++i) {
        Event& event = *events[i];
        std::lock_guard<std::mutex> lock(event.mutex_);
        if (event.signalled_) {
            // A lower event may have handed us its signal meanwhile; then this one stays set.
            if (waiter.Claim(i) && !event.manualReset_) event.signalled_ = false;
            break;
        }
        if (timeoutMs == 0) continue;
        links[i].waiter = &waiter;
        links[i].index = i;
        event.Enlist(links[i]);
        enlisted = i + 1;
    }

    {
        std::unique_lock<std::mutex> lock(waiter.mutex);
        if (!waiter.done) {
            if (timeoutMs == kInfinite)
                waiter.wake.wait(lock, [&] { return waiter.done; });
            else if (timeoutMs != 0)
                waiter.wake.wait_until(lock, deadline, [&] { return waiter.done; });
            // Claimed under the lock, so no Set can hand a signal to a waiter that has given up.
            if (!waiter.done) {
                waiter.done = true;
                waiter.result = kTimeout;
            }
        }
    }

    for (int i = 0; i < enlisted; ++i) {
        std::lock_guard<std::mutex> lock(events[i]->mutex_);
        events[i]->Delist(links[i]);
    }
    return waiter.result;
}

}  // namespace Platform
