#pragma once
#include <cstdint>
#include <string>

#include "platform/ipc/SharedObject.h"

namespace Platform {

// An event shared between processes by name, with Win32 reset rules: a manual-reset event stays
// signalled until reset and releases every waiter; an auto-reset event releases one waiter and
// resets itself. The state is one word in a shared object; waiters sleep on it with a futex, so a
// waiter or signaller that dies holds nothing that could block the others.
class NamedEvent {
public:
    static constexpr uint32_t kInfinite = 0xFFFFFFFFu;
    enum class WaitResult { Signalled, Timeout, Failed };

    NamedEvent() = default;
    ~NamedEvent() { Close(); }
    NamedEvent(const NamedEvent&) = delete;
    NamedEvent& operator=(const NamedEvent&) = delete;

    // Opens the event of that name, or makes it with the given reset rule and state when no process
    // holds one; an existing event keeps its own rule and state.
    bool Create(const std::string& name, bool manualReset, bool signalled);
    // Opens an existing event; fails when no process holds one.
    bool Open(const std::string& name);
    void Close();
    bool IsOpen() const { return record_ != nullptr; }

    bool Set();
    bool Reset();
    WaitResult Wait(uint32_t timeoutMs);

private:
    struct Record;
    bool Map();

    SharedObject object_;
    Record* record_ = nullptr;
};

}  // namespace Platform
