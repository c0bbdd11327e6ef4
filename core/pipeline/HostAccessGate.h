#pragma once
#include <atomic>

#include "platform/ExceptionInfo.h"

// The host stopped waiting for this render and may have freed its frames: the render ends here.
inline App::ExceptionInfo HostFramesGone() {
    return App::ExceptionInfo(App::ExceptionInfo::kResource, "render abandoned: the host frames are no longer ours");
}

// Lets the steps of a render a host stopped waiting for keep off the host's frames, without making
// the steps wait for each other. A step registers, then looks at the block; the block is set, then
// waits until no step is registered. With sequentially consistent order either the step sees the
// block or the block sees the step, so no step reaches host memory once Block has returned.
class HostAccessGate {
public:
    // One step's use of host memory; false (touch nothing) once the gate is blocked.
    class Access {
    public:
        explicit Access(HostAccessGate& gate) : gate_(gate), open_(gate.Enter()) {}
        ~Access() {
            if (open_) gate_.Leave();
        }
        Access(const Access&) = delete;
        Access& operator=(const Access&) = delete;
        explicit operator bool() const { return open_; }

    private:
        HostAccessGate& gate_;
        bool open_;
    };

    // An access a step cannot go on without: HostFramesGone once the gate is blocked.
    class RequiredAccess : public Access {
    public:
        explicit RequiredAccess(HostAccessGate& gate) : Access(gate) {
            if (!*this) throw HostFramesGone();
        }
    };

    // Returns once every step that was touching host memory has finished.
    void Block() {
        blocked_.store(true);
        for (int active; (active = active_.load()) != 0;) active_.wait(active);
    }
    void Unblock() { blocked_.store(false); }
    bool Blocked() const { return blocked_.load(); }

private:
    bool Enter() {
        active_.fetch_add(1);
        if (!blocked_.load()) return true;
        Leave();
        return false;
    }
    void Leave() {
        if (active_.fetch_sub(1) == 1) active_.notify_all();
    }

    std::atomic<int> active_{0};
    std::atomic<bool> blocked_{false};
};
