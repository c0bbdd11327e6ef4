#include "platform/thread/Thread.h"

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
// at normal priority, which is all that is promised.
void RaisePriority(Thread::Priority priority) {
    if (priority == Thread::Priority::TimeCritical) (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), -15);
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
