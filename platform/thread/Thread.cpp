#include "platform/thread/Thread.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <system_error>

#include "platform/sync/Event.h"

namespace Platform {

struct Thread::State {
    Event finished{true, false};
};

namespace {

// A lower nice value for the calling thread; without the privilege the call fails and the thread runs
// at normal priority, which is all that is promised. The raise is the thread's own: threads it starts
// (a render's worker team) would otherwise take the lower nice value too, and on a busy machine take
// every processor from the rest of it.
void RaisePriority(Thread::Priority priority) {
    if (priority != Thread::Priority::TimeCritical) return;
    const auto tid = static_cast<pid_t>(gettid());
    sched_param param{};
    const int policy = sched_getscheduler(tid);
    if (policy < 0 || sched_getparam(tid, &param) != 0 || sched_setscheduler(tid, policy | SCHED_RESET_ON_FORK, &param) != 0)
        return;
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(tid), -15);
}

}  // namespace

Thread::~Thread() {
    if (!thread_.joinable()) return;
    if (state_->finished.Wait(0))
        thread_.join();
    else
        thread_.detach();
}

bool Thread::Start(std::function<void()> body, Priority priority) {
    if (thread_.joinable() || !body) return false;
    try {
        auto state = std::make_shared<State>();
        thread_ = std::thread([state, priority, body = std::move(body)] {
            RaisePriority(priority);
            body();
            state->finished.Set();
        });
        state_ = std::move(state);
    } catch (const std::system_error&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool Thread::Wait(uint32_t timeoutMs) {
    if (!thread_.joinable()) return true;
    if (!state_->finished.Wait(timeoutMs)) return false;
    thread_.join();
    return true;
}

}  // namespace Platform
