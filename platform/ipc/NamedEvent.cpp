#include "platform/ipc/NamedEvent.h"

#include <linux/futex.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>

namespace Platform {

struct NamedEvent::Record {
    std::atomic<uint32_t> mode;       // 1 auto reset, 2 manual reset
    std::atomic<uint32_t> signalled;  // the futex word: 0 is reset, any other value set
};

namespace {

constexpr uint32_t kAuto = 1;
constexpr uint32_t kManual = 2;
static_assert(sizeof(std::atomic<uint32_t>) == 4 && std::atomic<uint32_t>::is_always_lock_free);

uint32_t* Word(std::atomic<uint32_t>& a) { return reinterpret_cast<uint32_t*>(&a); }

// Shared (not private) futex calls: the word is seen through different mappings in other processes.
long FutexWait(std::atomic<uint32_t>& word, uint32_t expected, const timespec* relative) {
    return syscall(SYS_futex, Word(word), FUTEX_WAIT, expected, relative, nullptr, 0);
}
void FutexWake(std::atomic<uint32_t>& word, int count) { syscall(SYS_futex, Word(word), FUTEX_WAKE, count, nullptr, nullptr, 0); }

int64_t NowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace

bool NamedEvent::Create(const std::string& name, bool manualReset, bool signalled) {
    Close();
    // The record is written as the object is made, before another process can open it.
    const uint32_t initial[2] = {manualReset ? kManual : kAuto, signalled ? 1u : 0u};
    static_assert(sizeof initial == sizeof(Record));
    if (!object_.Open(name, sizeof(Record), SharedObject::Mode::CreateOrOpen, initial, sizeof initial)) return false;
    if (!Map()) return false;
    if (const uint32_t m = record_->mode.load(); !object_.Created() && m != kAuto && m != kManual) {
        Close();  // not an event
        return false;
    }
    return true;
}

bool NamedEvent::Open(const std::string& name) {
    Close();
    if (!object_.Open(name, sizeof(Record), SharedObject::Mode::OpenExisting) || !Map()) return false;
    if (const uint32_t m = record_->mode.load(); m != kAuto && m != kManual) {
        Close();
        return false;
    }
    return true;
}

bool NamedEvent::Map() {
    void* p = mmap(nullptr, sizeof(Record), PROT_READ | PROT_WRITE, MAP_SHARED, object_.Descriptor(), 0);
    if (p == MAP_FAILED) {
        object_.Close();
        return false;
    }
    record_ = static_cast<Record*>(p);
    return true;
}

void NamedEvent::Close() {
    if (record_) munmap(record_, sizeof(Record));
    record_ = nullptr;
    object_.Close();
}

bool NamedEvent::Set() {
    if (!record_) return false;
    record_->signalled.store(1);
    FutexWake(record_->signalled, record_->mode.load() == kManual ? INT_MAX : 1);
    return true;
}

bool NamedEvent::Reset() {
    if (!record_) return false;
    record_->signalled.store(0);
    return true;
}

NamedEvent::WaitResult NamedEvent::Wait(uint32_t timeoutMs) {
    if (!record_) return WaitResult::Failed;
    const bool manual = record_->mode.load() == kManual;
    const int64_t deadline = NowMs() + timeoutMs;
    for (;;) {
        // A peer may leave any value in the word: whatever is not 0 counts as set, so the futex
        // below only ever sleeps on a 0 and the wait never turns into a spin.
        uint32_t word = record_->signalled.load();
        if (manual) {
            if (word != 0) return WaitResult::Signalled;
        } else {
            // Taking the signal and resetting is one step, so exactly one waiter gets each signal.
            while (word != 0)
                if (record_->signalled.compare_exchange_weak(word, 0)) return WaitResult::Signalled;
        }
        timespec ts{};
        const timespec* relative = nullptr;
        if (timeoutMs != kInfinite) {
            const int64_t left = deadline - NowMs();
            if (left <= 0) return WaitResult::Timeout;
            ts.tv_sec = left / 1000;
            ts.tv_nsec = (left % 1000) * 1000000;
            relative = &ts;
        }
        if (FutexWait(record_->signalled, 0, relative) != 0 && errno != EAGAIN && errno != EINTR && errno != ETIMEDOUT)
            return WaitResult::Failed;
    }
}

}  // namespace Platform
